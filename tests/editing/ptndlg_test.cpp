// The "Pattern" dialog driven as a user would: a stroke across cells that
// start black and white paints them all with the first cell's new value,
// Add puts the drawn pattern into the library, OK writes the library file
// and hands the pattern back; Select, Replace and Delete follow the list's
// selection; Cancel writes nothing.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "editing/ptndlg.h"
#include "editing/ptnedit.h"
#include "editing/ptnlib.h"
#include "model/obfill.h"
#include "tests/support/damage.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
std::string ptnDlgTempPath(const char* name)
{
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    return std::string(dir) + name;
}

Bytes readAll(const std::string& path)
{
    Bytes b;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return b;
    b.resize(GetFileSize(h, nullptr));
    DWORD got = 0;
    if (!b.empty()) ReadFile(h, b.data(), static_cast<DWORD>(b.size()), &got, nullptr);
    CloseHandle(h);
    return b;
}

// The library file named for the test, removed and the name put back after.
struct LibName {
    std::string path;
    char saved[MAX_PATH];
    explicit LibName(const char* name) : path(ptnDlgTempPath(name))
    {
        ptnGetLibPath(saved);
        DeleteFileA(path.c_str());
        ptnSetLibPath(path.c_str());
    }
    ~LibName()
    {
        DeleteFileA(path.c_str());
        if (saved[0])
            ptnSetLibPath(saved);
        else
            ptnFreeLibPath();
    }
};

LPARAM cellPoint(HWND editor, int column, int row)
{
    RECT r;
    GetClientRect(editor, &r);
    const int step = (r.right - 1) / 8;
    return MAKELPARAM(step * column + step / 2, step * row + step / 2);
}

// A stroke from the first cell through the others, then the button let go.
void stroke(HWND editor, const std::vector<std::pair<int, int>>& cells)
{
    SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, cellPoint(editor, cells[0].first, cells[0].second));
    for (size_t i = 1; i < cells.size(); ++i)
        SendMessageA(editor, WM_MOUSEMOVE, MK_LBUTTON, cellPoint(editor, cells[i].first, cells[i].second));
    SendMessageA(editor, WM_LBUTTONUP, 0, cellPoint(editor, cells.back().first, cells.back().second));
}

FillPattern emptyPattern()
{
    FillPattern p;
    obPatternInit(&p);
    return p;
}
}  // namespace

TEST(PtnDialog, AStrokeAddedAndOkWritesTheLibrary)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    LibName lib("ptn_dlg.evl");
    FillPattern p = emptyPattern();
    p.rows[0] = 0xDF;   // cell 2 of the top row black
    uint8_t bitsAfterStroke[16] = {};
    DialogDriver d({DlgStep()
                        .run([&](HWND) {
                            HWND editor = ptnDialogEditor();
                            ASSERT_NE(nullptr, editor);
                            stroke(editor, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}});
                            ptnEditGetBits(editor, bitsAfterStroke, sizeof bitsAfterStroke);
                        })
                        .press(kPtnIdAdd),
                    dlgPress(kPtnIdOk)});
    const FillPattern before = p;
    EXPECT_EQ(1, ptnSelectDialog(nullptr, &p));
    ASSERT_EQ(2u, d.seen().size());
    const DlgSnapshot& opened = d.seen(0).before;
    EXPECT_EQ("Pattern", opened.caption);
    EXPECT_EQ(0u, opened.items(kPtnIdList).size());
    EXPECT_TRUE(opened.at(kPtnIdAdd).enabled);
    EXPECT_FALSE(opened.at(kPtnIdSelect).enabled);
    EXPECT_FALSE(opened.at(kPtnIdReplace).enabled);
    EXPECT_FALSE(opened.at(kPtnIdDelete).enabled);
    const DlgSnapshot& added = d.seen(0).after;
    EXPECT_EQ(1u, added.items(kPtnIdList).size());
    EXPECT_EQ(std::vector<int>{0}, added.at(kPtnIdList).selected);
    EXPECT_TRUE(added.at(kPtnIdSelect).enabled);
    EXPECT_TRUE(added.at(kPtnIdReplace).enabled);
    EXPECT_TRUE(added.at(kPtnIdDelete).enabled);
    // Cells 0 to 3 of the top row started white, white, black, white: the
    // first turned black, and so did every cell the stroke entered.
    EXPECT_EQ(0x0F, bitsAfterStroke[0]);
    EXPECT_EQ(0xEF, bitsAfterStroke[2]);
    EXPECT_EQ(0x0F, p.rows[0]);
    EXPECT_EQ(0xEF, p.rows[2]);
    EXPECT_EQ(24, p.size);
    EXPECT_EQ(0, memcmp(before.rows + 4, p.rows + 4, 12));
    const Bytes file = readAll(lib.path);
    ASSERT_EQ(40u + 2u + 24u, file.size());
    EXPECT_EQ(0, memcmp(&file[16], "PTNLIB", 7));
    EXPECT_EQ(1, file[40]);
    EXPECT_EQ(0, memcmp(&file[42], &p, 24));
    EXPECT_EQ(0, ptnLibCount());
    EXPECT_EQ(0u, boxes.count());
    EXPECT_EQ(0, leaks.delta());
}

TEST(PtnDialog, SelectReplaceDeleteAndCancel)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    LibName lib("ptn_dlg2.evl");
    // A library of two patterns to start from.
    FillPattern a = emptyPattern(), b = emptyPattern();
    a.rows[0] = 0x00;
    b.rows[14] = 0x0F;
    ptnLibLoad(nullptr, lib.path.c_str());
    ptnLibAdd(gmFromBytes(&a, 24));
    ptnLibAdd(gmFromBytes(&b, 24));
    ASSERT_TRUE(ptnLibFree(lib.path.c_str(), true));
    const Bytes written = readAll(lib.path);

    FillPattern p = emptyPattern();
    DialogDriver d({DlgStep().select(kPtnIdList, 1).press(kPtnIdSelect), DlgStep().press(kPtnIdClear),
                    DlgStep().select(kPtnIdList, 0).press(kPtnIdReplace), DlgStep().press(kPtnIdDelete),
                    DlgStep().select(kPtnIdList, 0).press(kPtnIdDelete), dlgPress(kPtnIdCancel)});
    EXPECT_EQ(0, ptnSelectDialog(nullptr, &p));
    ASSERT_EQ(6u, d.seen().size());
    EXPECT_EQ(2u, d.seen(0).before.items(kPtnIdList).size());
    EXPECT_EQ(std::vector<int>{1}, d.seen(0).after.at(kPtnIdList).selected);
    // The replaced item stays selected; Delete removes it.
    EXPECT_EQ(std::vector<int>{0}, d.seen(2).after.at(kPtnIdList).selected);
    EXPECT_EQ(1u, d.seen(3).after.items(kPtnIdList).size());
    EXPECT_FALSE(d.seen(3).after.at(kPtnIdSelect).enabled);
    EXPECT_EQ(0u, d.seen(4).after.items(kPtnIdList).size());
    EXPECT_FALSE(d.seen(4).after.at(kPtnIdReplace).enabled);
    EXPECT_FALSE(d.seen(4).after.at(kPtnIdDelete).enabled);
    // Cancel: the record and the file as they were.
    EXPECT_EQ(0xFF, p.rows[14]);
    EXPECT_EQ(written, readAll(lib.path));
    EXPECT_EQ(0, ptnLibCount());
    EXPECT_EQ(0, leaks.delta());
}

TEST(PtnDialog, SelectCopiesTheLibraryPatternIntoTheEditor)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    LibName lib("ptn_dlg3.evl");
    FillPattern a = emptyPattern();
    a.rows[6] = 0x3C;
    ptnLibLoad(nullptr, lib.path.c_str());
    ptnLibAdd(gmFromBytes(&a, 24));
    ASSERT_TRUE(ptnLibFree(lib.path.c_str(), true));
    uint8_t shown[16] = {};
    FillPattern p = emptyPattern();
    DialogDriver d({DlgStep().select(kPtnIdList, 0).press(kPtnIdSelect),
                    DlgStep().run([&](HWND) { ptnEditGetBits(ptnDialogEditor(), shown, sizeof shown); }).press(kPtnIdOk)});
    EXPECT_EQ(1, ptnSelectDialog(nullptr, &p));
    EXPECT_EQ(0, memcmp(a.rows, shown, 16));
    EXPECT_EQ(0, memcmp(&a, &p, 24));
    EXPECT_EQ(0, leaks.delta());
}
