// The Edit and Modify commands on the sample form's first page as a new
// user gives them: a click selects the "Header", Copy and Paste with a click
// a little off the snap grid put a copy with its corner on the grid point,
// Delete takes the copy away, the header and the group made a chain are
// grouped and ungrouped again, and Send to Back of the group is put back by
// the real Ctrl+Z. The form is saved between the steps and each save read
// back.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
#include "model/frm.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "tables/tbkinds.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progprobe.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"
#include "tests/support/cliplock.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::kHeaderFill;
using progtest::PageMapping;
using progtest::Shot;

const uint32_t kEditCmdsHandleGrey = 0x7F7F7F;

struct EditUser : PageUser {
    EditUser() : PageUser("editcmds") {}

};

// One top-level object of a saved page: type, name, rectangle and the
// names of its members.
struct SavedObj {
    int16_t type = 0;
    std::string name;
    PageRect rect = {0, 0, 0, 0};
    std::vector<std::string> members;
};

std::string editCmdsNameOf(GmHandle h)
{
    char n[32] = "";
    obGetName(h, n);
    return n;
}

std::vector<SavedObj> savedPage(const std::string& path)
{
    std::vector<SavedObj> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        SavedObj o;
        o.type = obGetType(h);
        o.name = editCmdsNameOf(h);
        obGetRect(h, &o.rect);
        for (GmHandle m = obGetFirstChild(h); m; m = obGetNextSibling(m)) o.members.push_back(editCmdsNameOf(m));
        out.push_back(o);
    }
    frmFree(form);
    return out;
}

std::string editCmdsDescribe(const std::vector<SavedObj>& objs)
{
    std::string s;
    for (const SavedObj& o : objs) {
        s += std::to_string(o.type) + ":" + o.name + "[";
        for (const std::string& m : o.members) s += m + " ";
        s += "] ";
    }
    return s;
}

// The box of the header's fill below a client row: the pasted copy's.
RECT fillBelow(const Shot& s, int row)
{
    RECT r = {s.w, s.h, -1, -1};
    for (int y = std::max(row, 0); y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            if (s.at(x, y) == kHeaderFill) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r.right < 0 ? RECT{0, 0, 0, 0} : r;
}

uint32_t editCmdsPixelAt(HWND view, POINT p)
{
    const Shot s = grabClient(view);
    return p.x >= 0 && p.y >= 0 && p.x < s.w && p.y < s.h ? s.at(p.x, p.y) : 0xFFFFFFFF;
}
}  // namespace

TEST(ProgramEditCommands, CopyPasteDeleteGroupUngroupAndOrderWithUndoAreSaved)
{
    ClipboardTestLock clipboardLock;
    KeptPointer pointer;
    obkRegisterAll();
    EditUser u;
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.start("\"" + path + "\""));
    WaitForInputIdle(u.pi.hProcess, 10000);
    u.front();
    u.moveAside();
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    RECT header = {};
    auto headerShows = [&] {
        u.front();
        u.moveAside();
        header = progtest::boxOf(grabClient(u.pageView()), kHeaderFill);
        return header.right > header.left;
    };
    // At 100 % the header, 10080 page units wide, takes 672 pixels at 96 an
    // inch; it must stay put for half a second while the start settles (a
    // start on a loaded machine may take long).
    const int headerWidth = MulDiv(10080, dpi, 1440);
    int zooms = 0, still = 0;
    RECT last = {};
    ASSERT_TRUE(poll([&] {
        if (zooms++ % 40 == 0) {
            SendMessageA(u.pageView(), WM_COMMAND, 440, 0);
            SendMessageA(u.pageView(), WM_COMMAND, 185, 0);
        }
        const bool shown = headerShows() && std::abs((header.right - header.left) - headerWidth) <= 3;
        still = shown && EqualRect(&header, &last) ? still + 1 : 0;
        last = header;
        return still >= 10;
    }, 2 * progtest::kPatience)) << "no header at 100 %: last seen " << header.left << ", " << header.top << " - "
                                  << header.right << ", " << header.bottom << "; over the view: " << u.overView().size()
                                  << progtest::screenState(u.pageView()) << u.openDialogs();
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{1080, 720}, POINT{header.left - 1, header.top - 1});
    auto outside = [&](int32_t x, int32_t y, int dx, int dy) {
        POINT p = m.client(x, y);
        return POINT{p.x + dx, p.y + dy};
    };
    const POINT headerCorner = outside(1080, 720, -2, -2);

    // A click selects the header.
    u.clickAt(m.client(6120, 1080));
    ASSERT_TRUE(poll([&] { return editCmdsPixelAt(u.pageView(), headerCorner) == kEditCmdsHandleGrey; }));

    // Copy, Paste and a click two pixels off the grid point (1440, 7920):
    // the copy's corner lands on the point (the grid is a sixteenth of an
    // inch, 90 page units).
    const int copyRow = m.client(0, 7000).y;
    progtest::postCommand(u.pageView(), 202);
    progtest::postCommand(u.pageView(), 203);
    POINT click = m.client(1440, 7920);
    click.x += 2;
    click.y += 2;
    u.hoverAt(click);
    progtest::postClick(u.pageView(), click);
    // The copy keeps no name the page already uses: the program says so,
    // and the box is answered OK.
    const std::string nameTaken = "The object's name \r\n'Header'\r\n has been used.  Rename if desired";
    bool told = false;
    RECT copy = {};
    EXPECT_TRUE(poll([&] {
        for (HWND d : dialogsOf(u.pid()))
            if (showsText(d, nameTaken)) {
                told = true;
                press(d, IDOK);
            }
        copy = fillBelow(grabClient(u.pageView()), copyRow);
        return copy.right - copy.left > 100;
    })) << u.openDialogs() << [&] {
        const Shot s = grabClient(u.pageView());
        const RECT all = progtest::boxOf(s, kHeaderFill);
        return " view " + std::to_string(s.w) + "x" + std::to_string(s.h) + " fill " + std::to_string(all.left) + "," +
               std::to_string(all.top) + "-" + std::to_string(all.right) + "," + std::to_string(all.bottom) +
               " corner " + std::to_string(headerCorner.x) + "," + std::to_string(headerCorner.y) + " grey " +
               std::to_string(editCmdsPixelAt(u.pageView(), headerCorner));
    }();
    EXPECT_TRUE(told);
    const POINT corner = m.client(1440, 7920), farCorner = m.client(11520, 8640);
    EXPECT_NEAR(copy.left, corner.x, 2);
    EXPECT_NEAR(copy.top, corner.y, 2);
    EXPECT_NEAR(copy.right, farCorner.x, 2);
    EXPECT_NEAR(copy.bottom, farCorner.y, 2);

    // Delete takes the pasted copy (now selected) away again.
    progtest::postCommand(u.pageView(), 205);
    EXPECT_TRUE(poll([&] { return fillBelow(grabClient(u.pageView()), copyRow).right == 0; }));

    // The header and the group made a chain (Ctrl+click, then a double
    // click away from both), then grouped: one group of the two is saved.
    u.clickAt(m.client(6120, 1080));
    EXPECT_TRUE(poll([&] { return editCmdsPixelAt(u.pageView(), headerCorner) == kEditCmdsHandleGrey; }));
    const POINT groupCorner = outside(1792, 6488, -2, 2);
    u.clickAt(m.client(3000, 3000), MK_CONTROL);
    EXPECT_TRUE(poll([&] { return editCmdsPixelAt(u.pageView(), groupCorner) == kEditCmdsHandleGrey; }));
    progtest::postDoubleClick(u.pageView(), m.client(3000, 9000));
    const POINT chainSide = outside(1072, 3600, -2, 0);
    EXPECT_TRUE(poll([&] { return editCmdsPixelAt(u.pageView(), chainSide) == kEditCmdsHandleGrey; }));
    progtest::postCommand(u.pageView(), 403);
    auto save = [&] {
        const ULONGLONG before = writeTime(path);
        Sleep(20);
        u.post(102);
        return poll([&] { return writeTime(path) != before && !savedPage(path).empty(); });
    };
    ASSERT_TRUE(save()) << u.openDialogs();
    std::vector<SavedObj> saved = savedPage(path);
    ASSERT_EQ(1u, saved.size()) << editCmdsDescribe(saved);
    EXPECT_EQ(kObtGroup, saved[0].type);
    EXPECT_EQ((std::vector<std::string>{"Header", ""}), saved[0].members) << editCmdsDescribe(saved);

    // Ungroup: the two are top-level again, header first.
    progtest::postCommand(u.pageView(), 405);
    ASSERT_TRUE(save());
    const std::vector<SavedObj> ungrouped = savedPage(path);
    ASSERT_EQ(2u, ungrouped.size()) << editCmdsDescribe(ungrouped);
    EXPECT_EQ("Header", ungrouped[0].name);
    EXPECT_EQ(kObtGroup, ungrouped[1].type);
    EXPECT_EQ((std::vector<std::string>{"Frame", "Mark"}), ungrouped[1].members);

    // The group selected and sent to the back; the real Ctrl+Z puts the
    // order back, which the save keeps.
    u.clickAt(m.client(3000, 3000));
    EXPECT_TRUE(poll([&] { return editCmdsPixelAt(u.pageView(), groupCorner) == kEditCmdsHandleGrey; }));
    progtest::postCommand(u.pageView(), 406);
    bool typed = false;
    EXPECT_TRUE(poll([&] {
        if (!typed) typed = progtest::typeKeys(u.frame, "ctrl+z");
        return typed;
    }));
    // Ctrl+Z comes as input, which the program takes after the messages
    // posted meanwhile, and a save ends the undo steps: the save waits until
    // the Edit menu's Undo (200) has nothing left to undo (the save before
    // the send to back ended the steps before it).
    progtest::Probe probe;
    ASSERT_TRUE(probe.attach(u.frame));
    EXPECT_TRUE(poll([&] {
        for (const progtest::MenuItem& i : probe.menu())
            if (i.id == 200) return i.grey;
        return false;
    }));
    ASSERT_TRUE(save());
    saved = savedPage(path);
    ASSERT_EQ(2u, saved.size()) << editCmdsDescribe(saved);
    EXPECT_EQ("Header", saved[0].name) << editCmdsDescribe(saved);

    // Sent to the back and saved: the group comes first.
    progtest::postCommand(u.pageView(), 406);
    ASSERT_TRUE(save());
    EXPECT_EQ(0u, u.closeBack());
    saved = savedPage(path);
    ASSERT_EQ(2u, saved.size()) << editCmdsDescribe(saved);
    EXPECT_EQ(kObtGroup, saved[0].type) << editCmdsDescribe(saved);
    EXPECT_EQ("Header", saved[1].name);
    EXPECT_EQ(1080, saved[1].rect.left);
    EXPECT_EQ(720, saved[1].rect.top);
    EXPECT_EQ(11160, saved[1].rect.right);
    EXPECT_EQ(1440, saved[1].rect.bottom);
    if (testOpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}
