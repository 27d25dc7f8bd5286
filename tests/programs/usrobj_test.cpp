// A user object and an anchor tried as a new user would: the user-object
// tool chosen by the typed word "usrobj", a frame dragged out, its dialog
// answered (Drawing, Reusable, Activate), a click on it fills it with the
// first shape of a library picked in the library tree; "anchor" puts an
// anchor on it, named "top" in its dialog; the form saved, read back (the
// 210 record holds keys 1 and 2, the 199 record is 86 + 4 bytes) and shown
// by the runtime with the shape and without the anchor's mark.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "model/frm.h"
#include "model/obdata.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "tables/tbkinds.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltuser.h"

using namespace designuser;

namespace {
const uint32_t kUsrObjWhite = 0xFFFFFF;

LRESULT usrObjAsk(HWND w, UINT msg, WPARAM wp = 0, LPARAM lp = 0)
{
    DWORD_PTR r = 0;
    SendMessageTimeoutA(w, msg, wp, lp, SMTO_ABORTIFHUNG, 5000, &r);
    return static_cast<LRESULT>(r);
}

// A node dialog of the library tree answered: its edits filled, then OK.
bool usrObjFillNode(DesignUser& u, const char* caption, std::vector<std::pair<int, std::string>> edits)
{
    HWND d = u.waitDialog(caption);
    if (!d) return false;
    for (auto& e : edits)
        if (!setControlText(GetDlgItem(d, e.first), e.second)) return false;
    press(d, IDOK);
    return poll([&] { return !IsWindow(d); });
}

// The typed command line (Project > Command Window, edit 920 of the frame):
// the line typed in, then run as its Enter runs it.
bool usrObjTypeCommand(DesignUser& u, const std::string& line)
{
    HWND edit = GetDlgItem(u.frame, 920);
    if (!edit || !IsWindowVisible(edit)) {
        u.post(919);
        if (!poll([&] { return (edit = GetDlgItem(u.frame, 920)) != nullptr && IsWindowVisible(edit); })) return false;
    }
    if (!setControlText(edit, line)) return false;
    PostMessageA(u.frame, WM_COMMAND, 920, reinterpret_cast<LPARAM>(edit));
    return true;
}

// Pixels of the shot inside the rectangle that differ from white.
int usrObjInkIn(const progtest::Shot& s, const RECT& r)
{
    int n = 0;
    for (int y = r.top; y < r.bottom && y < s.h; ++y)
        for (int x = r.left; x < r.right && x < s.w; ++x)
            if (x >= 0 && y >= 0) n += s.at(x, y) != kUsrObjWhite;
    return n;
}

// Pixels inside the rectangle that differ between the two shots.
int differingPixels(const progtest::Shot& a, const progtest::Shot& b, const RECT& r)
{
    int n = 0;
    for (int y = r.top; y < r.bottom && y < a.h && y < b.h; ++y)
        for (int x = r.left; x < r.right && x < a.w && x < b.w; ++x)
            if (x >= 0 && y >= 0) n += a.at(x, y) != b.at(x, y);
    return n;
}

// The box of the black pixels within the area.
RECT usrObjBlackIn(const progtest::Shot& s, const RECT& area)
{
    RECT r = {s.w, s.h, -1, -1};
    for (int y = area.top < 0 ? 0 : area.top; y < area.bottom && y < s.h; ++y)
        for (int x = area.left < 0 ? 0 : area.left; x < area.right && x < s.w; ++x)
            if (s.at(x, y) == 0x000000) {
                r.left = x < r.left ? x : r.left;
                r.top = y < r.top ? y : r.top;
                r.right = x + 1 > r.right ? x + 1 : r.right;
                r.bottom = y + 1 > r.bottom ? y + 1 : r.bottom;
            }
    if (r.right < 0) r = {0, 0, 0, 0};
    return r;
}

// The same-sized squares at the inner top-left and top-right corners of the
// frame differ in that many pixels.
int cornerDifference(const progtest::Shot& s, const RECT& frame, int side)
{
    int n = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int ly = frame.top + 3 + y, lx = frame.left + 3 + x, rx = frame.right - 3 - side + x;
            if (ly < s.h && rx < s.w && lx >= 0) n += s.at(lx, ly) != s.at(rx, ly);
        }
    return n;
}

struct Record {
    int16_t type = 0;
    int32_t length = 0;
    uint32_t keyMask = 0;
    int32_t keyCount = 0;
    std::string anchorName;
};

std::vector<Record> usrObjSavedRecords(const std::string& path)
{
    std::vector<Record> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        GmLock<ObjRec> r(h);
        if (!r) continue;
        Record c;
        c.type = r->type;
        c.length = r->length;
        if (r->type == kObtUserObject) {
            c.keyMask = static_cast<uint32_t>(obDataI32(r.get(), 86, -1));
            c.keyCount = obDataI32(r.get(), 90, -1);
        }
        if (r->type == kObtAnchor && r->length > 86 + r->nameLen)
            c.anchorName.assign(reinterpret_cast<const char*>(r.get()) + 86 + r->nameLen);
        out.push_back(c);
    }
    frmFree(form);
    return out;
}
}  // namespace

TEST(ProgramUserObject, DrawnFilledFromTheLibraryTreeAnchoredSavedAndShownByTheRuntime)
{
    KeptPointer pointer;
    obkRegisterAll();
    PageUser u("usrobj");
    const std::string libDir = u.folder.file("lib");
    CreateDirectoryA(libDir.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(progtest::sampleFile("lib/shapes.olb").c_str(), (libDir + "\\shapes.olb").c_str(), FALSE));
    ASSERT_TRUE(u.start());
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    HWND view = u.pageView();

    // The user-object tool, and a frame dragged out on the page.
    ASSERT_TRUE(usrObjTypeCommand(u, "usrobj"));
    const POINT from = {page.left + 60, page.top + 60}, to = {page.left + 300, page.top + 260};
    PostMessageA(view, WM_MOUSEMOVE, 0, progtest::packedPoint(from));
    progtest::postDrag(view, from, to);
    HWND dlg = u.waitDialog("User Object");
    ASSERT_NE(nullptr, dlg) << u.openDialogs();
    EXPECT_EQ(progtest::controlText(GetDlgItem(dlg, 110)), "Click to enter text");
    // The buttons clicked as the mouse clicks them.
    auto click = [&](int id) { PostMessageA(GetDlgItem(dlg, id), BM_CLICK, 0, 0); };
    click(112);   // Drawing
    ASSERT_TRUE(poll([&] { return progtest::controlText(GetDlgItem(dlg, 110)) == "Click to insert drawing"; }))
        << progtest::controlText(GetDlgItem(dlg, 110));
    click(121);   // Reusable
    click(130);   // Activate this object
    ASSERT_TRUE(poll([&] {
        return usrObjAsk(GetDlgItem(dlg, 130), BM_GETCHECK) == BST_CHECKED &&
               usrObjAsk(GetDlgItem(dlg, 121), BM_GETCHECK) == BST_CHECKED &&
               usrObjAsk(GetDlgItem(dlg, 112), BM_GETCHECK) == BST_CHECKED;
    }));
    press(dlg, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << u.openDialogs();

    // The frame on the page: the drawn area holds ink (frame and message).
    const RECT area = {from.x - 4, from.y - 4, to.x + 4, to.y + 4};
    progtest::Shot drawn;
    ASSERT_TRUE(poll([&] {
        drawn = progtest::grabClient(view);
        return usrObjInkIn(drawn, area) > 100;
    })) << usrObjInkIn(drawn, area);
    RECT frame = usrObjBlackIn(drawn, area);
    ASSERT_GT(frame.right - frame.left, 200) << frame.left << "," << frame.top << "-" << frame.right;

    // A click on it opens the library tree; a library is added and its
    // first shape double-clicked.
    const POINT mid = {(from.x + to.x) / 2, (from.y + to.y) / 2};
    u.clickAt(mid);
    HWND tree = u.waitDialog("Tree View");
    ASSERT_NE(nullptr, tree) << u.openDialogs();
    HWND grid = GetDlgItem(tree, 199);
    progtest::postCommand(tree, 4212);   // Enable Edit
    progtest::postCommand(tree, 4000);   // Create Project
    ASSERT_TRUE(usrObjFillNode(u, "Project", {{100, "Shapes"}})) << u.openDialogs();
    progtest::postCommand(tree, 4001);   // Add Group
    ASSERT_TRUE(usrObjFillNode(u, "Group", {{200, "Basic"}})) << u.openDialogs();
    progtest::postCommand(tree, 4002);   // Add File
    ASSERT_TRUE(usrObjFillNode(u, "Item", {{300, libDir + "\\shapes.olb"}, {303, "shapes"}})) << u.openDialogs();
    ASSERT_TRUE(poll([&] { return usrObjAsk(grid, LVM_GETITEMCOUNT) == 3; })) << usrObjAsk(grid, LVM_GETITEMCOUNT);
    const int size = static_cast<int>(usrObjAsk(grid, LVM_GETCOLUMNWIDTH, 0));
    ASSERT_GT(size, 10);
    progtest::postDoubleClick(grid, POINT{size / 2, size / 2});
    ASSERT_TRUE(poll([&] { return !IsWindow(tree); })) << u.openDialogs();

    // The shape shows inside the frame in place of the message.
    progtest::Shot filled;
    EXPECT_TRUE(poll([&] {
        filled = progtest::grabClient(view);
        return differingPixels(drawn, filled, area) > 50;
    })) << u.openDialogs();

    // An anchor on it, named "top": its mark at the frame's top-left corner.
    const int before = cornerDifference(filled, frame, 12);
    ASSERT_TRUE(usrObjTypeCommand(u, "anchor"));
    progtest::Shot anchored;
    EXPECT_TRUE(poll([&] {
        anchored = progtest::grabClient(view);
        return cornerDifference(anchored, frame, 12) > before + 10;
    })) << before << " " << cornerDifference(anchored, frame, 12);
    ASSERT_TRUE(usrObjTypeCommand(u, "anchor"));
    HWND name = u.waitDialog("Anchor");
    ASSERT_NE(nullptr, name) << u.openDialogs();
    ASSERT_TRUE(setControlText(GetDlgItem(name, 200), "top"));
    press(name, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(name); })) << u.openDialogs();

    // Saved, and read back.
    const std::string path = u.folder.file("usrobj.qz");
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", path)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(path, 0) == 0; })) << windowTextOf(u.activeDoc());
    const std::vector<Record> saved = usrObjSavedRecords(path);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].type, kObtUserObject);
    EXPECT_EQ(saved[0].keyMask, 3u);
    EXPECT_EQ(saved[0].keyCount, 2);
    EXPECT_EQ(saved[1].type, kObtAnchor);
    EXPECT_EQ(saved[1].length, 86 + 4);
    EXPECT_EQ(saved[1].anchorName, "top");
    EXPECT_EQ(0u, u.closeBack());

    // The runtime shows the shape in the frame and no anchor mark.
    zoltuser::Install in("usrobjrt");
    ASSERT_TRUE(in.copyIn(path, "usrobj.qz"));
    zoltuser::Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("usrobj.qz"))) << z.openDialogs();
    progtest::Shot run;
    RECT shown = {};
    EXPECT_TRUE(poll([&] {
        run = progtest::grabClient(z.view);
        const RECT all = {8, 8, run.w - 8, run.h - 8};
        shown = usrObjBlackIn(run, all);
        return shown.right - shown.left > 200 && usrObjInkIn(run, shown) > 2 * (shown.right - shown.left);
    }, 2 * progtest::kPatience)) << shown.left << "," << shown.top << "-" << shown.right << "," << shown.bottom;
    EXPECT_EQ(cornerDifference(run, shown, 12), 0);
    if (const char* dir = getenv("QUILLVANE_SHOTS")) {
        progtest::saveBmp(anchored, std::string(dir) + "\\usrobj-design.bmp");
        progtest::saveBmp(run, std::string(dir) + "\\usrobj-zolt.bmp");
    }
    EXPECT_EQ(0u, z.close());
}
