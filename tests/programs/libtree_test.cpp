// The library tree in the design program, tried as a new user would:
// Edit > Object Library Tree... starts empty; the context menu's commands
// build project "Shapes", group "Basic" and an item for lib\shapes.olb; the
// grid shows its nine objects in three rows; a double-click puts one on the
// page; the tree is written to lib\clipart.dat and comes back as it was.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <fstream>
#include <iterator>
#include "tests/programs/designuser.h"

using namespace designuser;

namespace {
const int kCmdLibraryTree = 157;

std::string libTreeBytesOf(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

int32_t at32(const std::string& b, size_t at)
{
    int32_t v = 0;
    if (at + 4 <= b.size()) memcpy(&v, b.data() + at, 4);
    return v;
}

LRESULT ask(HWND w, UINT msg, WPARAM wp = 0, LPARAM lp = 0)
{
    DWORD_PTR r = 0;
    SendMessageTimeoutA(w, msg, wp, lp, SMTO_ABORTIFHUNG, 5000, &r);
    return static_cast<LRESULT>(r);
}

// Non-white pixels of a cell of the grid's client picture.
int inkOfCell(const progtest::Shot& s, int cell, int size)
{
    const int x0 = (cell % 4) * size, y0 = (cell / 4) * size;
    int n = 0;
    for (int y = y0 + 3; y < y0 + size - 3 && y < s.h; ++y)
        for (int x = x0 + 3; x < x0 + size - 3 && x < s.w; ++x)
            n += s.px[y * s.w + x] != 0xFFFFFF;
    return n;
}

// A node dialog answered: its edits filled, then OK.
bool fillNode(DesignUser& u, const char* caption, std::vector<std::pair<int, std::string>> edits)
{
    HWND d = u.waitDialog(caption);
    if (!d) return false;
    for (auto& e : edits)
        if (!setControlText(GetDlgItem(d, e.first), e.second)) return false;
    press(d, IDOK);
    return poll([&] { return !IsWindow(d); });
}
}  // namespace

TEST(LibraryTree, BuiltFromTheContextMenuShownInTheGridAndSavedOnClosing)
{
    DesignUser u("libtree");
    const std::string libDir = u.folder.file("lib");
    CreateDirectoryA(libDir.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(progtest::sampleFile("lib/shapes.olb").c_str(), (libDir + "\\shapes.olb").c_str(), FALSE));
    ASSERT_TRUE(u.start());
    HWND view = u.Program::view;
    RECT vr;
    GetClientRect(view, &vr);
    const uint32_t before = progtest::pixelAt(view, vr.right / 2, vr.bottom / 2);

    u.post(kCmdLibraryTree);
    HWND dlg = u.waitDialog("Tree View");
    ASSERT_NE(nullptr, dlg) << u.openDialogs();
    HWND tree = GetDlgItem(dlg, 100), grid = GetDlgItem(dlg, 199);
    EXPECT_EQ(0, ask(tree, TVM_GETCOUNT));
    EXPECT_EQ(0, ask(grid, LVM_GETITEMCOUNT));

    // The context menu's commands, as its entries send them to the dialog.
    progtest::postCommand(dlg, 4212);   // Enable Edit
    progtest::postCommand(dlg, 4000);   // Create Project?
    ASSERT_TRUE(fillNode(u, "Project", {{100, "Shapes"}})) << u.openDialogs();
    progtest::postCommand(dlg, 4001);   // Add Group...
    ASSERT_TRUE(fillNode(u, "Group", {{200, "Basic"}})) << u.openDialogs();
    progtest::postCommand(dlg, 4002);   // Add File...
    ASSERT_TRUE(fillNode(u, "Item", {{300, libDir + "\\shapes.olb"}, {303, "shapes"}})) << u.openDialogs();
    ASSERT_TRUE(poll([&] { return ask(grid, LVM_GETITEMCOUNT) == 3; })) << ask(grid, LVM_GETITEMCOUNT);
    EXPECT_EQ(3, ask(tree, TVM_GETCOUNT));
    EXPECT_EQ(4, static_cast<int>(ask(ask(grid, LVM_GETHEADER) ? reinterpret_cast<HWND>(ask(grid, LVM_GETHEADER)) : nullptr,
                                      HDM_GETITEMCOUNT)));

    // Nine cells drawn, the last three of the third row empty.
    const int size = static_cast<int>(ask(grid, LVM_GETCOLUMNWIDTH, 0));
    ASSERT_GT(size, 10);
    progtest::Shot shot;
    ASSERT_TRUE(poll([&] {
        shot = progtest::grabClient(grid);
        for (int c = 0; c < 9; ++c)
            if (inkOfCell(shot, c, size) == 0) return false;
        return true;
    })) << "cells not drawn " << [&] {
        std::ofstream f(progtest::builtFile("libtree-grid.ppm"), std::ios::binary);
        f << "P6 " << shot.w << " " << shot.h << " 255\n";
        for (uint32_t p : shot.px) f << char(p >> 16) << char(p >> 8) << char(p);
        return std::to_string(shot.w) + "x" + std::to_string(shot.h) + " cell " + std::to_string(size);
    }();
    for (int c = 9; c < 12; ++c) EXPECT_EQ(0, inkOfCell(shot, c, size)) << c;

    // A double-click on the first cell chooses it and puts it on the page.
    progtest::postDoubleClick(grid, POINT{size / 2, size / 2});
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << u.openDialogs();
    EXPECT_TRUE(poll([&] { return progtest::pixelAt(view, vr.right / 2, vr.bottom / 2) != before; }));

    const std::string clip = libDir + "\\clipart.dat";
    std::string b = libTreeBytesOf(clip);
    ASSERT_GT(b.size(), 40u);
    EXPECT_EQ(0, memcmp(b.data() + 16, "QZPROJECT", 10));
    EXPECT_EQ(1050, static_cast<int16_t>(at32(b, 44)));
    EXPECT_EQ(1, at32(b, 40 + 10));

    // Opened again: the same tree, the project expanded and the item selected
    // (its library shown); Cancel writes the file again.
    u.post(kCmdLibraryTree);
    dlg = u.waitDialog("Tree View");
    ASSERT_NE(nullptr, dlg) << u.openDialogs();
    tree = GetDlgItem(dlg, 100);
    grid = GetDlgItem(dlg, 199);
    EXPECT_EQ(3, ask(tree, TVM_GETCOUNT));
    const LRESULT root = ask(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    EXPECT_EQ(TVIS_EXPANDED, ask(tree, TVM_GETITEMSTATE, root, TVIS_EXPANDED) & TVIS_EXPANDED);
    const LRESULT sel = ask(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
    EXPECT_NE(0, sel);
    EXPECT_EQ(0, ask(tree, TVM_GETNEXTITEM, TVGN_CHILD, sel));
    EXPECT_EQ(3, ask(grid, LVM_GETITEMCOUNT));
    DeleteFileA(clip.c_str());
    press(dlg, IDCANCEL);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg) && libTreeBytesOf(clip).size() > 40; })) << u.openDialogs();
    const std::string out = progtest::builtFile("libtree-out");
    CreateDirectoryA(out.c_str(), nullptr);
    EXPECT_TRUE(CopyFileA(clip.c_str(), (out + "\\clipart.dat").c_str(), FALSE));
    EXPECT_EQ(0u, u.close());
}
