// Library views on real library files: the working copy, drawing, the
// grid's commands, reordering, the manager and the library log.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <optional>
#include <string>
#include <vector>
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/map.h"
#include "foundation/valdlg.h"
#include "model/obmake.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/obj.h"
#include "model/obdata.h"
#include "model/obpack.h"
#include "shell/ogw.h"
#include "shell/olbmgr.h"
#include "shell/olbprog.h"
#include "store/olb.h"
#include "store/olbmgrdata.h"
#include "tests/support/damage.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/support/ownhome.h"

namespace {
// Checks library views end to end on real files and windows, with commands sent as messages. A
// test makes a temporary Folder, writes a library into it with makeLibrary, sets up a MsgRecorder
// and then starts a Manager that opens the views. Edits go to a working copy, which namesInOrder
// reads back, while the library's own bytes are compared with those from before. The declaration
// order counts: the Manager is destroyed first, so its views close while the recorder can still
// answer questions and before the Folder deletes its files.
class Folder {
public:
    Folder()
    {
        char base[MAX_PATH];
        GetTempPathA(sizeof base, base);
        // The process ID in the name keeps runs side by side apart; the serial does the same for
        // two folders in one test, such as home and libs in the log tests.
        static int serial = 0;
        path_ = std::string(base) + "olbview" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++serial);
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~Folder()
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((path_ + "\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                // Passes over "." and ".." along with other directories.
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
                const std::string f = path_ + "\\" + fd.cFileName;
                // DeleteFileA refuses read-only files, and some tests set that attribute; a file
                // left behind would keep RemoveDirectoryA from working.
                SetFileAttributesA(f.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(f.c_str());
            } while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryA(path_.c_str());
    }
    std::string file(const std::string& name) const { return path_ + "\\" + name; }
    const std::string& path() const { return path_; }
    // Counts files, not directories, and gives 0 if the folder cannot be read. Tests use it to see
    // the working copy come and go: 2 with a view open, 1 after it closes.
    int count() const
    {
        int n = 0;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((path_ + "\\*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) return 0;
        do n += !(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
        while (FindNextFileA(h, &fd));
        FindClose(h);
        return n;
    }
private:
    std::string path_;
};

// A library of n rectangles named "Obj0", "Obj1", ...
void makeLibrary(const std::string& path, int n)
{
    // Only describes the library; the next line writes the empty file that the objects are then
    // saved into.
    GmHandle lib = olbNewLib(nullptr, kOlbKind, nullptr, "OLB", kOlbObjFilter, "olb", path.c_str());
    ASSERT_EQ(1, olbCreateFile(nullptr, lib, path.c_str()));
    for (int i = 0; i < n; ++i) {
        // Each object is larger than the last but keeps the ratio 2 to 1: object 0 is 1440 x 720,
        // object 2 is 1840 x 920.
        const PagePoint pts[2] = {{0, 0}, {1440 + 200 * i, 720 + 100 * i}};
        GmHandle obj = obMakeObj(nullptr, kObtRectangle, pts, 2);
        ASSERT_NE(nullptr, obj);
        {
            GmLock<ObjRec> r(obj);
            obDataSetI32(r.get(), 0, r->width);   // box shapes keep their size in their data too
            obDataSetI32(r.get(), 4, r->height);
            r->fillKind = 1;
            r->fillColor = RGB(0xFF, 0, 0);
            r->lineColor = RGB(0xFF, 0, 0);
        }
        // Packed only after the block above has released its lock, so the changed size and colours
        // are in the object by then.
        GmHandle packed = obPackTree(obj);
        ASSERT_NE(nullptr, packed);
        EXPECT_EQ(1, olbSaveFile(nullptr, lib, packed, ("Obj" + std::to_string(i)).c_str(), false));
        gmFree(packed);
        obFreeTree(obj);
    }
    olbFreeLib(lib);
}

// Reads the header from disk and returns the valid entries' names in slot order, so it shows the
// file and not what a grid holds in memory. Slots that are not valid, such as deleted objects, are
// left out; an unreadable file gives an empty list.
std::vector<std::string> namesInOrder(const std::string& path)
{
    std::vector<std::string> out;
    int code = 0;
    GmHandle hdr = olbReadHdrFile(nullptr, path.c_str(), &code);
    if (!hdr) return out;
    {
        GmLock<unsigned char> p(hdr);
        // The entries follow the fixed head directly. A name is read for at most 32 bytes, so one
        // that fills its field needs no terminating zero.
        const LibEntry* e = reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize);
        for (int32_t i = 0; i < olbHdrSlots(hdr); ++i)
            if (olbEntryIsValid(&e[i])) out.push_back(std::string(e[i].name, strnlen(e[i].name, 32)));
    }
    gmFree(hdr);
    return out;
}

// The manager started for a test, with a home folder of its own, and ended
// (its views closed, its log written) at the end.
class Manager {
public:
    // By default the grid has 48-pixel cells in 4 columns and 3 rows, which the pixel and mouse
    // positions in the tests rely on. The old geometry is kept in the initializer, before the body
    // changes it.
    Manager(const Folder& home, const std::string& lib, const char* log = "", OlbMgrGeom g = {48, 4, 3})
        : keptGeom_(olbMgrGetGeom())
    {
        // The home folder has to be in place before olbMgrInit, which looks for the log there.
        home_.emplace(home.path());
        olbMgrSetGeom(g);
        dcInitMapping(nullptr);
        owner_ = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        olbMgrInit(owner_, kOlbKind, nullptr, "OLB", kOlbObjFilter, "olb", log, lib.c_str());
    }
    ~Manager() { end(); }
    // Runs once, whether called directly or by the destructor. olbMgrEnd comes before closeViews
    // because the log records the views that are open; the other way round it would hold its
    // header alone. The home folder is given up only after the log is written.
    void end()
    {
        if (ended_) return;
        ended_ = true;
        olbMgrEnd(owner_);
        closeViews();
        DestroyWindow(owner_);
        home_.reset();
        olbMgrSetGeom(keptGeom_);
    }
    // Takes view 0 every time because the manager's list shrinks as windows are destroyed; an
    // index counting up would skip every other view.
    static void closeViews()
    {
        while (olbMgrViewCount() > 0) DestroyWindow(olbMgrViewAt(0));
    }
    HWND owner() const { return owner_; }
    HWND open(int x = 100, int y = 100)
    {
        return olbMgrNewView(owner_, "Library", olbMgrViewStyle(), x, y,
                             static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    }
private:
    OlbMgrGeom keptGeom_;
    std::optional<OwnHome> home_;
    HWND owner_ = nullptr;
    bool ended_ = false;
};

void pump()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// Repaints the window at once, background included, before reading, so the colour shows the
// present state and not an earlier paint. The position is in client pixels.
COLORREF pixel(HWND w, int x, int y)
{
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HDC dc = GetDC(w);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    return c;
}
}  // namespace

TEST(OlbView, OpensOnAWorkingCopyBesideTheLibrary)
{
    Folder dir;
    const std::string lib = dir.file("shapes.olb");
    makeLibrary(lib, 5);
    // Taken before the manager starts, so the later comparisons would also catch a change made by
    // merely opening the library.
    const Bytes before = fileBytes(lib);
    MsgRecorder boxes;
    Manager mgr(dir, lib);
    HWND view = mgr.open();
    ASSERT_NE(nullptr, view);
    HWND grid = olbMgrGridOf(view);
    EXPECT_EQ(5, ogwGetCount(grid));
    EXPECT_EQ(0, ogwGetSel(grid));
    char title[64];
    GetWindowTextA(view, title, sizeof title);
    EXPECT_STREQ("shapes.olb", title);
    char opened[MAX_PATH], work[MAX_PATH];
    ASSERT_TRUE(ogwGetOpenedPath(grid, opened));
    EXPECT_EQ(lib, opened);
    ASSERT_TRUE(ogwGetWorkPath(grid, work));
    // The character after the last backslash is the first of the file name, so the working copy's
    // name starts with a tilde.
    EXPECT_EQ('~', strrchr(work, '\\')[1]);
    // The library and its working copy.
    EXPECT_EQ(2, dir.count());
    HWND names = GetDlgItem(view, kOgwNameList);
    EXPECT_EQ(5, SendMessageA(names, CB_GETCOUNT, 0, 0));
    // Deleting edits only the working copy.
    SendMessageA(view, WM_COMMAND, 119, 0);
    EXPECT_EQ(4, ogwGetCount(grid));
    EXPECT_TRUE(ogwIsModified(grid));
    EXPECT_EQ(before, fileBytes(lib));
    SendMessageA(view, WM_COMMAND, 520, 0);
    ASSERT_EQ(1u, boxes.realBoxes());
    // The count of 4 comes from the edited working copy; the library file itself still holds 5
    // objects.
    EXPECT_EQ("File Name = " + lib + "\r\nFile Type = OLB \r\nVersion = 2.0 \r\nNumber of Objects = 4 \r\n",
              boxes.last().text);
    // Closing without saving: the working copy goes, the library stays.
    boxes.answer(IDNO);
    // The question comes up inside this call, so its answer had to be set beforehand.
    SendMessageA(view, WM_CLOSE, 0, 0);
    EXPECT_EQ("Save changes?", boxes.last().text);
    EXPECT_FALSE(IsWindow(view));
    EXPECT_EQ(1, dir.count());
    EXPECT_EQ(before, fileBytes(lib));
}

TEST(OlbView, CancelOnCloseKeepsTheView)
{
    Folder dir;
    const std::string lib = dir.file("shapes.olb");
    makeLibrary(lib, 3);
    MsgRecorder boxes;
    Manager mgr(dir, lib);
    HWND view = mgr.open();
    // Without a change there would be nothing to save, and closing would not ask.
    SendMessageA(view, WM_COMMAND, 119, 0);
    boxes.answer(IDCANCEL);
    SendMessageA(view, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(view));
    EXPECT_EQ(1, olbMgrViewCount());
}

TEST(OlbView, CellLinesAndTheSelectionFrame)
{
    Folder dir;
    const std::string lib = dir.file("shapes.olb");
    makeLibrary(lib, 5);
    MsgRecorder boxes;
    Manager mgr(dir, lib);
    HWND view = mgr.open();
    HWND grid = olbMgrGridOf(view);
    RECT c;
    GetWindowRect(grid, &c);
    // Four columns of 48 make 192 pixels, plus the scroll bar; the height is 3 x 48 = 144.
    // Equality here also means that the grid has no border.
    EXPECT_EQ(4 * 48 + GetSystemMetrics(SM_CXVSCROLL), c.right - c.left);
    EXPECT_EQ(3 * 48, c.bottom - c.top);
    // With five objects, both line positions lie on empty cells: (48, 100) is in row 2 and (100,
    // 48) in cell 6. The lines are therefore drawn for the whole grid, not just around objects.
    EXPECT_EQ(RGB(0x80, 0x80, 0x80), pixel(grid, 48, 100));   // right edge of column 0
    EXPECT_EQ(RGB(0x80, 0x80, 0x80), pixel(grid, 100, 48));   // top of row 1
    EXPECT_EQ(RGB(0, 0, 0xFF), pixel(grid, 2, 24));           // frame of object 0
    // x 50 is 48 + 2, the same spot in cell 1 as x 2 is in cell 0.
    EXPECT_EQ(RGB(0xFF, 0xFF, 0xFF), pixel(grid, 50, 24));    // no frame on object 1
    // The objects are scaled into their cells shrunk by the inset (4) and
    // centred: 2 x 1 inches become 40 x 20 pixels.
    EXPECT_EQ(RGB(0xFF, 0, 0), pixel(grid, 24, 24));
    // The 40 x 20 picture covers x 4 to 43 and y 14 to 33, as (48 - 20) / 2 = 14. So (6, 16) is
    // just inside its corner, while y 11 and y 37 below fall above and under it.
    EXPECT_EQ(RGB(0xFF, 0, 0), pixel(grid, 6, 16));
    EXPECT_EQ(RGB(0xFF, 0xFF, 0xFF), pixel(grid, 24, 11));
    EXPECT_EQ(RGB(0xFF, 0xFF, 0xFF), pixel(grid, 24, 37));
    // Right moves the frame.
    SendMessageA(grid, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(1, ogwGetSel(grid));
    // The frame must also be gone from the cell it left.
    EXPECT_EQ(RGB(0xFF, 0xFF, 0xFF), pixel(grid, 2, 24));
    EXPECT_EQ(RGB(0, 0, 0xFF), pixel(grid, 50, 24));
}

TEST(OlbView, KeysAtTheEdgesOfTheObjects)
{
    Folder dir;
    const std::string lib = dir.file("ten.olb");
    makeLibrary(lib, 10);
    MsgRecorder boxes;
    Manager mgr(dir, lib);
    HWND grid = olbMgrGridOf(mgr.open());
    // Ten objects in four columns leave 8 and 9 alone in the last row. Down from 8 would lead to
    // 12 and Right from 9 to 10; neither exists, so the selection stays.
    ogwSelect(grid, 8, true);
    SendMessageA(grid, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(8, ogwGetSel(grid));
    ogwSelect(grid, 9, true);
    SendMessageA(grid, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(9, ogwGetSel(grid));
    SendMessageA(grid, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(0, ogwGetSel(grid));
    SendMessageA(grid, WM_KEYDOWN, VK_NEXT, 0);   // 3 rows of 4: one row to go
    OgwSettings s;
    ogwGetSettings(grid, &s);
    EXPECT_EQ(0, s.first);   // 10 objects in 3 rows of 4 fit
}

TEST(OlbView, DeletingTheOnlyObjectLeavesNoSelection)
{
    Folder dir;
    const std::string lib = dir.file("one.olb");
    makeLibrary(lib, 1);
    MsgRecorder boxes;
    Manager mgr(dir, lib);
    HWND view = mgr.open();
    HWND grid = olbMgrGridOf(view);
    SendMessageA(grid, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(0, ogwGetCount(grid));
    // -1 stands for no selection, since index 0 no longer names an object.
    EXPECT_EQ(-1, ogwGetSel(grid));
    EXPECT_EQ(0u, boxes.realBoxes());
    // Set before the Manager goes, for a question about saving the changed view.
    boxes.answer(IDNO);
}

TEST(OlbView, AProtectedViewRefusesDeleteButNotMultipleDelete)
{
    Folder dir;
    const std::string lib = dir.file("shapes.olb");
    makeLibrary(lib, 4);
    MsgRecorder boxes;
    Manager mgr(dir, lib);
    HWND view = mgr.open();
    olbMgrProtectView(view);
    HWND grid = olbMgrGridOf(view);
    // Both ways of deleting one object are tried, the command and the Delete key; protection has
    // to stop each of them without marking the grid as modified.
    SendMessageA(view, WM_COMMAND, 119, 0);
    SendMessageA(grid, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(4, ogwGetCount(grid));
    EXPECT_FALSE(ogwIsModified(grid));
    {
        // Marks the first and third names, Obj0 and Obj2, so Obj1 and Obj3 are left.
        DialogDriver driver({DlgStep().multiSelect(100, {0, 2}).press(IDOK)});
        SendMessageA(view, WM_COMMAND, 154, 0);
        ASSERT_EQ(1u, driver.stepsRun());
        EXPECT_EQ("Delete Objects From Library", driver.seen(0).before.caption);
        const std::vector<std::string> listed = {"Obj0", "Obj1", "Obj2", "Obj3"};
        EXPECT_EQ(listed, driver.seen(0).before.items(100));
    }
    // This is the only box so far, so the two refused deletions above were silent.
    ASSERT_EQ(1u, boxes.realBoxes());
    EXPECT_EQ("Are you sure you want to delete the selected object(s)?", boxes.last().text);
    EXPECT_EQ(2, ogwGetCount(grid));
    EXPECT_TRUE(ogwIsModified(grid));
    char work[MAX_PATH];
    ogwGetWorkPath(grid, work);
    EXPECT_EQ((std::vector<std::string>{"Obj1", "Obj3"}), namesInOrder(work));
    // Undelete offers each deleted name once.
    {
        // Index 1 counts in this dialog's own list, Obj0 and Obj2, so it brings back Obj2, which
        // returns to its old place between Obj1 and Obj3.
        DialogDriver driver({DlgStep().multiSelect(100, {1}).press(IDOK)});
        SendMessageA(view, WM_COMMAND, 151, 0);
        ASSERT_EQ(1u, driver.stepsRun());
        EXPECT_EQ("Mark the objects to undelete", driver.seen(0).before.caption);
        EXPECT_EQ((std::vector<std::string>{"Obj0", "Obj2"}), driver.seen(0).before.items(100));
    }
    EXPECT_EQ(3, ogwGetCount(grid));
    EXPECT_EQ((std::vector<std::string>{"Obj1", "Obj2", "Obj3"}), namesInOrder(work));
    boxes.answer(IDNO);
}

TEST(OlbView, AMultipleDeleteThatCannotBeWrittenShowsTheLibraryAsItIs)
{
    Folder dir;
    const std::string lib = dir.file("shapes.olb");
    makeLibrary(lib, 3);
    MsgRecorder boxes;
    Manager mgr(dir, lib);
    HWND view = mgr.open();
    HWND grid = olbMgrGridOf(view);
    char work[MAX_PATH];
    ogwGetWorkPath(grid, work);
    // Makes the write fail while the working copy can still be read. Afterwards the grid, the name
    // list, the modified flag and the file must all agree on three objects.
    SetFileAttributesA(work, FILE_ATTRIBUTE_READONLY);
    {
        DialogDriver driver({DlgStep().multiSelect(100, {0, 1}).press(IDOK)});
        SendMessageA(view, WM_COMMAND, 154, 0);
    }
    EXPECT_EQ("The objects could not be deleted from the library.", boxes.last().text);
    EXPECT_EQ(3, ogwGetCount(grid));
    EXPECT_EQ(3, SendMessageA(GetDlgItem(view, kOgwNameList), CB_GETCOUNT, 0, 0));
    EXPECT_FALSE(ogwIsModified(grid));
    EXPECT_EQ(3u, namesInOrder(work).size());
    // Made writable again so that the working copy can be removed when the view closes.
    SetFileAttributesA(work, FILE_ATTRIBUTE_NORMAL);
}

TEST(OlbView, ShiftDragReordersTheWorkingCopyUntilSave)
{
    Folder dir;
    const std::string lib = dir.file("shapes.olb");
    makeLibrary(lib, 5);
    const Bytes before = fileBytes(lib);
    MsgRecorder boxes;
    Manager mgr(dir, lib);
    HWND view = mgr.open();
    HWND grid = olbMgrGridOf(view);
    // Object 4 (row 1, column 0) dragged up onto cell 0.
    PostMessageA(grid, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(24, 60));
    PostMessageA(grid, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(24, 30));
    PostMessageA(grid, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(24, 24));
    // The button goes down last because the grid follows the drag inside this message and takes
    // the moves and the release from the queue before returning. The point (24, 72) is row 72 / 48
    // = 1, column 0, so object 1 x 4 + 0 = 4; the release at (24, 24) is in cell 0.
    SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(24, 72));
    // The selection goes with the moved object to its new index.
    EXPECT_EQ(0, ogwGetSel(grid));
    EXPECT_TRUE(ogwIsModified(grid));
    char work[MAX_PATH];
    ogwGetWorkPath(grid, work);
    EXPECT_EQ((std::vector<std::string>{"Obj4", "Obj0", "Obj1", "Obj2", "Obj3"}), namesInOrder(work));
    // The new order is in the working copy alone until the save command below.
    EXPECT_EQ(before, fileBytes(lib));
    SendMessageA(view, WM_COMMAND, 500, 0);
    EXPECT_FALSE(ogwIsModified(grid));
    EXPECT_EQ((std::vector<std::string>{"Obj4", "Obj0", "Obj1", "Obj2", "Obj3"}), namesInOrder(lib));
    EXPECT_EQ(0u, boxes.realBoxes());
}

TEST(OlbView, AClickThatDoesNotMoveChangesNothing)
{
    Folder dir;
    const std::string lib = dir.file("shapes.olb");
    makeLibrary(lib, 5);
    MsgRecorder boxes;
    Manager mgr(dir, lib);
    HWND grid = olbMgrGridOf(mgr.open());
    // Released at the point where the button goes down, so even with Shift held there is nothing
    // to reorder.
    PostMessageA(grid, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(24, 72));
    SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(24, 72));
    EXPECT_EQ(4, ogwGetSel(grid));
    EXPECT_FALSE(ogwIsModified(grid));
    // A plain drag released outside every page view frees the object.
    LeakCheck leaks;
    // Without Shift the drag carries the object itself. It ends over the grid, so no page takes
    // the object, and the leak count must come back to 0.
    PostMessageA(grid, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 30));
    PostMessageA(grid, WM_LBUTTONUP, 0, MAKELPARAM(30, 30));
    SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(24, 24));
    EXPECT_EQ(0, ogwGetSel(grid));
    EXPECT_EQ(0, leaks.delta());
}

TEST(OlbView, SaveCompactsAndRefusesAReadOnlyLibrary)
{
    Folder dir;
    const std::string lib = dir.file("shapes.olb");
    makeLibrary(lib, 3);
    MsgRecorder boxes;
    Manager mgr(dir, lib);
    HWND view = mgr.open();
    HWND grid = olbMgrGridOf(view);
    SendMessageA(view, WM_COMMAND, 521, 0);
    EXPECT_EQ("Successfully Verified.", boxes.last().text);
    SendMessageA(view, WM_COMMAND, 500, 0);   // unmodified: compacted, then copied
    char work[MAX_PATH];
    ogwGetWorkPath(grid, work);
    // Byte for byte equal, so the compacting was done in the working copy before it was copied
    // over the library.
    EXPECT_EQ(fileBytes(work), fileBytes(lib));
    // Leaves two objects in the working copy against three in the library, so a save that went
    // through in spite of the attribute would show in the count below.
    SendMessageA(view, WM_COMMAND, 119, 0);
    SetFileAttributesA(lib.c_str(), FILE_ATTRIBUTE_READONLY);
    // Verifying has already shown a box, so the refusal is counted from here.
    const size_t seen = boxes.realBoxes();
    SendMessageA(view, WM_COMMAND, 500, 0);
    ASSERT_EQ(seen + 1, boxes.realBoxes());
    EXPECT_EQ("\r\nFile:\r\n" + lib + "\r\nis read-only.  Can not save to it.", boxes.last().text);
    // A refused save must keep the change pending, or closing would drop it without asking.
    EXPECT_TRUE(ogwIsModified(grid));
    EXPECT_EQ(3u, namesInOrder(lib).size());
    SetFileAttributesA(lib.c_str(), FILE_ATTRIBUTE_NORMAL);
    boxes.answer(IDNO);
}

TEST(OlbManager, ViewsAtOnePointSitOneScrollBarApartAndALibraryOpensOnce)
{
    Folder dir;
    const std::string lib = dir.file("shapes.olb");
    makeLibrary(lib, 2);
    MsgRecorder boxes;
    Manager mgr(dir, lib);
    HWND first = mgr.open(100, 100);
    HWND second = mgr.open(100, 100);
    RECT a, b;
    GetWindowRect(first, &a);
    GetWindowRect(second, &b);
    // The second view moves right and down by the same amount, the width of a vertical scroll bar.
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), b.left - a.left);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), b.top - a.top);
    char opened[MAX_PATH];
    EXPECT_FALSE(ogwGetOpenedPath(olbMgrGridOf(second), opened));   // a second view starts empty
    // Returns the view that already has the library open, not the one asked for, and the second
    // view stays empty.
    EXPECT_EQ(first, olbMgrOpenInView(second, lib.c_str()));
    ASSERT_EQ(1u, boxes.realBoxes());
    EXPECT_EQ("The selected library is already opened", boxes.last().text);
    EXPECT_EQ(first, olbMgrFindView(lib.c_str()));
    // A file of another type.
    putFile(dir.file("note.olb"), Bytes{'n', 'o', 't', ' ', 'a', ' ', 'l', 'i', 'b'});
    EXPECT_EQ(nullptr, olbMgrOpenInView(second, dir.file("note.olb").c_str()));
    EXPECT_EQ("Incorrect file type.  Please re-select.", boxes.last().text);
    EXPECT_FALSE(ogwGetOpenedPath(olbMgrGridOf(second), opened));
}

TEST(OlbManager, GridSizeAndColumnsAreChecked)
{
    Folder dir;
    const std::string lib = dir.file("shapes.olb");
    makeLibrary(lib, 2);
    MsgRecorder boxes;
    Manager mgr(dir, lib);
    HWND view = mgr.open();
    {
        // 300 is above the limit of 255, so the first dialog changes nothing.
        DialogDriver driver({dlgSetPress(kValEdit, "300", kValOk)});
        SendMessageA(view, WM_COMMAND, 221, 0);
    }
    EXPECT_EQ("Grid size must be within 16 and 255", boxes.last().text);
    {
        // 65 is one more than allowed; the valid 3 for the rows does not save the entry.
        DialogDriver driver({DlgStep().set(kColEdit, "65").set(kRowEdit, "3").press(IDOK)});
        SendMessageA(view, WM_COMMAND, 222, 0);
    }
    EXPECT_EQ("Number of columns or rows must be between 1 and 64", boxes.last().text);
    {
        DialogDriver driver({dlgSetPress(kValEdit, "64", kValOk)});
        SendMessageA(view, WM_COMMAND, 221, 0);
    }
    OgwSettings s;
    ogwGetSettings(olbMgrGridOf(view), &s);
    EXPECT_EQ(64, s.cellW);
    EXPECT_EQ(-6, s.inset);
    // The size is also taken into the manager's geometry, not just into this view.
    EXPECT_EQ(64, olbMgrGetGeom().cell);
    RECT c;
    GetWindowRect(olbMgrGridOf(view), &c);
    // 4 x 64 = 256 plus the scroll bar: the cells have grown, and the refused 65 has left the
    // column count at 4.
    EXPECT_EQ(4 * 64 + GetSystemMetrics(SM_CXVSCROLL), c.right - c.left);
}

TEST(OlbLogFile, WrittenAtTheEndAndRestoredAtTheStart)
{
    // Log and library lie in different folders, so restoring must go by the full path in the log.
    Folder home, libs;
    const std::string lib = libs.file("shapes.olb");
    makeLibrary(lib, 3);
    MsgRecorder boxes;
    {
        Manager mgr(home, lib, "~qzolb.log");
        mgr.open(150, 160);
    }
    const Bytes log = fileBytes(home.file("~qzolb.log"));
    // An item has 82 bytes before the path, then the path and its terminating zero. A path of 30
    // characters gives 113 bytes, and a log of 40 + 8 + 113 = 161.
    const size_t item = 83 + lib.size();
    ASSERT_EQ(40 + 8 + item, log.size());
    EXPECT_EQ(0, memcmp(&log[16], "OLBLOG", 7));
    EXPECT_EQ(0, memcmp(&log[8], "1.0", 4));
    // The size at offset 40 counts its own 8-byte head as well as the item.
    EXPECT_EQ(static_cast<int32_t>(8 + item), get32(log, 40));
    // A 16-bit number, low byte first: one item for the one open view.
    EXPECT_EQ(1, log[46] | log[47] << 8);
    EXPECT_EQ(static_cast<int32_t>(item), get32(log, 48));
    // Fields are found from the item's start at 48; the view's left and top are stored as they
    // were passed to open().
    EXPECT_EQ(150, get32(log, 48 + 6));
    EXPECT_EQ(160, get32(log, 48 + 10));
    EXPECT_EQ(0, get32(log, 48 + 66));
    EXPECT_EQ(0, get32(log, 48 + 70));
    EXPECT_EQ(0, get32(log, 48 + 78));
    EXPECT_EQ(0, memcmp(&log[48 + 82], lib.c_str(), lib.size() + 1));
    {
        // No library is named this time, so the view can only come from the log.
        Manager mgr(home, "", "~qzolb.log");
        ASSERT_EQ(1, olbMgrViewCount());
        HWND view = olbMgrViewAt(0);
        char opened[MAX_PATH];
        ASSERT_TRUE(ogwGetOpenedPath(olbMgrGridOf(view), opened));
        EXPECT_EQ(lib, opened);
        RECT r;
        GetWindowRect(view, &r);
        EXPECT_EQ(150, r.left);
        EXPECT_EQ(160, r.top);
        EXPECT_EQ(3, ogwGetCount(olbMgrGridOf(view)));
    }
    EXPECT_EQ(0u, boxes.realBoxes());
    // A library deleted since restores nothing, silently.
    DeleteFileA(lib.c_str());
    {
        Manager mgr(home, "", "~qzolb.log");
        EXPECT_EQ(0, olbMgrViewCount());
    }
    EXPECT_EQ(0u, boxes.realBoxes());
    // With no view open the log holds the header alone.
    EXPECT_EQ(40u, fileBytes(home.file("~qzolb.log")).size());
}

TEST(OlbLogFile, AFileThatIsNotALogIsOverwrittenOnlyOnOK)
{
    Folder home, libs;
    const std::string lib = libs.file("shapes.olb");
    makeLibrary(lib, 1);
    const Bytes other = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    putFile(home.file("~qzolb.log"), other);
    MsgRecorder boxes;
    {
        Manager mgr(home, "", "~qzolb.log");
        ASSERT_EQ(1u, boxes.realBoxes());
        EXPECT_EQ("Failed reading the library log file:\r\n " + home.file("~qzolb.log"), boxes.last().text);
        // Set after the box at the start was shown, so this answers the question that comes when
        // the manager ends.
        boxes.answer(IDCANCEL);
    }
    ASSERT_EQ(2u, boxes.realBoxes());
    EXPECT_EQ("We need to write log to \r\n" + home.file("~qzolb.log") + "\r\nBut it is not a log file.  OK to overwrite?",
              boxes.last().text);
    // Cancel must leave the foreign file as it was, byte for byte.
    EXPECT_EQ(other, fileBytes(home.file("~qzolb.log")));
    {
        Manager mgr(home, "", "~qzolb.log");
        // The same failed read comes first again; OK now lets the end replace the file.
        boxes.answer(IDOK);
    }
    const Bytes log = fileBytes(home.file("~qzolb.log"));
    // No view was open, so the new log is a header of 40 bytes and nothing more.
    ASSERT_EQ(40u, log.size());
    EXPECT_EQ(0, memcmp(&log[16], "OLBLOG", 7));
    EXPECT_EQ(1, home.count());   // the temporary file beside was renamed in
}

TEST(OlbLogFile, DamagedLogsRestoreWhatIsWholeAndNothingElse)
{
    Folder home, libs;
    const std::string lib = libs.file("shapes.olb");
    makeLibrary(lib, 2);
    MsgRecorder boxes;
    {
        Manager mgr(home, lib, "~qzolb.log");
        mgr.open(50, 50);
    }
    const Bytes good = fileBytes(home.file("~qzolb.log"));
    ASSERT_GT(good.size(), 48u);
    // A fixed seed gives the same damage in every run, so a failing round can be repeated.
    Rng rng(1070);
    for (int round = 0; round < 12; ++round) {
        Bytes b = good;
        // Damage starts after the 40-byte header, so the file still passes for a log and the
        // reader gets as far as the items.
        const size_t at = 40 + rng.below(static_cast<uint32_t>(b.size() - 40));
        // Sizes at the limits: 83 is an item with an empty path and 82 one byte less, while -1 and
        // 0x7FFFFFFF try the sign and overflow of the reader's sums.
        const int32_t values[] = {0, 82, 83, -1, 0x7FFFFFFF};
        // If damagePlain does not apply at this place, one byte there has all its bits flipped
        // instead.
        if (!damagePlain(b, at, values[rng.below(5)], rng.below(4), rng)) b[at] ^= 0xFF;
        // About one round in three also cuts the file, to a length from 40 up to one byte short of
        // what it was.
        if (rng.below(3) == 0) b.resize(40 + rng.below(static_cast<uint32_t>(b.size() - 40)));
        putFile(home.file("~qzolb.log"), b);
        Manager mgr(home, "", "");
        // Read through the manager's reader with this log.
        olbMgrInit(mgr.owner(), kOlbKind, nullptr, "OLB", kOlbObjFilter, "olb", "~qzolb.log", "");
        // The undamaged log holds one view, so damage may lose it but must not produce more.
        EXPECT_LE(olbMgrViewCount(), 1) << round;
        Manager::closeViews();
        // Starts again without a log name before the Manager ends, so that its end does not write
        // to the damaged log or ask about it.
        olbMgrInit(mgr.owner(), kOlbKind, nullptr, "OLB", kOlbObjFilter, "olb", "", "");
    }
}
