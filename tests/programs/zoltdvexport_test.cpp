// Export and import of a database as a new user does them: the DataView of
// the order form's database holding `Ann "A", Jr.` and a two-line note;
// File > Export... runs the "Database Export" wizard (selected fields
// Customer and Notes, names line, '"' and comma) and writes out.csv; Import
// > Text Delimited... of out.csv into an empty database gives the same
// records. out.csv and the values the database holds go to dvexport-out in
// the build folder, where the host reads the file with Python's csv module
// (tests/readers/csvcheck.py).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <cstdio>
#include <string>
#include <vector>
#include "store/olb.h"
#include "tests/programs/zoltdbfiles.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltdb;
using namespace zoltpage;

namespace {
// Ids of the buttons that belong to the wizard's sheet, so they are pressed on the sheet window,
// while the other controls are looked up on the current page.
const int kNext = 0x3024, kFinish = 0x3025;
// Holds both the quote and the separator of the export, so the field has to be quoted and its
// inner quotes doubled: "Ann ""A"", Jr." in the file.
const char kCustomer[] = "Ann \"A\", Jr.";
const char kDvExportNotes[] = "first line\r\nsecond line";

// A file that cannot be opened gives "<missing>" and an empty one gives "", so a poll can tell the
// two apart.
std::string dvExportBytesOf(const std::string& path)
{
    // Sharing for writing lets the open succeed while zolt still has the file open for writing.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    std::string s(GetFileSize(h, nullptr), '\0');
    DWORD got = 0;
    if (!s.empty()) ReadFile(h, &s[0], static_cast<DWORD>(s.size()), &got, nullptr);
    CloseHandle(h);
    return s;
}

// Two hex digits per byte, "Bob" becoming 426f62, so quotes, commas and line breaks in a value
// cannot upset the lines of expected.txt. The unsigned char keeps bytes from 0x80 up at two
// digits.
std::string dvExportHexOf(const std::string& s)
{
    std::string out;
    char b[3];
    for (unsigned char c : s) {
        snprintf(b, sizeof b, "%02x", c);
        out += b;
    }
    return out;
}

// The record names of a database in slot order.
std::vector<std::string> recordNames(const std::string& db)
{
    std::vector<std::string> names;
    int code = 0;
    GmHandle hdr = olbReadHdrFile(nullptr, db.c_str(), &code);
    for (int32_t i = 0, n = olbHdrSlots(hdr); i < n; ++i) {
        char name[32] = "";
        // Slots without a name are skipped, so the size of the result counts named records, not
        // slots.
        if (olbGetEntryName(hdr, i, name) && name[0]) names.push_back(name);
    }
    gmFree(hdr);
    return names;
}

// The file-name box of a common file dialog.
HWND nameBox(HWND dlg)
{
    // The id may belong to the edit box itself or to a combo box holding it one or two levels
    // down; when no edit box is found there, the other id is tried. The result can be null while
    // the dialog is still being built, so callers poll.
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

HWND pageOf(HWND sheet) { return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

// The page showing the control, once the sheet has moved to it.
HWND waitPage(HWND sheet, int id)
{
    HWND page = nullptr;
    // The sheet is asked again on each try because the page window changes after Next. The id must
    // be one the page being left lacks, or the wait ends too early.
    poll([&] { return (page = pageOf(sheet)) != nullptr && GetDlgItem(page, id) != nullptr; });
    return page;
}

// A text not in the list gives -1, which clears the selection.
void pickListItem(HWND page, int id, const char* text)
{
    HWND list = GetDlgItem(page, id);
    const LRESULT at = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    // LB_SETCURSEL sends the parent no notice, so the page is told of the selection here as it
    // would be after a user's click.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void pickComboItem(HWND page, int id, const char* text)
{
    HWND combo = GetDlgItem(page, id);
    const LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
}

// Answers the first dialog that has the button; false when none showed.
bool answer(const Zolt& z, int button, const std::string& text = std::string())
{
    // The dialogs are listed afresh on each try. Passing the text keeps another dialog with the
    // same button id from being answered by mistake.
    return poll([&] {
        for (HWND d : progtest::dialogsOf(z.pid()))
            if (GetDlgItem(d, button) && (text.empty() || progtest::showsText(d, text))) {
                press(d, button);
                return true;
            }
        return false;
    });
}
}  // namespace

TEST(ZoltDvExport, WizardExportsCsvAndTheImportGivesTheSameRecords)
{
    Install in("dvexport");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    const std::string form = in.file("order.qz"), db = in.file("order.xdb"), csv = in.file("out.csv");
    ASSERT_TRUE(writeDatabase(form, db, {{"Customer", kCustomer}, {"Notes", kDvExportNotes}}, "First"));
    ASSERT_TRUE(appendRecord(form, db, {{"Customer", "Bob"}, {"Notes", "plain"}}, "Second"));
    // The note is read back before the export, so the import is later compared with the text as
    // the database stores it, not as it was typed.
    const std::string note1 = storedText(form, db, "First", "Notes");
    ASSERT_NE(std::string::npos, note1.find('\n')) << note1;
    {
        Zolt z(in.exe);
        ASSERT_TRUE(z.open(form)) << z.openDialogs();
        mouseAside(z);
        z.post(9210);
        HWND dv = progtest::waitTop(z.pid(), "kz_dataview");
        ASSERT_NE(nullptr, dv) << z.openDialogs();

        // File > Export...: the wizard.
        PostMessageA(dv, WM_COMMAND, 3006, 0);
        HWND wiz = z.waitDialog("Database Export");
        ASSERT_NE(nullptr, wiz) << z.openDialogs();
        HWND page = waitPage(wiz, 101);
        ASSERT_NE(nullptr, page);
        // BM_CLICK acts as a user's click and notifies the page, where BM_SETCHECK would only
        // change the mark.
        SendMessageA(GetDlgItem(page, 101), BM_CLICK, 0, 0);
        press(wiz, kNext);
        page = waitPage(wiz, 211);
        ASSERT_NE(nullptr, page) << z.openDialogs();
        // The order matters: the names line is expected to list Customer before Notes.
        pickListItem(page, 100, "Customer");
        pickListItem(page, 100, "Notes");
        press(wiz, kNext);
        page = waitPage(wiz, 122);
        ASSERT_NE(nullptr, page) << z.openDialogs();
        // Setting the mark gives a checked box whatever its state was before; a click could turn
        // it off.
        SendMessageA(GetDlgItem(page, 120), BM_SETCHECK, BST_CHECKED, 0);
        pickComboItem(page, 121, "\"");
        pickComboItem(page, 122, ",");
        press(wiz, kNext);
        page = waitPage(wiz, 101);
        // Control 101 was on the first page too, so the last page is also told by having 100 and
        // lacking 201.
        ASSERT_TRUE(page && GetDlgItem(page, 100) && !GetDlgItem(page, 201)) << z.openDialogs();
        SetWindowTextA(GetDlgItem(page, 100), csv.c_str());
        press(wiz, kFinish);
        // "2 records successfully exported." and Notepad declined.
        EXPECT_TRUE(answer(z, IDNO, "2 records successfully exported.\r\nOpen it with Windows Notepad now?"))
            << z.openDialogs();
        EXPECT_TRUE(poll([&] { return dvExportBytesOf(csv) != "<missing>"; }));
        PostMessageA(dv, WM_CLOSE, 0, 0);
        EXPECT_TRUE(poll([&] { return !IsWindow(dv); }));
        EXPECT_EQ(0u, z.close()) << z.openDialogs();
    }
    const std::string bytes = dvExportBytesOf(csv);
    // Only the start of the file is compared, up to the note's line break; the rest is tested by
    // the import.
    EXPECT_EQ(0u, bytes.find("\"Customer\",\"Notes\"\r\n\"Ann \"\"A\"\", Jr.\",\"first line")) << bytes;

    // Into an empty database through Import > Text Delimited....
    ASSERT_TRUE(DeleteFileA(db.c_str()));
    // The result is not asserted, so the file may be absent.
    DeleteFileA(in.file("order.DVE").c_str());
    // With a null name writeDatabase stops once the database is made and adds no record.
    ASSERT_TRUE(writeDatabase(form, db, {}, nullptr));
    ASSERT_TRUE(recordNames(db).empty());
    {
        Zolt z(in.exe);
        ASSERT_TRUE(z.open(form)) << z.openDialogs();
        mouseAside(z);
        z.post(9210);
        HWND dv = progtest::waitTop(z.pid(), "kz_dataview");
        ASSERT_NE(nullptr, dv) << z.openDialogs();
        PostMessageA(dv, WM_COMMAND, 3005, 0);
        HWND open = z.waitDialog("Import Data");
        ASSERT_NE(nullptr, open) << z.openDialogs();
        HWND box = nullptr;
        ASSERT_TRUE(poll([&] { return (box = nameBox(open)) != nullptr; })) << z.openDialogs();
        SetWindowTextA(box, csv.c_str());
        press(open, IDOK);
        HWND opt = z.waitDialog("Import Option");
        ASSERT_NE(nullptr, opt) << z.openDialogs();
        // The same names line, quote and separator as in the export: of the file's three rows, two
        // must become records.
        SendMessageA(GetDlgItem(opt, 100), BM_SETCHECK, BST_CHECKED, 0);
        SetWindowTextA(GetDlgItem(opt, 101), "\"");
        SetWindowTextA(GetDlgItem(opt, 102), ",");
        press(opt, IDOK);
        EXPECT_TRUE(answer(z, IDOK, "Dataview is now ready to update the database...")) << z.openDialogs();
        EXPECT_TRUE(poll([&] { return recordNames(db).size() == 2; })) << z.openDialogs();
        PostMessageA(dv, WM_CLOSE, 0, 0);
        EXPECT_TRUE(poll([&] { return !IsWindow(dv); }));
        EXPECT_EQ(0u, z.close()) << z.openDialogs();
    }
    // The export held just Customer and Notes, not the record names, so the records are found by
    // slot order.
    const std::vector<std::string> names = recordNames(db);
    ASSERT_EQ(2u, names.size());
    EXPECT_EQ(kCustomer, storedText(form, db, names[0].c_str(), "Customer"));
    EXPECT_EQ(note1, storedText(form, db, names[0].c_str(), "Notes"));
    EXPECT_EQ("Bob", storedText(form, db, names[1].c_str(), "Customer"));
    EXPECT_EQ("plain", storedText(form, db, names[1].c_str(), "Notes"));

    // For the host: the file and the values it must hold, row by row.
    const std::string out = progtest::builtFile("dvexport-out");
    // Fails harmlessly when the folder is left from an earlier run; the copy then overwrites
    // out.csv.
    CreateDirectoryA(out.c_str(), nullptr);
    EXPECT_TRUE(CopyFileA(csv.c_str(), (out + "\\out.csv").c_str(), FALSE));
    // One line per row with a space between the two fields; the last is 426f62 706c61696e.
    const std::string expected = dvExportHexOf("Customer") + " " + dvExportHexOf("Notes") + "\n" +
                                 dvExportHexOf(kCustomer) + " " + dvExportHexOf(note1) + "\n" + dvExportHexOf("Bob") +
                                 " " + dvExportHexOf("plain") + "\n";
    // Binary mode keeps each line end a single byte.
    FILE* f = fopen((out + "\\expected.txt").c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fwrite(expected.data(), 1, expected.size(), f);
    fclose(f);
}
