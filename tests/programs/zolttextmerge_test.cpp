// Text merge and text import as a new user tries them. With no form open,
// Database > Text Merge > Set Up..., Open... letters.mcf (form letter.qz,
// three letters in letters.txt), Apply shows the letter three times; the
// merged form is saved as merged.qz and reads back with three pages; the
// configuration saved again as a copy goes to mtxcheck-out, where the host
// compares it field by field with the shipped file (tests/readers/mtxcheck.py).
// With the order form open, Database > Import > Multi-Line, Multi-Record
// File... with people.icf and people.txt shows Ann in Customer, Next Bob.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "model/frm.h"
#include "model/pfile.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltpage;

namespace {
// The file-name box of a common file dialog.
HWND mergeNameBox(HWND dlg)
{
    if (HWND combo = GetDlgItem(dlg, 0x47C)) {
        if (progtest::className(combo) == "Edit") return combo;
        for (HWND c = GetWindow(combo, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (progtest::className(c) == "Edit") return c;
            for (HWND d = GetWindow(c, GW_CHILD); d; d = GetWindow(d, GW_HWNDNEXT))
                if (progtest::className(d) == "Edit") return d;
        }
    }
    return GetDlgItem(dlg, 0x480);
}

// Presses the button of the dialog, answers the file dialog it opens with
// the path; false when no such dialog came.
bool mergeChooseFile(const Zolt& z, HWND dlg, int button, const std::string& caption, const std::string& path)
{
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    HWND files = z.waitDialog(caption);
    if (!files) return false;
    HWND box = nullptr;
    if (!poll([&] { return (box = mergeNameBox(files)) != nullptr; })) return false;
    SetWindowTextA(box, path.c_str());
    press(files, IDOK);
    return poll([&] { return !IsWindow(files); });
}

bool mergeExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

int pagesOf(const std::string& path)
{
    GmHandle loaded = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &loaded);
    if (!form) return -1;
    const int n = frmGetPageCount(form);
    frmFree(form);
    return n;
}

std::string itemText(HWND dlg, int id)
{
    char text[512] = "";
    GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

RECT mergeRow(int i) { return RECT{2160, 720 + i * 720, 7200, 720 + i * 720 + 480}; }
}  // namespace

TEST(ZoltTextMerge, SetUpOpenApplyAndSaveTheMergedForm)
{
    Install in("txmerge");
    for (const char* name : {"letter.qz", "letters.mcf", "letters.txt"})
        ASSERT_TRUE(in.copyIn(sampleFile((std::string("merge/") + name).c_str()), name)) << name;
    Zolt z(in.exe);
    ASSERT_TRUE(z.start()) << z.openDialogs();
    HWND dlg = nullptr;
    ASSERT_TRUE(poll([&] {
        if (!progtest::typeKeys(z.frame, "alt+d m s")) return false;
        dlg = z.waitDialog("Configure Text-Merge Environment", 3000);
        if (!dlg) progtest::typeKeys(z.frame, "esc esc esc");
        return dlg != nullptr;
    })) << z.openDialogs();
    const std::string conf = in.file("letters.mcf");
    ASSERT_TRUE(mergeChooseFile(z, dlg, 1101, "Open Configuration File", conf)) << z.openDialogs();
    ASSERT_TRUE(poll([&] { return itemText(dlg, 300) == conf; })) << itemText(dlg, 300) << z.openDialogs();
    EXPECT_EQ("letter.qz", itemText(dlg, 400));
    EXPECT_EQ("letters.txt", itemText(dlg, 410));
    EXPECT_EQ("1.00  ", itemText(dlg, 110));
    EXPECT_EQ("1.25  ", itemText(dlg, 111));
    EXPECT_EQ("6.50  ", itemText(dlg, 120));
    // The form opens view-only in the target window.
    ASSERT_NE(nullptr, z.waitDoc()) << z.openDialogs();
    ASSERT_NE(nullptr, z.view);
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(420, BN_CLICKED), 0);
    // The merged form, saved through the dialog, has a page per letter.
    const std::string merged = in.file("merged.qz");
    ASSERT_TRUE(mergeChooseFile(z, dlg, 2001, "Save As", merged)) << z.openDialogs();
    ASSERT_TRUE(poll([&] { return mergeExists(merged); })) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return pagesOf(merged) == 3; })) << pagesOf(merged);
    EXPECT_EQ(1, pagesOf(in.file("letter.qz")));
    // The configuration saved as a copy, for the host to compare.
    const std::string copy = in.file("letters-copy.mcf");
    ASSERT_TRUE(mergeChooseFile(z, dlg, 1103, "Save Configuration As", copy)) << z.openDialogs();
    ASSERT_TRUE(poll([&] { return mergeExists(copy) && itemText(dlg, 300) == copy; })) << z.openDialogs();
    const std::string out = progtest::builtFile("mtxcheck-out");
    CreateDirectoryA(out.c_str(), nullptr);
    EXPECT_TRUE(CopyFileA(copy.c_str(), (out + "\\letters-copy.mcf").c_str(), FALSE));
    EXPECT_TRUE(CopyFileA(conf.c_str(), (out + "\\letters.mcf").c_str(), FALSE));
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), 0);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << z.openDialogs();
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
}

TEST(ZoltTextMerge, MultiRecordImportShowsAnnThenBob)
{
    Install in("txmport");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    for (const char* name : {"people.icf", "people.txt"})
        ASSERT_TRUE(in.copyIn(sampleFile((std::string("import/") + name).c_str()), name)) << name;
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";
    HWND dlg = nullptr;
    ASSERT_TRUE(poll([&] {
        if (!progtest::typeKeys(z.frame, "alt+d i r")) return false;
        dlg = z.waitDialog("Import Records", 3000);
        if (!dlg) progtest::typeKeys(z.frame, "esc esc esc");
        return dlg != nullptr;
    })) << z.openDialogs();
    ASSERT_TRUE(mergeChooseFile(z, dlg, 100, "Open Configuration File", in.file("people.icf"))) << z.openDialogs();
    ASSERT_TRUE(mergeChooseFile(z, dlg, 101, "Select a Data File", in.file("people.txt"))) << z.openDialogs();
    ASSERT_TRUE(poll([&] { return itemText(dlg, 120) == "2"; })) << itemText(dlg, 120) << z.openDialogs();
    // The dialog moved off the page, so the page shows whole.
    SetWindowPos(dlg, nullptr, 960, 760, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(comesToShow(z, l, mergeRow(0), "Ann"));
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(132, BN_CLICKED), 0);
    EXPECT_TRUE(comesToShow(z, l, mergeRow(0), "Bob"));
    EXPECT_TRUE(poll([&] { return itemText(dlg, 121) == "2"; })) << z.openDialogs();
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), 0);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << z.openDialogs();
    // Closing asks about the record shown: No.
    PostMessageA(z.frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(poll([&] {
        for (HWND d : progtest::dialogsOf(z.pid()))
            if (GetDlgItem(d, IDNO)) press(d, IDNO);
        return !z.running();
    })) << z.openDialogs();
    EXPECT_EQ(0u, z.waitExit());
}
