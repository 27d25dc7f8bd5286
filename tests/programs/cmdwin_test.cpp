// The typed command window as a new user works it in the design program: on
// a copy of the sample form whose first page holds one rectangle, the
// command window is opened (919), the rectangle clicked, and "sizex 2" typed
// with Enter and "moveto 3 3" with Esc on the real keyboard. Each, undone,
// saves the page records of before byte for byte; typed again it saves the
// changed rectangle. Esc leaves the keyboard with the page view. "rot 45"
// turns it, and Edit > Undo from the menu turns it back.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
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
const uint32_t kCmdWinFill = 0xFF8000;         // the rectangle's fill on the screen
const uint32_t kCmdWinHandleGrey = 0x7F7F7F;   // handles NOT-XORed onto the white page
const PageRect kBox = {2880, 2880, 4320, 3600};
const int kCmdLineId = 920;

struct CmdWinUser : PageUser {
    CmdWinUser() : PageUser("cmdwin") {}
    // Saved under a new name: every record of the first page's trees, their
    // links zeroed, and the rectangle's place.
    std::vector<std::string> saveAs(const std::string& name, PageRect* box = nullptr)
    {
        const std::string path = folder.file(name.c_str());
        post(103);
        if (!answerFileDialog("Save As", path)) return {};
        if (!poll([&] { return windowTextOf(activeDoc()).rfind(path, 0) == 0; })) return {};
        return records(path, box);
    }
    static std::vector<std::string> records(const std::string& path, PageRect* box)
    {
        std::vector<std::string> out;
        GmHandle page = nullptr;
        GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
        auto add = [&](GmHandle h, auto&& self) -> void {
            {
                GmLock<ObjRec> r(h);
                std::string b(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length));
                if (b.size() >= 82) b.replace(62, 20, 20, '\0');
                out.push_back(b);
            }
            for (GmHandle m = obGetFirstChild(h); m; m = obGetNextSibling(m)) self(m, self);
        };
        for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
            if (box && obGetType(h) == kObtRectangle) obGetRect(h, box);
            add(h, add);
        }
        frmFree(form);
        return out;
    }
    HWND commandLine() const { return frame ? GetDlgItem(frame, kCmdLineId) : nullptr; }
    // The view's thread's keyboard focus.
    HWND focus() const
    {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(GetWindowThreadProcessId(pageView(), nullptr), &info) ? info.hwndFocus : nullptr;
    }
};

// The sample's first page with one filled rectangle in place of its objects.
bool cmdWinWriteFixture(const std::string& path)
{
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    if (!form || !page) {
        frmFree(form);
        return false;
    }
    obFreeListTrees(pgGetFirstObj(page));
    pgSetFirstObj(page, nullptr);
    const PagePoint corners[2] = {{kBox.left, kBox.top}, {kBox.right, kBox.bottom}};
    GmHandle h = edMakeObj(nullptr, kObtRectangle, corners, 2);
    if (h) {
        GmLock<ObjRec> r(h);
        r->fillKind = kFillSolid;
        r->fillColor = 0x000080FF;
    }
    if (h) pgAppendObj(page, h);
    const bool saved = h && qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return saved;
}

std::string cmdWinStr(const PageRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

std::string cmdWinStr(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
}  // namespace

TEST(ProgramCommandWindow, TypedSizeAndMoveAreUndoneAndSaved)
{
    KeptPointer pointer;
    obkRegisterAll();
    CmdWinUser u;
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(cmdWinWriteFixture(path));
    ASSERT_TRUE(u.start("\"" + path + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;

    // The rectangle's pixels, and its page units mapped onto them.
    RECT box = {};
    ASSERT_TRUE(poll([&] {
        box = progtest::boxOf(progtest::grabClient(u.pageView()), kCmdWinFill);
        return box.right - box.left > 50;
    })) << progtest::screenState(u.pageView());
    const RECT first = box;
    auto client = [&](int32_t x, int32_t y) {
        return POINT{first.left + MulDiv(x - kBox.left, first.right - first.left, kBox.right - kBox.left),
                     first.top + MulDiv(y - kBox.top, first.bottom - first.top, kBox.bottom - kBox.top)};
    };
    auto fill = [&] { return progtest::boxOf(progtest::grabClient(u.pageView()), kCmdWinFill); };
    // Clicked in its middle and waited for until a handle shows at its corner.
    auto select = [&](const PageRect& r) {
        const POINT corner = client(r.left, r.bottom);
        auto marked = [&] {
            const progtest::Shot shot = progtest::grabClient(u.pageView());
            for (int y = corner.y - 4; y <= corner.y + 4; ++y)
                for (int x = corner.x - 4; x <= corner.x + 4; ++x)
                    if (x >= 0 && y >= 0 && x < shot.w && y < shot.h && shot.at(x, y) == kCmdWinHandleGrey) return true;
            return false;
        };
        return poll([&] {
            if (!marked()) u.clickAt(client((r.left + r.right) / 2, (r.top + r.bottom) / 2));
            return marked();
        });
    };
    // The line typed into the command window on the real keyboard: Space on
    // the page view goes to the command window first.
    auto type = [&](const std::string& keys) {
        HWND line = u.commandLine();
        if (u.focus() != line && !progtest::typeKeys(u.frame, "space")) return false;
        if (!poll([&] { return u.focus() == line; })) return false;
        return progtest::typeKeys(u.frame, keys);
    };

    const std::vector<std::string> before = u.saveAs("before.qz");
    ASSERT_EQ(before.size(), 1u) << u.failure;

    // Preference > Tool Windows > Command (an earlier start may have left
    // it shown).
    const bool shown = u.commandLine() && IsWindowVisible(u.commandLine());
    if (!shown) u.post(919);
    ASSERT_TRUE(poll([&] { return u.commandLine() && IsWindowVisible(u.commandLine()); }))
        << "shown at the start: " << shown;
    EXPECT_EQ(className(u.commandLine()), "Edit");

    // "sizex 2" with Enter: two inches wide about the same centre; the box
    // is emptied. Undone and saved: the records of before.
    const PageRect sized = {2160, 2880, 5040, 3600};
    ASSERT_TRUE(select(kBox));
    ASSERT_TRUE(type("s i z e x space 2 enter"));
    ASSERT_TRUE(poll([&] { return fill().left <= client(sized.left, 0).x + 1; })) << cmdWinStr(fill());
    EXPECT_TRUE(poll([&] { return windowTextOf(u.commandLine()).empty(); }));
    progtest::postCommand(u.pageView(), 200);
    ASSERT_TRUE(poll([&] { return EqualRect(&first, &(box = fill())) != 0; })) << cmdWinStr(box);
    EXPECT_EQ(u.saveAs("undone1.qz"), before) << u.failure;

    // Typed again: the sized rectangle is saved.
    ASSERT_TRUE(select(kBox));
    ASSERT_TRUE(type("s i z e x space 2 enter"));
    ASSERT_TRUE(poll([&] { return fill().left <= client(sized.left, 0).x + 1; })) << cmdWinStr(fill());
    PageRect saved = {};
    const std::vector<std::string> sizedRecords = u.saveAs("sized.qz", &saved);
    ASSERT_EQ(sizedRecords.size(), 1u) << u.failure;
    EXPECT_EQ(cmdWinStr(saved), cmdWinStr(sized));
    const RECT sizedBox = fill();

    // "moveto 3 3" with Esc: the centre at three inches each way, and the
    // keyboard back with the page view. Undone: the sized records.
    const PageRect moved = {2880, 3960, 5760, 4680};
    ASSERT_TRUE(select(sized));
    ASSERT_TRUE(type("m o v e t o space 3 space 3 esc"));
    ASSERT_TRUE(poll([&] { return fill().top >= client(0, moved.top).y - 1; })) << cmdWinStr(fill());
    EXPECT_TRUE(poll([&] { return u.focus() == u.pageView(); }));
    EXPECT_TRUE(windowTextOf(u.commandLine()).empty());
    progtest::postCommand(u.pageView(), 200);
    ASSERT_TRUE(poll([&] { return EqualRect(&sizedBox, &(box = fill())) != 0; })) << cmdWinStr(box);
    EXPECT_EQ(u.saveAs("undone2.qz"), sizedRecords) << u.failure;

    // Typed again: the moved rectangle is saved.
    ASSERT_TRUE(select(sized));
    ASSERT_TRUE(type("m o v e t o space 3 space 3 esc"));
    ASSERT_TRUE(poll([&] { return fill().top >= client(0, moved.top).y - 1; })) << cmdWinStr(fill());
    if (const char* dir = getenv("QUILLVANE_SHOTS"))
        progtest::saveBmp(progtest::grabWindow(u.frame), std::string(dir) + "\\cmdwin-design.bmp");
    const std::vector<std::string> movedRecords = u.saveAs("moved.qz", &saved);
    ASSERT_EQ(movedRecords.size(), 1u) << u.failure;
    EXPECT_EQ(cmdWinStr(saved), cmdWinStr(moved));

    // "rot 45" with Enter turns the box (its pixels reach higher and lower);
    // Edit > Undo chosen from the real menu turns it back.
    ASSERT_TRUE(select(moved));
    const RECT movedBox = fill();
    ASSERT_TRUE(type("r o t space 4 5 enter"));
    ASSERT_TRUE(poll([&] {
        box = fill();
        return box.bottom - box.top > movedBox.bottom - movedBox.top + 10;
    })) << cmdWinStr(box) << " from " << cmdWinStr(movedBox);
    ASSERT_TRUE(progtest::typeKeys(u.frame, "alt+e u"));
    EXPECT_TRUE(poll([&] { return EqualRect(&movedBox, &(box = fill())) != 0; })) << cmdWinStr(box);
    EXPECT_EQ(0u, u.closeBack());
}
