// Auto save tried as a new user meets it: qzedit opens a copy of the sample
// form, an object on page 2 is dragged aside, twenty-one minute ticks (921)
// write its backup and the program is killed. The next start asks about the
// backup; OK shows page 2 with the object where it was left, and Save writes
// the copy of the sample, not the backup, which goes.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "model/frm.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "tables/tbkinds.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::boxOf;
using progtest::grabClient;
using progtest::PageMapping;

const uint32_t kBox1Fill = 0x80FF80;   // "Box1" of the sample's page 2
const uint32_t kAutosaveHandleGrey = 0x7F7F7F;   // selection handles NOT-XORed onto the white page
const uint32_t kBox2Fill = 0x8080FF;   // "Box2", 6120 page units right of it

struct BackupUser : PageUser {
    BackupUser() : PageUser("autosave") {}
    // Box1's and Box2's fills of page 2, the same for ten looks.
    bool boxesShow(RECT* one, RECT* two)
    {
        int still = 0;
        RECT last = {};
        return poll([&] {
            front();
            moveAside();
            const progtest::Shot shot = grabClient(pageView());
            *one = boxOf(shot, kBox1Fill);
            *two = boxOf(shot, kBox2Fill);
            const bool shown = one->right > one->left && two->right > two->left;
            still = shown && EqualRect(one, &last) ? still + 1 : 0;
            last = *one;
            return still >= 10;
        });
    }
    std::vector<uint8_t> logBytes() const
    {
        std::vector<uint8_t> b;
        HANDLE f = CreateFileA(folder.file("~qzats.log").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
        if (f == INVALID_HANDLE_VALUE) return b;
        b.resize(GetFileSize(f, nullptr));
        DWORD got = 0;
        if (!b.empty() && (!ReadFile(f, b.data(), static_cast<DWORD>(b.size()), &got, nullptr) || got != b.size()))
            b.clear();
        CloseHandle(f);
        return b;
    }
};

// The commonest colours of a shot, for failure messages.
std::string colours(const progtest::Shot& s)
{
    std::map<uint32_t, int> n;
    for (uint32_t p : s.px) ++n[p];
    std::vector<std::pair<int, uint32_t>> v;
    for (const auto& e : n) v.push_back({e.second, e.first});
    std::sort(v.rbegin(), v.rend());
    char t[40];
    std::string out = " colours:";
    for (size_t i = 0; i < v.size() && i < 8; ++i) {
        snprintf(t, sizeof t, " %06X x%d", v[i].second, v[i].first);
        out += t;
    }
    return out;
}

// The rectangle of the named object on page index n of the saved form.
PageRect savedObject(const std::string& path, int n, const char* name)
{
    PageRect out = {0, 0, 0, 0};
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), n, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        char own[32];
        obGetName(h, own);
        if (std::string(own) == name) {
            obGetRect(h, &out);
            break;
        }
    }
    frmFree(form);
    return out;
}
}  // namespace

TEST(ProgramAutoSave, AKilledRunsBackupIsOfferedOpenedAtItsPageAndSavedToTheDocument)
{
    KeptPointer pointer;
    obkRegisterAll();
    BackupUser u;
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.start("\"" + path + "\""));
    WaitForInputIdle(u.pi.hProcess, 10000);
    // A new start writes the log's head: 8 bytes, interval 20.
    EXPECT_TRUE(poll([&] { return u.logBytes() == std::vector<uint8_t>{8, 0, 0, 0, 20, 0, 0, 0}; }));
    u.post(618);
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()) == path + " - Page 2 of 5 Details"; }))
        << windowTextOf(u.activeDoc());
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    PostMessageA(u.pageView(), WM_COMMAND, 619, 1);
    RECT box = {}, box2 = {};
    ASSERT_TRUE(u.boxesShow(&box, &box2)) << colours(grabClient(u.pageView()));
    EXPECT_EQ(box2.left - box.left, MulDiv(6120, dpi, 1440));
    // Box1's fill starts just inside its edge at (1620, 1440).
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{1620, 1440}, POINT{box.left - 1, box.top - 1});
    const int step = MulDiv(720, dpi, 1440);
    // A click selects it: its corner handles show just outside its edge.
    const POINT corner = {m.client(1620, 1440).x - 2, m.client(1620, 1440).y - 2};
    auto pixelAt = [&](POINT p) {
        const progtest::Shot s = grabClient(u.pageView());
        return p.x >= 0 && p.y >= 0 && p.x < s.w && p.y < s.h ? s.at(p.x, p.y) : 0xFFFFFFFFu;
    };
    int clicks = 0;
    ASSERT_TRUE(poll([&] {
        if (clicks++ % 40 == 0) u.clickAt(m.client(3060, 2160));
        return pixelAt(corner) == kAutosaveHandleGrey;
    })) << std::hex << pixelAt(corner);
    // Dragged 720 page units to the right.
    u.hoverAt(m.client(3060, 2160));
    progtest::postDrag(u.pageView(), m.client(3060, 2160), m.client(3780, 2160));
    RECT moved = {};
    ASSERT_TRUE(poll([&] {
        moved = boxOf(grabClient(u.pageView()), kBox1Fill);
        return moved.left == box.left + step && moved.right == box.right + step;
    })) << moved.left << "-" << moved.right << " from " << box.left << "-" << box.right;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()) == path + " - Page 2 of 5 Details *"; }))
        << windowTextOf(u.activeDoc());
    // Twenty-one ticks: the backup is written and logged.
    for (int i = 0; i < 21; ++i) u.post(921);
    std::vector<uint8_t> log;
    ASSERT_TRUE(poll([&] { return (log = u.logBytes()).size() == 540; })) << log.size();
    const std::string backup(reinterpret_cast<const char*>(&log[10]));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&log[8 + 263])), path);
    EXPECT_EQ(log[8] | log[9] << 8, 1);   // page 2
    EXPECT_NE(backup.find("~qz"), std::string::npos) << backup;
    EXPECT_TRUE(exists(backup)) << backup;
    // Killed: the log keeps its entry.
    TerminateProcess(u.pi.hProcess, 1);
    WaitForSingleObject(u.pi.hProcess, 10000);
    u.end();
    EXPECT_EQ(u.logBytes().size(), 540u);
    const PageRect before = savedObject(path, 1, "Box1");
    EXPECT_EQ(before.left, 1620);

    // The next start asks; OK opens the backup at page 2 as the modified sample.
    ASSERT_TRUE(u.Program::start("", [&] {
        return !dialogsOf(u.pid()).empty();
    })) << "no question";
    const std::string question = "You have a backup file, " + backup + ", for " + path +
                                 ". Open it now?\n (If you choose 'Cancel', the backup file will be deleted.)";
    HWND ask = u.waitBox(question);
    ASSERT_NE(ask, nullptr) << u.openDialogs();
    press(ask, IDOK);
    ASSERT_TRUE(poll([&] {
        u.find();
        return u.pageView() && windowTextOf(u.activeDoc()) == path + " - Page 2 of 5 Details *";
    })) << windowTextOf(u.activeDoc()) << u.openDialogs();
    EXPECT_EQ(u.docs().size(), 1u);
    EXPECT_TRUE(poll([&] { return u.logBytes() == std::vector<uint8_t>{8, 0, 0, 0, 20, 0, 0, 0}; }));
    // At 100 % Box1 stands 720 page units nearer to Box2 than before.
    SendMessageA(u.pageView(), WM_COMMAND, 185, 0);
    RECT shown = {}, shown2 = {};
    ASSERT_TRUE(u.boxesShow(&shown, &shown2)) << colours(grabClient(u.pageView()));
    EXPECT_EQ(shown2.left - shown.left, MulDiv(5400, dpi, 1440));
    EXPECT_EQ(shown.right - shown.left, box.right - box.left);
    // Save writes the sample's copy; the backup goes.
    u.post(102);
    EXPECT_TRUE(poll([&] { return windowTextOf(u.activeDoc()) == path + " - Page 2 of 5 Details"; }))
        << windowTextOf(u.activeDoc()) << u.openDialogs();
    EXPECT_TRUE(poll([&] { return !exists(backup); })) << backup;
    EXPECT_EQ(0u, u.closeBack());
    const PageRect after = savedObject(path, 1, "Box1");
    EXPECT_EQ(after.left, 2340);
    EXPECT_EQ(after.right, 5220);
    EXPECT_EQ(after.top, 1440);
    EXPECT_EQ(after.bottom, 2880);
    EXPECT_EQ(u.logBytes(), (std::vector<uint8_t>{8, 0, 0, 0, 20, 0, 0, 0}));
    DeleteFileA(backup.c_str());
}
