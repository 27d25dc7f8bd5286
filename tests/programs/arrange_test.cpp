// Object Search and Even Space in the design program as a new user gives
// them: on a copy of the sample form whose third page holds three
// rectangles, Object Search chooses "Box2" (the second page comes up with it
// selected); on the third page the rectangles Ctrl+clicked make a chain,
// which is grouped, spaced evenly across and the spacing undone (the saved
// records are those before), then spaced again. Each save is read back.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>
#include "editing/edmake.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "tables/tbkinds.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
// Widths 1440, 1000 and 1200 across 1440 .. 7201: 2121 to share, gaps of
// 1060 and one unit over.
const int kFixturePage = 2;
const uint32_t kFill = 0xFF8000;        // the rectangles' fill on the screen
const uint32_t kHandleGrey = 0x7F7F7F;  // handles NOT-XORed onto the white page
const PageRect kEven[3] = {{1440, 3240, 2880, 3960}, {4000, 3600, 5000, 4320}, {6001, 3420, 7201, 4140}};

struct ArrangeUser : PageUser {
    ArrangeUser() : PageUser("arrange") {}
    HWND status() const { return frame ? FindWindowExA(frame, nullptr, "qz_msg", nullptr) : nullptr; }
    std::string field(int id) const { return windowTextOf(GetDlgItem(status(), id)); }
    // Saved under a new name; the records of the second page read back.
    std::vector<std::string> saveAs(const std::string& name)
    {
        const std::string path = folder.file(name.c_str());
        post(103);
        if (!answerFileDialog("Save As", path)) return {};
        if (!poll([&] { return windowTextOf(activeDoc()).rfind(path, 0) == 0; })) return {};
        return records(path);
    }
    // Every record of the third page's trees, links zeroed.
    static std::vector<std::string> records(const std::string& path)
    {
        std::vector<std::string> out;
        GmHandle page = nullptr;
        GmHandle form = qzfOpenForm(nullptr, path.c_str(), kFixturePage, &page);
        auto add = [&](GmHandle h, auto&& self) -> void {
            {
                GmLock<ObjRec> r(h);
                std::string b(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length));
                if (b.size() >= 82) b.replace(62, 20, 20, '\0');
                out.push_back(b);
            }
            for (GmHandle m = obGetFirstChild(h); m; m = obGetNextSibling(m)) self(m, self);
        };
        for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) add(h, add);
        frmFree(form);
        return out;
    }
};

// The three rectangles, named, in place of the copy's third page's objects.
bool writeFixture(const std::string& path)
{
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), kFixturePage, &page);
    if (!form || !page) {
        frmFree(form);
        return false;
    }
    obFreeListTrees(pgGetFirstObj(page));
    pgSetFirstObj(page, nullptr);
    for (int i = 0; i < 3; ++i) {
        const PagePoint corners[2] = {{kEven[i].left, kEven[i].top}, {kEven[i].right, kEven[i].bottom}};
        GmHandle h = edMakeObj(nullptr, kObtRectangle, corners, 2);
        if (!h) continue;
        char name[32];
        snprintf(name, sizeof name, "Even%d", i + 1);
        h = obSetName(h, name);
        {
            GmLock<ObjRec> r(h);
            r->fillKind = kFillSolid;
            r->fillColor = 0x000080FF;
        }
        pgAppendObj(page, h);
    }
    const bool saved = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return saved;
}
}  // namespace

TEST(ProgramArrange, ObjectSearchFindsBox2AndEvenSpaceXIsUndone)
{
    KeptPointer pointer;
    obkRegisterAll();
    ArrangeUser u;
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(writeFixture(path));
    ASSERT_TRUE(u.start("\"" + path + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);

    // Object Search: "Box2" chosen in the list.
    progtest::postCommand(u.pageView(), 732);
    HWND dlg = u.waitDialog("Object Search");
    ASSERT_NE(dlg, nullptr) << u.openDialogs();
    HWND list = GetDlgItem(dlg, 100);
    DWORD_PTR at = static_cast<DWORD_PTR>(LB_ERR);
    SendMessageTimeoutA(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Box2"),
                        SMTO_ABORTIFHUNG, 5000, &at);
    ASSERT_NE(static_cast<LRESULT>(at), LB_ERR);
    press(dlg, IDOK);
    EXPECT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).find("Page 2 of 5") != std::string::npos; }))
        << windowTextOf(u.activeDoc());
    EXPECT_TRUE(poll([&] { return u.field(514) == "Box2"; })) << u.field(514);

    // The third page, at 100 % from its upper left.
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    progtest::postCommand(u.pageView(), 619, MAKELPARAM(kFixturePage, 0));
    EXPECT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).find("Page 3 of 5") != std::string::npos; }))
        << windowTextOf(u.activeDoc());
    // The rectangles found by their fill on the screen (their union spans
    // page units 1440 .. 7201 across, 3240 .. 4320 down); the first clicked
    // in its middle, the others with Ctrl, each waited for until its corner
    // is marked; a double click on the empty page below them makes the
    // chain, whose handles stand round all three (the middle of its left
    // side among them).
    RECT box = {};
    ASSERT_TRUE(poll([&] {
        box = progtest::boxOf(progtest::grabClient(u.pageView()), kFill);
        return box.right - box.left > 100;
    })) << progtest::screenState(u.pageView());
    auto client = [&](int32_t x, int32_t y) {
        return POINT{box.left + MulDiv(x - 1440, box.right - box.left, 7201 - 1440),
                     box.top + MulDiv(y - 3240, box.bottom - box.top, 4320 - 3240)};
    };
    // A handle's grey within a few pixels left of and below the point.
    auto marked = [&](POINT p) {
        const progtest::Shot shot = progtest::grabClient(u.pageView());
        for (int y = p.y; y <= p.y + 4; ++y)
            for (int x = p.x - 4; x <= p.x; ++x)
                if (x >= 0 && y >= 0 && x < shot.w && y < shot.h && shot.at(x, y) == kHandleGrey) return true;
        return false;
    };
    for (int i = 0; i < 3; ++i) {
        u.clickAt(client((kEven[i].left + kEven[i].right) / 2, (kEven[i].top + kEven[i].bottom) / 2),
                  i ? MK_CONTROL : 0);
        ASSERT_TRUE(poll([&] { return marked(client(kEven[i].left, kEven[i].bottom)); })) << "member " << i;
    }
    progtest::postDoubleClick(u.pageView(), client(4000, 7000));
    ASSERT_TRUE(poll([&] { return marked(client(1440, 3780)); }));
    u.post(403);   // Group
    const std::vector<std::string> grouped = u.saveAs("grouped.qz");
    ASSERT_FALSE(grouped.empty()) << u.failure;

    // Even Space and Undo (a save discards the undo step, so the page is
    // saved after both): the records as they were.
    u.post(360);
    u.post(200);   // Undo
    EXPECT_EQ(u.saveAs("undone.qz"), grouped);

    // Again: the members at the even places.
    u.post(360);
    const std::vector<std::string> spaced = u.saveAs("spaced.qz");
    ASSERT_EQ(spaced.size(), grouped.size());
    EXPECT_NE(spaced, grouped);
    {
        GmHandle p = nullptr;
        GmHandle form = qzfOpenForm(nullptr, u.folder.file("spaced.qz").c_str(), kFixturePage, &p);
        std::vector<int32_t> lefts;
        for (GmHandle h = p ? pgGetFirstObj(p) : nullptr; h; h = obGetNext(h))
            if (obGetType(h) == kObtGroup)
                for (GmHandle m = obGetFirstChild(h); m; m = obGetNextSibling(m)) {
                    PageRect r;
                    obGetRect(m, &r);
                    lefts.push_back(r.left);
                }
        frmFree(form);
        std::sort(lefts.begin(), lefts.end());
        EXPECT_EQ(lefts, (std::vector<int32_t>{1440, 3940, 6000}));
    }
    EXPECT_EQ(0u, u.closeBack());
}
