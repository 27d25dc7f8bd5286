// The design program's preferences: the highlight colour entries, the font
// list flags, the typed auto-save interval, what a change asks for after OK,
// and the Environment sheet driven as a user would (pages not visited keep
// their values, refused intervals, a typed 90, Blue, Cancel), and over an
// open document whose page view counts its paints (the same custom colour
// again, another one, the scroll style).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <cstring>
#include <functional>
#include <string>
#include "designer/autosave.h"
#include "designer/pref.h"
#include "designer/prefsheet.h"
#include "editing/edlinedraw.h"
#include "foundation/mwrec.h"
#include "model/envsetup.h"
#include "workspace/clr.h"
#include "workspace/docframe.h"
#include "workspace/wsscroll.h"
#include "tests/designer/dview_util.h"
#include "tests/designer/setupdir.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Tests the preferences in layers: first the plain functions over tables, then loading and storing
// a PrefCopy, then the whole property sheet, and last the sheet over a frame with an open
// document. A sheet test sets the stored values, runs prefEnvironment with scripted steps, and
// reads the stored values back. The steps run while the sheet is open, so what they see is kept in
// captured variables for later checks. PrefSheet renews the set-up state for each test, and
// PrefOverDoc adds the document and counts the paints of its view.
HWND envPage(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }
// The null page handle makes the index decide. The current page is another window afterwards, so a
// handle taken from envPage before the switch must be fetched again.
void goSheetPage(HWND sheet, int index) { PropSheet_SetCurSel(sheet, nullptr, index); }
// Tells the page that the button was clicked without touching its tick, which suits push buttons
// and boxes whose state has been set already.
void click(HWND page, int id)
{
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}
// CheckDlgButton sends no notification, so the click has to follow for the page to notice. The
// flag sheetStep is the tick wanted.
void setTick(HWND page, int id, bool sheetStep)
{
    CheckDlgButton(page, id, sheetStep ? BST_CHECKED : BST_UNCHECKED);
    click(page, id);
}
// BM_CLICK acts like the mouse: the button changes its own state and notifies the page, so no
// separate click call is needed.
void radio(HWND page, int id)
{
    HWND button = GetDlgItem(page, id);
    SendMessageA(button, BM_CLICK, 0, 0);
}
std::string envItemText(HWND page, int id)
{
    char text[256] = "";
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}
// fn gets the sheet while it is still open; the button is pressed after fn returns.
DlgStep sheetStep(std::function<void(HWND sheet)> fn, int button = IDOK) { return DlgStep().run(fn).press(button); }

// Starts from zero bytes, so that a comparison sees just the fields a test sets on purpose.
PrefCopy blank()
{
    PrefCopy c;
    memset(&c, 0, sizeof c);
    return c;
}

// Starts each test from a freshly loaded set-up, a new auto-save log and the line values 3, 6, 5
// and off, which are also what the sheet's Reset button restores. The line values belong to the
// whole program, so TearDown puts them back.
struct PrefSheet : SetupDirTest {
    PrefSheet() : SetupDirTest("prefenv") {}
    void SetUp() override
    {
        SetupDirTest::SetUp();
        ASSERT_TRUE(envLoadSetup(file("none").c_str()));
        // The interval lives in the auto-save log's head, as after start-up.
        asSetLog(asNewLog(20));
        edSetLineDrawPrefs(3, 6, 5, false);
    }
    void TearDown() override
    {
        asFreeLog();
        edSetLineDrawPrefs(3, 6, 5, false);
        SetupDirTest::TearDown();
    }
};
}  // namespace

TEST(PrefWords, HighlightEntriesAndTheirColours)
{
    struct Case {
        COLORREF colour;
        int entry;
    } cases[] = {
        {RGB(0, 255, 0), 2},     {RGB(255, 0, 0), 3},   {RGB(255, 0, 255), 4}, {RGB(0, 255, 255), 5},
        {RGB(0, 0, 255), 6},     {RGB(255, 255, 0), 7}, {RGB(127, 127, 127), 1}, {RGB(192, 192, 192), 1},
        {RGB(1, 2, 3), 1},       {RGB(0, 0, 0), 1},
    };
    // A colour outside the list is not matched to its nearest neighbour but falls to entry 1.
    // RGB(192, 192, 192) therefore comes back from entry 1 as RGB(127, 127, 127).
    for (const Case& c : cases) EXPECT_EQ(prefHiliteEntry(c.colour), c.entry) << std::hex << c.colour;
    // Element 0 is a filler so that the entry number can be the index; the loop starts at 1.
    // Entries 0 and 8 lie outside the list and give the colour of entry 1.
    const COLORREF back[8] = {RGB(127, 127, 127), RGB(127, 127, 127), RGB(0, 255, 0),   RGB(255, 0, 0),
                              RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(0, 0, 255),   RGB(255, 255, 0)};
    for (int e = 1; e <= 7; ++e) EXPECT_EQ(prefHiliteColor(e), back[e]) << e;
    EXPECT_EQ(prefHiliteColor(0), RGB(127, 127, 127));
    EXPECT_EQ(prefHiliteColor(8), RGB(127, 127, 127));
}

TEST(PrefWords, FontListFlagsOfTheThreeBoxes)
{
    struct Case {
        // Bit 0x1 hides screen fonts, 0x2 hides printer fonts and 0x8 stands for TrueType only.
        // These three are worked out anew from the boxes: 0x00F0 with just TrueType ticked gives
        // 0xF0 + 0x2 + 0x8 = 0xFA, and 0x000B with the other two ticked gives 0.
        int16_t old;
        bool printer, screen, trueType;
        int16_t expected;
    } cases[] = {
        {0x0000, true, true, false, 0x0000},
        {0x0000, false, false, false, 0x0002},   // both unticked: only printer fonts hidden
        {0x0000, false, true, false, 0x0002},
        {0x0000, true, false, false, 0x0001},
        {0x0000, true, true, true, 0x0008},
        {0x00F0, false, false, true, 0x00FA},    // other bits stay
        {0x000B, true, true, false, 0x0000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(prefFontFlags(c.old, c.printer, c.screen, c.trueType), c.expected) << c.old << c.printer << c.screen;
}

TEST(PrefWords, TypedIntervals)
{
    struct Case {
        const char* text;
        // 0 accepts, 1 means not an integer and 2 means below 5. The whole text must be a number,
        // so "12x" gives 1, while "-7" is a number and gives 2.
        int result;
        // Large values are cut to 1440 instead of refused. The cut must come before the value is
        // narrowed, since 99999 does not fit in 16 bits.
        int16_t minutes;   // when accepted
    } cases[] = {
        {"4", 2, 0},     {"abc", 1, 0},   {"", 1, 0},      {"5", 0, 5},        {"60", 0, 60},
        {"90", 0, 90},   {" 20 ", 0, 20}, {"1440", 0, 1440}, {"1441", 0, 1440}, {"99999", 0, 1440},
        {"-7", 2, 0},    {"12x", 1, 0},
    };
    for (const Case& c : cases) {
        // Starts at a value that no accepted text gives, so a call that forgets to store the
        // minutes is noticed.
        int16_t m = -1;
        EXPECT_EQ(prefCheckInterval(c.text, &m), c.result) << c.text;
        if (c.result == 0) EXPECT_EQ(m, c.minutes) << c.text;
    }
}

TEST(PrefWords, WhatAChangeAsksFor)
{
    PrefCopy base = blank();
    // Style -1 is the custom colour, so in the cases below a new wsCustom changes what is seen on
    // the screen.
    base.wsBkStyle = -1;
    base.wsCustom = RGB(10, 20, 30);
    base.hiliteColor = RGB(0, 255, 0);
    struct Case {
        const char* what;
        std::function<void(PrefCopy&)> change;
        // Tells prefCompare whether a document is open. Blue asks for a new brush either way but
        // for a redraw only with a document, and a scroll change counts only with one. Smooth text
        // and the highlight colour ask for a redraw even without.
        bool doc;
        bool smooth, brush, hilite, scroll, redraw, colorUi;
    } cases[] = {
        {"nothing", [](PrefCopy&) {}, true, false, false, false, false, false, false},
        {"same custom colour and style", [](PrefCopy& c) { c.wsCustom = RGB(10, 20, 30); }, true, false, false, false,
         false, false, false},
        {"other custom colour", [](PrefCopy& c) { c.wsCustom = RGB(1, 1, 1); }, true, false, true, false, false, true,
         false},
        {"blue with a document", [](PrefCopy& c) { c.wsBkStyle = 3; }, true, false, true, false, false, true, false},
        {"blue without a document", [](PrefCopy& c) { c.wsBkStyle = 3; }, false, false, true, false, false, false,
         false},
        {"only the scroll style, no document", [](PrefCopy& c) { c.scrollStyle = 2; }, false, false, false, false,
         false, false, false},
        {"only the scroll style, a document", [](PrefCopy& c) { c.scrollStyle = 2; }, true, false, false, false, true,
         false, false},
        {"smooth text", [](PrefCopy& c) { c.prefBits |= 0x2; }, false, true, false, false, false, true, false},
        {"highlight colour", [](PrefCopy& c) { c.hiliteColor = RGB(255, 0, 0); }, false, false, false, true, false,
         true, false},
        {"old colour interface", [](PrefCopy& c) { c.prefBits |= 0x1; }, true, false, false, false, false, false,
         true},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so that the changes do not add up. Values are compared, so
        // writing the same custom colour again asks for nothing.
        PrefCopy now = base;
        c.change(now);
        const PrefChanges ch = prefCompare(base, now, c.doc);
        EXPECT_EQ(ch.smoothText, c.smooth) << c.what;
        EXPECT_EQ(ch.brush, c.brush) << c.what;
        EXPECT_EQ(ch.hilite, c.hilite) << c.what;
        EXPECT_EQ(ch.scroll, c.scroll) << c.what;
        EXPECT_EQ(ch.redraw, c.redraw) << c.what;
        EXPECT_EQ(ch.colorUi, c.colorUi) << c.what;
    }
}

TEST_F(PrefSheet, LoadAndStoreRoundTheSetUpRecords)
{
    // With the flags at zero, welcome and moveCrossHair still load as 1 below: these two are kept
    // as bits that are set when the setting is off.
    envSetFlags(0);
    envSetContinuousCreate(1);
    envSetCreateCrossHair(1);
    envSetMasterAuthorOn(1);
    envSetMasterAuthor("Ada Lovelace");
    envSetFieldHilite(0x400);
    envSetWsBkStyle(2);
    asSetInterval(33);
    edSetLineDrawPrefs(7, 9, 11, true);
    PrefCopy c;
    prefLoad(nullptr, &c);
    EXPECT_EQ(c.continuousCreate, 1);
    EXPECT_EQ(c.moveCrossHair, 1);
    EXPECT_EQ(c.createCrossHair, 1);
    EXPECT_EQ(c.masterAuthorOn, 1);
    EXPECT_EQ(c.welcome, 1);
    EXPECT_EQ(c.fieldHilite, 0x400);
    EXPECT_EQ(c.wsBkStyle, 2);
    EXPECT_EQ(c.autoSaveMinutes, 33);
    EXPECT_EQ(c.lineMinSpacing, 7);
    EXPECT_EQ(c.lineCurveRes, 9);
    EXPECT_EQ(c.lineCloseSpacing, 11);
    EXPECT_EQ(c.lineAdvanced, 1);
    EXPECT_STREQ(c.pageFace, "Arial");
    EXPECT_EQ(c.pageSize, 12);
    EXPECT_STREQ(c.presFace, "Arial");
    EXPECT_EQ(c.presSize, 24);
    EXPECT_EQ(c.origin, 1);
    EXPECT_EQ(c.pageBits, 0x2);
    c.moveCrossHair = 0;
    c.welcome = 0;
    c.wsBkStyle = 3;
    c.autoSaveMinutes = 90;
    c.origin = 2;
    c.pageBits = 0x1;
    c.presSize = 30;
    strcpy(c.presFace, "Courier New");
    prefStore(nullptr, &c);
    // Storing does not release what prefLoad put into the copy, so prefFree is needed after either
    // use.
    prefFree(&c);
    // The settings switched on above and the two switched off, moveCrossHair and welcome, together
    // give these six bits.
    EXPECT_EQ(envGetFlags(), 0x1 | 0x10 | 0x40 | 0x200 | 0x400 | 0x800);
    EXPECT_EQ(envGetWsBkStyle(), 3);
    EXPECT_EQ(asGetInterval(), 90);
    // A second, separate copy shows that the values come from the set-up records and not from the
    // first copy.
    PrefCopy again;
    prefLoad(nullptr, &again);
    EXPECT_EQ(again.origin, 2);
    EXPECT_EQ(again.pageBits, 0x1);
    EXPECT_STREQ(again.presFace, "Courier New");
    EXPECT_EQ(again.presSize, 30);
    prefFree(&again);
}

TEST_F(PrefSheet, OkWithoutVisitingMasterAuthorKeepsIt)
{
    envSetMasterAuthorOn(1);
    envSetMasterAuthor("Kept Author");
    MsgRecorder boxes;
    // The step looks at the first page and presses OK. The author's page is not opened, so its
    // value must survive without its controls being read.
    DialogDriver d({sheetStep([](HWND sheet) { EXPECT_TRUE(IsDlgButtonChecked(envPage(sheet), kPrefWelcome)); })});
    EXPECT_TRUE(prefEnvironment(nullptr));
    EXPECT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(d.seen(0).before.caption, "Environment");
    EXPECT_EQ(envGetMasterAuthorOn(), 1);
    GmHandle text = envGetMasterAuthor();
    ASSERT_NE(text, nullptr);
    {
        // The inner block ends the lock before gmFree releases the text, which belongs to the
        // caller.
        GmLock<char> p(text);
        EXPECT_STREQ(p.get(), "Kept Author");
    }
    gmFree(text);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(PrefSheet, IntervalRefusalsThenATypedNinety)
{
    MsgRecorder boxes;
    std::string focused[2];
    // A refused OK leaves the sheet open, so the three steps work on one sheet: 4 is too small,
    // abc is no integer, and 90 is taken although the spin stops at 60.
    DialogDriver d({
        sheetStep([](HWND sheet) {
            goSheetPage(sheet, kPrefPageAutoSave);
            SetDlgItemTextA(envPage(sheet), kPrefInterval, "4");
        }),
        sheetStep([&](HWND sheet) {
            // The focus is read at the start of the next step, after the refusal of the last OK
            // has put it back in the edit box.
            char cls[32] = "";
            GetClassNameA(GetFocus(), cls, sizeof cls);
            focused[0] = std::to_string(GetDlgCtrlID(GetFocus())) + cls;
            SetDlgItemTextA(envPage(sheet), kPrefInterval, "abc");
        }),
        sheetStep([&](HWND sheet) {
            focused[1] = std::to_string(GetDlgCtrlID(GetFocus()));
            // A refused text stays in the box for the user to correct.
            EXPECT_EQ(envItemText(envPage(sheet), kPrefInterval), "abc");
            SetDlgItemTextA(envPage(sheet), kPrefInterval, "90");
        }),
    });
    EXPECT_TRUE(prefEnvironment(nullptr));
    EXPECT_EQ(d.stepsRun(), 3u);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "The time interval must be at least 5");
    EXPECT_EQ(boxes.boxes()[1].text, "The field must be an integer");
    EXPECT_EQ(focused[0], "100Edit");
    EXPECT_EQ(focused[1], "100");
    EXPECT_EQ(asGetInterval(), 90);
}

TEST_F(PrefSheet, TheSpinStepsFromFiveToSixtyAndFocusesTheEdit)
{
    // One below the spin's upper end, so the first step up reaches 60 and the second has to stop
    // there.
    asSetInterval(59);
    std::string shown[3];
    DialogDriver d({sheetStep([&](HWND sheet) {
        goSheetPage(sheet, kPrefPageAutoSave);
        HWND page = envPage(sheet);
        NMUPDOWN nm = {};
        nm.hdr.hwndFrom = GetDlgItem(page, kPrefInterval + 1);
        nm.hdr.idFrom = kPrefInterval + 1;
        // The message is what an up-down control sends its parent before it moves; sending it by
        // hand tests the page's handler without the mouse. The sign of iDelta gives the direction.
        nm.hdr.code = UDN_DELTAPOS;
        nm.iDelta = 1;
        for (int i = 0; i < 2; ++i) {
            SendMessageA(page, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
            shown[i] = envItemText(page, kPrefInterval);
        }
        // The next step must start from the text in the box, not from a number kept since the last
        // one: 6 goes down to 5, and the second step stays at 5.
        SetDlgItemTextA(page, kPrefInterval, "6");
        nm.iDelta = -1;
        SendMessageA(page, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
        SendMessageA(page, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
        shown[2] = envItemText(page, kPrefInterval);
        EXPECT_EQ(GetFocus(), GetDlgItem(page, kPrefInterval));
    })});
    EXPECT_TRUE(prefEnvironment(nullptr));
    EXPECT_EQ(shown[0], "60");
    EXPECT_EQ(shown[1], "60");
    EXPECT_EQ(shown[2], "5");
    EXPECT_EQ(asGetInterval(), 5);
}

TEST_F(PrefSheet, LineDrawRefusesNonIntegersAndResets)
{
    MsgRecorder boxes;
    bool reset = false;
    DialogDriver d({
        sheetStep([](HWND sheet) {
            goSheetPage(sheet, kPrefPageLine);
            SetDlgItemTextA(envPage(sheet), kPrefLineCurve, "x");
        }),
        sheetStep([&](HWND sheet) {
            HWND page = envPage(sheet);
            // The refusal comes back to the field at fault, here the curve box.
            EXPECT_EQ(GetFocus(), GetDlgItem(page, kPrefLineCurve));
            setTick(page, kPrefLineAdvanced, true);
            SetDlgItemTextA(page, kPrefLineMin, "40");
            click(page, kPrefLineReset);
            // Reset must bring back the three numbers and the tick together, and also replace the
            // x that was refused.
            reset = envItemText(page, kPrefLineMin) == "3" && envItemText(page, kPrefLineCurve) == "6" &&
                    envItemText(page, kPrefLineClose) == "5" && !IsDlgButtonChecked(page, kPrefLineAdvanced);
            // Changed after the reset, so the stored result 3, 6, 9 shows the reset values and a
            // later edit saved side by side.
            SetDlgItemTextA(page, kPrefLineClose, "9");
        }),
    });
    EXPECT_TRUE(prefEnvironment(nullptr));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "The field must be an integer");
    EXPECT_TRUE(reset);
    int a = 0, b = 0, c = 0;
    // Starts as true, so the check for false proves that the call has written it.
    bool adv = true;
    edGetLineDrawPrefs(&a, &b, &c, &adv);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 6);
    EXPECT_EQ(c, 9);
    EXPECT_FALSE(adv);
}

TEST_F(PrefSheet, BothFontBoxesUntickedStoreOnlyPrinterFontsHidden)
{
    envSetFontFlags(0);
    DialogDriver d({sheetStep([](HWND sheet) {
        goSheetPage(sheet, kPrefPageFont);
        HWND page = envPage(sheet);
        EXPECT_EQ(envItemText(page, kPrefPageFace), "Arial");
        EXPECT_EQ(envItemText(page, kPrefPageSize), "12");
        EXPECT_EQ(envItemText(page, kPrefPresSize), "24");
        EXPECT_GT(SendDlgItemMessageA(page, kPrefPageFace, CB_GETCOUNT, 0, 0), 0);
        setTick(page, kPrefPrinterFonts, false);
        setTick(page, kPrefScreenFonts, false);
        SetDlgItemTextA(page, kPrefPresSize, "36");
    })});
    EXPECT_TRUE(prefEnvironment(nullptr));
    // Both boxes were unticked, yet bit 0x1 stays clear, so the list is not left without fonts of
    // either kind.
    EXPECT_EQ(envGetFontFlags(), 0x2);
    unsigned char rec[kEnvFontRecSize];
    envGetPresFont(rec);
    int32_t points = 0;
    // The record is plain bytes that begin with the size in points; memcpy reads the number
    // without relying on alignment.
    memcpy(&points, rec, 4);
    EXPECT_EQ(points, 36);
    envSetFontFlags(0);
}

TEST_F(PrefSheet, BlueIsStoredAndShownInTheSample)
{
    envSetWsBkStyle(0);
    COLORREF sample = 0;
    DialogDriver d({sheetStep([&](HWND sheet) {
        goSheetPage(sheet, kPrefPageColor);
        HWND page = envPage(sheet);
        EXPECT_TRUE(IsDlgButtonChecked(page, kPrefBkWhite));
        radio(page, kPrefBkBlue);
        HWND s = GetDlgItem(page, kPrefBkSample);
        // Paints the sample at once. Otherwise GetPixel could read the colour from before the
        // radio button was clicked.
        UpdateWindow(s);
        RECT r;
        GetClientRect(s, &r);
        HDC dc = GetDC(s);
        sample = GetPixel(dc, r.right / 2, r.bottom / 2);
        ReleaseDC(s, dc);
        EXPECT_EQ(SendDlgItemMessageA(page, kPrefHiliteCombo, CB_GETCOUNT, 0, 0), 7);
    })});
    EXPECT_TRUE(prefEnvironment(nullptr));
    EXPECT_EQ(sample, RGB(0, 0, 255));
    EXPECT_EQ(envGetWsBkStyle(), 3);
    EXPECT_EQ(envGetWsBkColor(), RGB(0, 0, 255));
    envSetWsBkStyle(0);
    // The brush is made from the stored style, so resetting the style alone would leave a blue
    // brush for later tests.
    envMakeWsBkBrush();
}

TEST_F(PrefSheet, HighlightComboAndFieldRadios)
{
    envSetHiliteColor(RGB(255, 0, 255));
    envSetFieldHilite(0x402);
    DialogDriver d({sheetStep([](HWND sheet) {
        goSheetPage(sheet, kPrefPageHighlight);
        HWND page = envPage(sheet);
        EXPECT_TRUE(IsDlgButtonChecked(page, kPrefFieldNames));
        radio(page, kPrefFieldBorders);
        goSheetPage(sheet, kPrefPageColor);
        // The switch to the colour page has made the old handle the wrong window, so it is fetched
        // again.
        page = envPage(sheet);
        // The combo counts from 0 and the entries from 1: magenta is entry 4 and shows as index 3,
        // and index 6 chosen below is entry 7, yellow.
        EXPECT_EQ(SendDlgItemMessageA(page, kPrefHiliteCombo, CB_GETCURSEL, 0, 0), 3);
        SendDlgItemMessageA(page, kPrefHiliteCombo, CB_SETCURSEL, 6, 0);
    })});
    EXPECT_TRUE(prefEnvironment(nullptr));
    EXPECT_EQ(envGetHiliteColor(), RGB(255, 255, 0));
    EXPECT_EQ(envGetFieldHilite(), 0x400);
    envSetFieldHilite(0);
}

TEST_F(PrefSheet, CancelChangesNothing)
{
    envSetFlags(0x1);
    envSetWsBkStyle(1);
    asSetInterval(25);
    DialogDriver d({sheetStep(
        [](HWND sheet) {
            HWND page = envPage(sheet);
            // Changes are made on three pages, so that Cancel is tried on the flags, the colour
            // and the interval together.
            setTick(page, kPrefContinuous, false);
            setTick(page, kPrefWelcome, false);
            goSheetPage(sheet, kPrefPageColor);
            radio(envPage(sheet), kPrefBkBlue);
            goSheetPage(sheet, kPrefPageAutoSave);
            SetDlgItemTextA(envPage(sheet), kPrefInterval, "45");
        },
        IDCANCEL)});
    EXPECT_FALSE(prefEnvironment(nullptr));
    EXPECT_EQ(envGetFlags(), 0x1);
    EXPECT_EQ(envGetWsBkStyle(), 1);
    EXPECT_EQ(asGetInterval(), 25);
    envSetWsBkStyle(0);
}

namespace {
// A window procedure has no object to keep data in, so the count and the replaced procedure are
// globals.
int g_paints = 0;
WNDPROC g_envViewProc = nullptr;
// Counts WM_PAINT and then passes it on. The view's own procedure must still see it, because an
// area that is not validated makes Windows send the message again.
LRESULT CALLBACK countingView(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_PAINT) ++g_paints;
    return CallWindowProcA(g_envViewProc, w, m, wp, lp);
}
LRESULT CALLBACK prefFrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

COLORREF g_chosenColour = 0;
int g_chooserRuns = 0;
// Takes the place of the colour dialog: it answers at once with g_chosenColour, as if OK had been
// pressed, and counts its runs.
BOOL choose(CHOOSECOLORA* cc)
{
    ++g_chooserRuns;
    cc->rgbResult = g_chosenColour;
    return TRUE;
}

// The sheet over a frame whose MDI client shows one document: the frame is
// the program's, its page view the active one and counting its paints.
struct PrefOverDoc : PrefSheet {
    HWND frame = nullptr, client = nullptr, doc = nullptr, view = nullptr, previous = nullptr;
    std::string form;
    void SetUp() override
    {
        PrefSheet::SetUp();
        appSetRuntime(0);
        ensureClasses();
        HINSTANCE inst = GetModuleHandleA(nullptr);
        WNDCLASSA have = {};
        // Registering a class name a second time fails, so the ruler classes are registered only
        // if an earlier test has not done it.
        if (!GetClassInfoA(inst, "qz_ruler", &have)) rulRegisterClasses(inst);
        btnRegisterClasses(inst);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = prefFrameProc;
        // The frame record is kept in the window's extra bytes, so the class must reserve them
        // before mwCreateFrameInfo is called.
        wc.cbWndExtra = kMwExtraBytes;
        wc.hInstance = inst;
        wc.lpszClassName = "PrefTestFrame";
        RegisterClassA(&wc);
        frame = CreateWindowA("PrefTestFrame", "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640, 480, nullptr,
                              nullptr, inst, nullptr);
        ASSERT_NE(frame, nullptr);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 frame, nullptr, inst, &ccs);
        ASSERT_TRUE(mwCreateFrameInfo(frame));
        mwSetMDIClient(frame, client);
        // Taken before the test's frame replaces it, so that TearDown can put it back.
        previous = mwGetFrame();
        mwSetFrame(frame);
        ShowWindow(frame, SW_SHOW);
        form = file("pref.qz");
        GmHandle f = formWith(1);
        // The document is opened by path, so the form has to be a file first; the copy in memory
        // can then be freed.
        ASSERT_TRUE(qzfSaveForm(nullptr, form.c_str(), f, false, false));
        frmFree(f);
        doc = docOpenPath(frame, form.c_str());
        ASSERT_NE(doc, nullptr);
        view = docGetView(doc);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(mwGetActiveWs(), view);
        // Handles the messages left from opening the windows before a test starts to count.
        pump();
        g_chooserRuns = 0;
    }
    void TearDown() override
    {
        clrSetChooseRunner(nullptr);
        // Puts the view's own procedure back while the window still exists, and only if the
        // counting one is in place.
        if (view && IsWindow(view) && GetWindowLongA(view, GWL_WNDPROC) == reinterpret_cast<LONG>(countingView))
            SetWindowLongA(view, GWL_WNDPROC, reinterpret_cast<LONG>(g_envViewProc));
        mwSetFrame(previous);
        if (frame) {
            mwFreeFrameInfo(frame);
            DestroyWindow(frame);
        }
        pump();
        DeleteFileA(form.c_str());
        envSetWsBkStyle(0);
        envSetScrollStyle(0);
        envMakeWsBkBrush();
        PrefSheet::TearDown();
    }
    // Moves the sheet off the frame, lets the view repaint what the sheet
    // covered and starts counting.
    void countFrom(HWND sheet)
    {
        // Replacing the procedure twice would store countingView as its own predecessor, and it
        // would then call itself without end.
        if (GetWindowLongA(view, GWL_WNDPROC) != reinterpret_cast<LONG>(countingView))
            g_envViewProc =
                reinterpret_cast<WNDPROC>(SetWindowLongA(view, GWL_WNDPROC, reinterpret_cast<LONG>(countingView)));
        // 660 lies to the right of the frame, which is 640 wide. A sheet closing on top of the
        // view would cause paints that have nothing to do with the preferences.
        SetWindowPos(sheet, nullptr, 660, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        UpdateWindow(frame);
        UpdateWindow(view);
        // Set to zero last, after both updates have delivered the paints that were still waiting.
        g_paints = 0;
    }
    // The paints of the view after OK, once the messages are handled.
    int paintsAfter()
    {
        pump();
        // UpdateWindow sends WM_PAINT only if part of the view is invalid, so a view that nobody
        // asked to redraw adds nothing to the count.
        UpdateWindow(view);
        pump();
        return g_paints;
    }
};
}  // namespace

TEST_F(PrefOverDoc, CustomColourChosenAgainRedrawsNothingAnotherRedrawsTheView)
{
    clrSetChooseRunner(choose);
    struct Case {
        const char* what;
        // In the third case the colour stays the same but the style goes from 0 to -1, so the
        // background changes from white and the view must redraw.
        int16_t style;      // before
        COLORREF custom;    // before
        COLORREF chosen;
        bool redraw;
    } cases[] = {
        {"the same custom colour", -1, RGB(10, 20, 30), RGB(10, 20, 30), false},
        {"another custom colour", -1, RGB(10, 20, 30), RGB(200, 100, 50), true},
        {"a custom colour after white", 0, RGB(10, 20, 30), RGB(10, 20, 30), true},
    };
    for (const Case& c : cases) {
        envSetWsBkStyle(c.style);
        envSetWsBkCustom(c.custom);
        envMakeWsBkBrush();
        g_chosenColour = c.chosen;
        g_chooserRuns = 0;
        DialogDriver d({sheetStep([&](HWND sheet) {
            countFrom(sheet);
            goSheetPage(sheet, kPrefPageColor);
            click(envPage(sheet), kPrefBkChoose);
            EXPECT_TRUE(IsDlgButtonChecked(envPage(sheet), kPrefBkCustom)) << c.what;
        })});
        EXPECT_TRUE(prefEnvironment(frame)) << c.what;
        EXPECT_EQ(g_chooserRuns, 1) << c.what;
        EXPECT_EQ(envGetWsBkStyle(), -1) << c.what;
        EXPECT_EQ(envGetWsBkCustom(), c.chosen) << c.what;
        const int paints = paintsAfter();
        // Tests for some paints or none, not for a number, since Windows may join several invalid
        // areas into one paint.
        EXPECT_EQ(paints > 0, c.redraw) << c.what << ": " << paints << " paints";
    }
}

TEST_F(PrefOverDoc, NothingChangedRedrawsNothingAndBlueRedrawsTheView)
{
    envSetWsBkStyle(0);
    envMakeWsBkBrush();
    DialogDriver nothing({sheetStep([&](HWND sheet) {
        // Called before the page switch, so that paints caused by merely looking at the colour
        // page would be counted too.
        countFrom(sheet);
        goSheetPage(sheet, kPrefPageColor);
    })});
    EXPECT_TRUE(prefEnvironment(frame));
    EXPECT_EQ(paintsAfter(), 0);
    DialogDriver blue({sheetStep([&](HWND sheet) {
        countFrom(sheet);
        goSheetPage(sheet, kPrefPageColor);
        radio(envPage(sheet), kPrefBkBlue);
    })});
    EXPECT_TRUE(prefEnvironment(frame));
    EXPECT_EQ(envGetWsBkStyle(), 3);
    EXPECT_GT(paintsAfter(), 0);
}

TEST_F(PrefOverDoc, TheScrollStyleOfThePagePageReachesTheOpenView)
{
    envSetScrollStyle(0);
    // Sets the view as well as the stored value, so that the later 2 in the view must have come
    // from the sheet.
    wsSetScrollStyle(view, 0);
    DialogDriver d({sheetStep([&](HWND sheet) {
        goSheetPage(sheet, kPrefPageWs);
        HWND page = envPage(sheet);
        EXPECT_TRUE(IsDlgButtonChecked(page, kPrefScrollSingle));
        EXPECT_FALSE(IsDlgButtonChecked(page, kPrefScrollContinuous));
        radio(page, kPrefScrollContinuous);
    })});
    EXPECT_TRUE(prefEnvironment(frame));
    EXPECT_EQ(envGetScrollStyle(), 2);
    EXPECT_EQ(wsGetScrollStyle(view), 2);
    // And back to single pages.
    DialogDriver back({sheetStep([&](HWND sheet) {
        goSheetPage(sheet, kPrefPageWs);
        // A new sheet loads the stored value again, so the 2 from the first run has to show as
        // continuous.
        EXPECT_TRUE(IsDlgButtonChecked(envPage(sheet), kPrefScrollContinuous));
        radio(envPage(sheet), kPrefScrollSingle);
    })});
    EXPECT_TRUE(prefEnvironment(frame));
    EXPECT_EQ(envGetScrollStyle(), 0);
    EXPECT_EQ(wsGetScrollStyle(view), 0);
}

TEST_F(PrefSheet, OnlyTheScrollStyleWithNoDocumentIsStored)
{
    envSetScrollStyle(0);
    // Makes sure that no page view is active; the new style can then go nowhere but into the
    // stored settings.
    ASSERT_EQ(mwGetActiveWs(), nullptr);
    DialogDriver d({sheetStep([](HWND sheet) {
        goSheetPage(sheet, kPrefPageWs);
        radio(envPage(sheet), kPrefScrollContinuous);
    })});
    EXPECT_TRUE(prefEnvironment(nullptr));
    EXPECT_EQ(envGetScrollStyle(), 2);
    envSetScrollStyle(0);
}
