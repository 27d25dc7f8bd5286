// The "Print Labels" wizard driven page by page: page 1 offers only Next;
// "Select Configuration..." makes an empty "~lpconf.ldb" and offers nothing;
// the sheet from "~labspec.dat"; margins refused on Next when left + right
// reach the label width (edit 302 focused), accepted when top + bottom
// equal its height; the alignment word; a configuration saved on page 4
// (270 bytes, type 160) restores "Preview then print."; Cancel keeps the
// caller's parameters.
#include <gtest/gtest.h>
#include <commctrl.h>
#include <prsht.h>
#include <cstring>
#include <string>
#include "foundation/flfile.h"
#include "rtcommands/lpwizard.h"
#include "store/olb.h"
#include "tests/foundation/prnhome.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// These buttons belong to the wizard sheet, not to its pages, so enabled() looks them up on the
// sheet.
const int kBack = 0x3023, kNext = 0x3024, kFinish = 0x3025;
// One sheet is written with commas and the other with blanks, and both forms must be read. In
// S-10, 4 and 2 are the label's width and height in inches, and the last two numbers are 2 columns
// and 5 rows.
const char kListing[] =
    "[Sample Sheets]\r\n"
    "S-30::3,0.1875,0.5,2.625,1,2.75,1,3,10\r\n"
    "S-10::3 0.5 0.5 4 2 4.25 2 2 5\r\n";

// The current page changes with each Next, so it is asked for anew in every step and not kept from
// one to the next.
HWND page(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }
bool enabled(HWND sheet, int id) { return IsWindowEnabled(GetDlgItem(sheet, id)) != FALSE; }
std::string text(HWND w, int id)
{
    char t[128] = "";
    GetDlgItemTextA(w, id, t, sizeof t);
    return t;
}
// CB_SETCURSEL sends no notification to the parent, so CBN_SELCHANGE is sent by hand; without it
// the page would not learn of the choice. An item that is not found gives -1, which clears the
// selection.
void pick(HWND p, int id, const char* item)
{
    const LRESULT at = SendDlgItemMessageA(p, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(item));
    SendDlgItemMessageA(p, id, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SendMessageA(p, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(p, id)));
}

// Writes the sheet listing into the test's own home folder before each test. There is no
// configuration library at first; the wizard has to make it.
struct LpWizardTest : testing::Test {
    PrnHome home;
    void SetUp() override
    {
        const std::string listing = home.path("~labspec.dat");
        HANDLE f = CreateFileA(listing.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD done = 0;
        WriteFile(f, kListing, static_cast<DWORD>(strlen(kListing)), &done, nullptr);
        CloseHandle(f);
    }
    void TearDown() override
    {
        // Both files go after each test, so a configuration saved by one is not found by the next.
        // Deleting a file that was never made just fails, and the result is ignored.
        DeleteFileA(home.path("~labspec.dat").c_str());
        DeleteFileA(home.path("~lpconf.ldb").c_str());
    }
};
}  // namespace

// Each step acts on whatever page is showing. When Next is refused, the following step therefore
// meets the same page again, which is how the margin check is seen from both sides. Values from
// the controls are copied out during the steps, because the windows are gone once lpWizard
// returns.
TEST_F(LpWizardTest, FirstPageEmptyConfigurationsSheetMarginsAndFinish)
{
    MsgRecorder boxes;
    LabelPrintParams p;
    lpDefaults(&p);
    bool nextOnly = false;
    std::string caption, unit, width, font;
    HWND focusAfterRefusal = nullptr, marginEdit = nullptr;
    DialogDriver d({
        DlgStep()
            .run([&](HWND sheet) {
                char t[64] = "";
                GetWindowTextA(sheet, t, sizeof t);
                caption = t;
                nextOnly = enabled(sheet, kNext) && !enabled(sheet, kBack);
                SendMessageA(page(sheet), WM_COMMAND, MAKEWPARAM(102, BN_CLICKED), 0);
            })
            .press(kNext),
        DlgStep()
            .run([](HWND sheet) {
                // The group is picked before the sheet, so its change notice has been handled by
                // the time the sheet is looked up in list 111.
                pick(page(sheet), 110, "Sample Sheets");
                pick(page(sheet), 111, "S-10");
            })
            .press(kNext),
        // Left 2 + right 2 on a 4-inch label: refused, the page stays.
        DlgStep()
            .run([&](HWND sheet) {
                HWND pg = page(sheet);
                unit = text(pg, 150);
                width = text(pg, 114);
                font = text(pg, 214) + "|" + text(pg, 215);
                SetDlgItemTextA(pg, 302, "2");
                SetDlgItemTextA(pg, 304, "2");
            })
            .press(kNext),
        DlgStep()
            .run([&](HWND sheet) {
                // Focus has to be read while the sheet is still open. It is compared with edit 302
                // after the run.
                HWND pg = page(sheet);
                focusAfterRefusal = GetFocus();
                marginEdit = GetDlgItem(pg, 302);
                // Top + bottom equal to the 2-inch height pass.
                SetDlgItemTextA(pg, 302, "0.5");
                // The edits are not numbered in the order of the margins: 302 is left (0), 300 top
                // (1), 304 right (2) and 306 bottom (3). With 1440 units to the inch, 0.5 becomes
                // 720 and 0.25 becomes 360.
                SetDlgItemTextA(pg, 304, "0.25");
                SetDlgItemTextA(pg, 300, "1");
                SetDlgItemTextA(pg, 306, "1");
                pick(pg, 220, "Right");
                pick(pg, 221, "Top");
            })
            .press(kNext),
        DlgStep().run([](HWND sheet) { CheckRadioButton(page(sheet), 230, 231, 231); }).press(kFinish),
    });
    ASSERT_EQ(1, lpWizard(nullptr, &p));
    // The wizard showed no more dialogs or pages than the script had steps for.
    EXPECT_FALSE(d.overran());
    EXPECT_EQ("Print Labels", caption);
    EXPECT_TRUE(nextOnly);
    // No configuration file: made empty, nothing to choose.
    EXPECT_TRUE(flExists(home.path("~lpconf.ldb").c_str()));
    // Only the first two boxes are fixed, in this order: the empty library on page 1, then the
    // refused margins.
    ASSERT_GE(boxes.realBoxes(), 2u);
    EXPECT_EQ("Nothing to select", boxes.boxes()[0].text);
    EXPECT_EQ("Margin size larger than label size.", boxes.boxes()[1].text);
    EXPECT_EQ(marginEdit, focusAfterRefusal);
    EXPECT_EQ("inches", unit);
    EXPECT_EQ("  4.00", width);
    EXPECT_EQ("Font: Arial|Font Size: 10", font);
    // CheckRadioButton sends no click, so the mode must have been read from the button itself when
    // the wizard finished.
    EXPECT_EQ(kLpModePreview, p.mode);
    EXPECT_EQ(kLpAlignRight | kLpAlignTop, p.align);
    EXPECT_EQ(720, p.margins[0]);
    EXPECT_EQ(1440, p.margins[1]);
    EXPECT_EQ(360, p.margins[2]);
    EXPECT_EQ(1440, p.margins[3]);
    EXPECT_EQ(2, p.page.columns);
    EXPECT_EQ(5, p.page.rows);
    EXPECT_EQ(5760, p.page.labelWidth);
    EXPECT_EQ(2880, p.page.labelHeight);
}

TEST_F(LpWizardTest, ASavedPreviewConfigurationComesBack)
{
    MsgRecorder boxes;
    LabelPrintParams p;
    lpDefaults(&p);
    // Saved from page 4 with "Preview then print." chosen.
    DialogDriver save({
        dlgPress(kNext),
        DlgStep()
            .run([](HWND sheet) {
                pick(page(sheet), 110, "Sample Sheets");
                pick(page(sheet), 111, "S-30");
            })
            .press(kNext),
        dlgPress(kNext),
        DlgStep()
            .run([](HWND sheet) {
                CheckRadioButton(page(sheet), 230, 231, 231);
                // Posted, not sent: the click opens the name dialog, and a sent message would not
                // return until that dialog closed, while the next step is the one that has to
                // answer it.
                PostMessageA(page(sheet), WM_COMMAND, MAKEWPARAM(800, BN_CLICKED), 0);
            })
            .press(0),
        dlgSetPress(105, "Mailing", IDOK),
        DlgStep().press(IDCANCEL),
    });
    EXPECT_EQ(0, lpWizard(nullptr, &p));
    EXPECT_EQ(kLpModePrint, p.mode);   // Cancel: the caller's parameters stay
    // The wizard was cancelled, yet the configuration saved before that must be in the library:
    // saving does not wait for Finish.
    GmHandle lib = lpConfLib(nullptr);
    ASSERT_NE(lib, nullptr);
    int code = 0;
    GmHandle rec = olbReadObjByName(nullptr, home.path("~lpconf.ldb").c_str(), "FORMDB", "Mailing");
    (void)code;
    ASSERT_NE(rec, nullptr);
    EXPECT_GE(gmSize(rec), 270u);
    {
        GmLock<uint8_t> b(rec);
        int32_t length;
        int16_t type;
        // The length fills the first four bytes and the type the next two. They are copied out
        // because the block is only bytes here.
        memcpy(&length, b.get(), 4);
        memcpy(&type, b.get() + 4, 2);
        EXPECT_EQ(270, length);
        EXPECT_EQ(160, type);
    }
    gmFree(rec);
    olbFreeLib(lib);
    // Chosen on page 1 of a new run: page 4 shows "Preview then print.".
    std::string shown;
    bool previewChecked = false;
    DialogDriver pickRun({
        DlgStep().run([](HWND sheet) { PostMessageA(page(sheet), WM_COMMAND, MAKEWPARAM(102, BN_CLICKED), 0); }).press(0),
        DlgStep().select(100, 0).press(IDOK),
        DlgStep().run([&](HWND sheet) { shown = text(page(sheet), 103); }).press(kNext),
        dlgPress(kNext),
        dlgPress(kNext),
        DlgStep().run([&](HWND sheet) { previewChecked = IsDlgButtonChecked(page(sheet), 231) == BST_CHECKED; }).press(kFinish),
    });
    // Fresh defaults, and no sheet is picked in this run, so the preview mode and the 3 x 10 sheet
    // can only have come from the saved record.
    LabelPrintParams q;
    lpDefaults(&q);
    ASSERT_EQ(1, lpWizard(nullptr, &q));
    EXPECT_EQ("Configuration: Mailing", shown);
    EXPECT_TRUE(previewChecked);
    EXPECT_EQ(kLpModePreview, q.mode);
    EXPECT_EQ(3, q.page.columns);
    EXPECT_EQ(10, q.page.rows);
}
