// The object library views as a new user meets them: in qzedit a view on a
// library of nine shapes, reordered with Shift-drag and saved, and brought
// back at the next start from "~qzolb.log"; in zolt the protected view
// "Library" on shape2.olb, where Delete does nothing.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "model/obdata.h"
#include "model/obj.h"
#include "model/obmake.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/obpack.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/qzfhdr.h"
#include "store/olb.h"
#include "store/olbmgrdata.h"
#include "tests/programs/designuser.h"
#include "tests/programs/freshdesign.h"
#include "tests/programs/progshot.h"
#include "tests/programs/zoltuser.h"

namespace {
using progtest::poll;

// Pairs of description and pattern, each ended by a null; the literal's own terminator adds the
// second null that closes the list.
const char kFilter[] = "Quillvane Object Lib (*.olb)\0*.olb\0";

// Nine filled rectangles "Shape0" ... "Shape8" of growing width.
bool makeShapes(const std::string& path)
{
    GmHandle lib = olbNewLib(nullptr, kOlbKind, nullptr, "OLB", kFilter, "olb", path.c_str());
    bool ok = olbCreateFile(nullptr, lib, path.c_str()) == 1;
    // The first failure ends the loop through ok, and the library handle is still freed below it.
    for (int i = 0; ok && i < 9; ++i) {
        // Widths run from 720 for Shape0 to 720 + 180 * 8 = 2160 for Shape8; the height stays 720.
        const PagePoint pts[2] = {{0, 0}, {720 + 180 * i, 720}};
        GmHandle obj = obMakeObj(nullptr, kObtRectangle, pts, 2);
        if (!obj) return false;
        {
            // The lock lives in its own block so that it is released before the object is packed
            // and freed.
            GmLock<ObjRec> r(obj);
            obDataSetI32(r.get(), 0, r->width);
            obDataSetI32(r.get(), 4, r->height);
            r->fillKind = 1;
            // RGB keeps the low byte of each part, so at i = 8 red 0x100 becomes 0 and blue -1
            // becomes 0xFF: Shape8 has the colour of Shape0. Tests by colour use Shape0 and tell
            // it from its neighbours only.
            r->fillColor = r->lineColor = RGB(0x20 * i, 0x80, 0xFF - 0x20 * i);
        }
        GmHandle packed = obPackTree(obj);
        ok = packed && olbSaveFile(nullptr, lib, packed, ("Shape" + std::to_string(i)).c_str(), false) == 1;
        gmFree(packed);
        obFreeTree(obj);
    }
    olbFreeLib(lib);
    return ok;
}

// Reads the names back from the file on disk, in slot order, so it shows what was saved and not
// what a view displays. A header that cannot be read gives an empty list.
std::vector<std::string> names(const std::string& path)
{
    std::vector<std::string> out;
    int code = 0;
    GmHandle hdr = olbReadHdrFile(nullptr, path.c_str(), &code);
    if (!hdr) return out;
    {
        GmLock<unsigned char> p(hdr);
        const LibEntry* e = reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize);
        // Slots without a valid entry are skipped, so the list can be shorter than the slot count.
        // strnlen stops at 32 for a name that fills its field without a null.
        for (int32_t i = 0; i < olbHdrSlots(hdr); ++i)
            if (olbEntryIsValid(&e[i])) out.push_back(std::string(e[i].name, strnlen(e[i].name, 32)));
    }
    gmFree(hdr);
    return out;
}

// A library log naming one view of the library at the rectangle.
bool writeLog(const std::string& path, const std::string& lib, const RECT& r)
{
    OlbLogItem it;
    it.rect = r;
    ogwInitSettings(&it.settings, 48, 3, 3);
    it.settings.dblCmd = 117;
    it.path = lib;
    const std::vector<uint8_t> list = olbLogBuildList({it});
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    // The 40-byte header has to come first; the list is written right behind it, and a short write
    // of either makes the result false.
    const bool ok = qzfWriteHdrAs(f, kOlbLogType, kOlbLogVersion) == 40;
    DWORD done = 0;
    const bool wrote = ok && WriteFile(f, list.data(), static_cast<DWORD>(list.size()), &done, nullptr) && done == list.size();
    CloseHandle(f);
    return wrote;
}

HWND child(HWND parent, const char* cls)
{
    // With a null parent FindWindowExA would search the desktop's children and could find another
    // program's window.
    return parent ? FindWindowExA(parent, nullptr, cls, nullptr) : nullptr;
}

// Counts the entries of the view's combo box, which stands for the number of objects listed.
int nameCount(HWND view) { return static_cast<int>(SendMessageA(child(view, "ComboBox"), CB_GETCOUNT, 0, 0)); }

struct LibViewSavedObj {
    int16_t type;
    int32_t width, height, fill;
};
// The objects of the saved form's first page.
std::vector<LibViewSavedObj> libViewSavedObjects(const std::string& path)
{
    std::vector<LibViewSavedObj> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        GmLock<ObjRec> r(h);
        if (r) out.push_back({r->type, r->width, r->height, r->fillColor});
    }
    // The objects belong to the form, so it is freed only after the walk has copied their values
    // out.
    frmFree(form);
    return out;
}

// A point of the page view's client area that no other window covers.
bool openPointOf(HWND pageView, POINT* out)
{
    RECT c;
    GetClientRect(pageView, &c);
    // The centre first, then three corners 60 pixels in, because the library view may lie over
    // part of the page.
    const POINT tries[] = {{c.right / 2, c.bottom / 2}, {c.right - 60, c.bottom - 60}, {60, 60}, {c.right - 60, 60}};
    for (POINT t : tries) {
        POINT s = t;
        ClientToScreen(pageView, &s);
        // WindowFromPoint takes screen coordinates, while the point handed back stays in client
        // ones.
        if (WindowFromPoint(s) == pageView) {
            *out = t;
            return true;
        }
    }
    return false;
}

// Waits for the process to end, so a following step can write or read its files without the
// program still at work on them.
bool closeProgram(progtest::Program& p)
{
    PostMessageA(p.frame, WM_CLOSE, 0, 0);
    return poll([&] { return !p.running(); });
}
}  // namespace

TEST(ProgramLibraryView, QzeditShowsReordersSavesAndRestoresItsLibraryView)
{
    freshdesign::FreshDesign u("libview");
    ASSERT_NE(u.frame, nullptr);
    const std::string lib = u.folder.file("shapes.olb");
    ASSERT_TRUE(makeShapes(lib));
    // The view the last run left open: written into the log of a closed program.
    ASSERT_TRUE(closeProgram(u));
    const RECT place = {200, 150, 400, 350};
    ASSERT_TRUE(writeLog(u.folder.file("~qzolb.log"), lib, place));
    // The start counts as done when the library view is up, not when a document is.
    ASSERT_TRUE(u.Program::start("", [&] { return freshdesign::findTop(u.pid(), "olbview", nullptr) != nullptr; }));
    HWND view = freshdesign::findTop(u.pid(), "olbview", nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ("shapes.olb", progtest::windowTextOf(view));
    EXPECT_EQ(9, nameCount(view));
    HWND grid = child(view, "ogwgridclass");
    ASSERT_NE(grid, nullptr);
    RECT at;
    GetWindowRect(view, &at);
    EXPECT_EQ(200, at.left);
    EXPECT_EQ(150, at.top);
    // The picture: grey cell lines and the first shape's colour in cell 0.
    RedrawWindow(grid, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const progtest::Shot before = progtest::grabClient(grid);
    CreateDirectoryA(PROGRAM_DIR "/libview-out", nullptr);
    progtest::saveBmp(progtest::grabWindow(view), PROGRAM_DIR "/libview-out/qzedit-view.bmp");
    // Cells are 48 pixels, as written in the log: x = 48 is the line between columns 0 and 1, and
    // y = 100 lies inside row 2, clear of the horizontal lines. (24, 24) is the middle of cell 0.
    EXPECT_EQ(0x808080u, progtest::pixelAt(grid, 48, 100));
    EXPECT_EQ(0x0080FFu, progtest::pixelAt(grid, 24, 24));
    (void)before;
    // Cell 0 dragged onto the page: the first shape lands under the drop
    // point, and the saved page holds it.
    HWND pageView = nullptr;
    // The start may stop at a first-page dialog, so each try answers it and looks again for a
    // visible page view.
    ASSERT_TRUE(poll([&] {
        u.find();
        u.answerFirstPage();
        const std::vector<HWND> d = u.docs();
        return !d.empty() && (pageView = progtest::viewOf(d[0])) != nullptr && IsWindowVisible(pageView);
    })) << u.openDialogs();
    POINT drop;
    ASSERT_TRUE(openPointOf(pageView, &drop));
    // The whole drag is posted to the grid, so the drop point on the page is turned into grid
    // coordinates by way of the screen. It may lie outside the grid.
    POINT onGrid = drop;
    ClientToScreen(pageView, &onGrid);
    ScreenToClient(grid, &onGrid);
    PostMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(24, 24));
    PostMessageA(grid, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 30));
    PostMessageA(grid, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(onGrid.x, onGrid.y));
    PostMessageA(grid, WM_LBUTTONUP, 0, MAKELPARAM(onGrid.x, onGrid.y));
    EXPECT_TRUE(poll([&] { return progtest::pixelAt(pageView, drop.x, drop.y) == 0x0080FFu; }))
        << std::hex << progtest::pixelAt(pageView, drop.x, drop.y);
    const std::string pagePath = u.folder.file("dropped.qz");
    u.post(103);
    HWND saveAs = u.waitDialog("Save As");
    ASSERT_NE(saveAs, nullptr) << u.openDialogs();
    HWND nameBox = nullptr;
    ASSERT_TRUE(poll([&] { return (nameBox = designuser::fileNameBox(saveAs)) != nullptr; }));
    ASSERT_TRUE(designuser::setControlText(nameBox, pagePath));
    progtest::press(saveAs, IDOK);
    std::vector<LibViewSavedObj> saved;
    // The title begins with the full path once the page is saved; the file is read only after
    // that.
    ASSERT_TRUE(poll([&] { return progtest::windowTextOf(u.docs().empty() ? nullptr : u.docs()[0]).rfind(pagePath, 0) == 0; }))
        << u.openDialogs();
    saved = libViewSavedObjects(pagePath);
    ASSERT_EQ(1u, saved.size());
    EXPECT_EQ(kObtRectangle, saved[0].type);
    EXPECT_EQ(720, saved[0].width);
    EXPECT_EQ(720, saved[0].height);
    // The file holds the colour as a COLORREF, 0xFF8000, while the same colour read from the
    // screen above is 0x0080FF.
    EXPECT_EQ(static_cast<int32_t>(RGB(0, 0x80, 0xFF)), saved[0].fill);
    // Shift-drag of object 4 (row 1, column 1) onto cell 0, then Save.
    const std::vector<std::string> first = {"Shape0", "Shape1", "Shape2", "Shape3", "Shape4",
                                            "Shape5", "Shape6", "Shape7", "Shape8"};
    // Checked before the reordering, so the new order below can only come from the Shift-drag;
    // dropping a shape on the page left the library as it was.
    ASSERT_EQ(first, names(lib));
    // 72 / 48 = 1 both ways, so row 1, column 1 of three columns is object 1 * 3 + 1 = 4. (50, 50)
    // is still in that cell and (24, 24) is in cell 0.
    PostMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(72, 72));
    PostMessageA(grid, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(50, 50));
    PostMessageA(grid, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(24, 24));
    PostMessageA(grid, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(24, 24));
    // Posted and not sent, since a sent message would overtake the mouse messages still in the
    // queue.
    PostMessageA(view, WM_COMMAND, 500, 0);
    // The object is moved, not swapped: Shape4 goes to the front, Shape0 to Shape3 each step back
    // one place, and the rest stay.
    const std::vector<std::string> reordered = {"Shape4", "Shape0", "Shape1", "Shape2", "Shape3",
                                                "Shape5", "Shape6", "Shape7", "Shape8"};
    EXPECT_TRUE(poll([&] { return names(lib) == reordered; })) << names(lib).size();
    // Closed and started again: the view comes back where it was.
    ASSERT_TRUE(closeProgram(u));
    // This time the test writes no log before the start.
    ASSERT_TRUE(u.Program::start("", [&] { return freshdesign::findTop(u.pid(), "olbview", nullptr) != nullptr; }));
    HWND again = freshdesign::findTop(u.pid(), "olbview", nullptr);
    ASSERT_NE(again, nullptr);
    RECT back;
    GetWindowRect(again, &back);
    EXPECT_EQ(at.left, back.left);
    EXPECT_EQ(at.top, back.top);
    EXPECT_EQ(9, nameCount(again));
}

TEST(ProgramLibraryView, ZoltOpensAProtectedLibraryWhereDeleteDoesNothing)
{
    zoltuser::Install install("libview");
    ASSERT_FALSE(install.exe.empty());
    const std::string lib = install.file("shape2.olb");
    ASSERT_TRUE(makeShapes(lib));
    zoltuser::Zolt z(install.exe);
    z.dir = install.dir;
    ASSERT_TRUE(z.start());
    PostMessageA(z.frame, WM_COMMAND, 159, 0);
    HWND view = nullptr;
    ASSERT_TRUE(poll([&] { return (view = freshdesign::findTop(z.pid(), "olbview", "shape2.olb")) != nullptr; }));
    EXPECT_EQ(9, nameCount(view));
    RECT v, f;
    GetWindowRect(view, &v);
    GetWindowRect(z.frame, &f);
    // The view opens 120 pixels below the top edge of the frame window.
    EXPECT_EQ(f.top + 120, v.top);
    CreateDirectoryA(PROGRAM_DIR "/libview-out", nullptr);
    progtest::saveBmp(progtest::grabWindow(view), PROGRAM_DIR "/libview-out/zolt-view.bmp");
    // Two requests go out: command 119 to the view and the Delete key to the grid.
    PostMessageA(view, WM_COMMAND, 119, 0);
    HWND grid = child(view, "ogwgridclass");
    PostMessageA(grid, WM_KEYDOWN, VK_DELETE, 0);
    // Once the view has handled both, it still lists the nine.
    SendMessageA(view, WM_NULL, 0, 0);
    EXPECT_EQ(9, nameCount(view));
    const std::vector<std::string> all = {"Shape0", "Shape1", "Shape2", "Shape3", "Shape4",
                                          "Shape5", "Shape6", "Shape7", "Shape8"};
    // The file is compared as well, since the view's count alone would not show a change on disk.
    EXPECT_EQ(all, names(lib));
    closeProgram(z);
}
