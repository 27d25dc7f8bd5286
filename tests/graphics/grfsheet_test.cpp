// The chart property sheets driven as real windows: captions, page titles
// and help keywords, the Data page's checks and messages, the Parameters
// page's refusals and range updates, the Labels and Extended pages, what OK
// stores and what Cancel keeps; damaged records and memory failures.
#include <gtest/gtest.h>
#include <commctrl.h>
#include <shlobj.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "graphics/grfdraw.h"
#include "graphics/grfitem.h"
#include "graphics/grfnew.h"
#include "graphics/grfset.h"
#include "graphics/grfsheet.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// A locked record that can be unlocked before the scope ends.
struct Rec {
    // Locks on construction and unlocks on destruction. A copy would unlock the same handle a
    // second time, which is why copying is ruled out.
    explicit Rec(GmHandle h) : h_(h), p_(static_cast<ObjRec*>(gmLock(h))) {}
    ~Rec() { unlock(); }
    Rec(const Rec&) = delete;
    Rec& operator=(const Rec&) = delete;
    // Clearing the pointer makes a second call do nothing, so the destructor is harmless after an
    // early unlock. Tests that free the handle in the same scope call this first, because a block
    // should not be freed while it is locked.
    void unlock()
    {
        if (p_) gmUnlock(h_);
        p_ = nullptr;
    }
    ObjRec* get() const { return p_; }
    ObjRec* operator->() const { return p_; }
private:
    GmHandle h_;
    ObjRec* p_;
};

// The tests compare these messages character by character, so a change of wording or spacing in
// the dialogs has to be made here too.
const char kBadFormat[] = "Incorrect data format.";
const char kSigns[] = "Data Error. All the data values in a pie chart must be of the same sign.";
const char kNoData[] = "No data provided.  OK to exit?";
const char kMarginNotInt[] = "The enter integer numbers for the margin.";
const char kTooWide[] = "The horizontal margins exceed object width. Please reduce them.";
const char kBadIncrement[] = "Please enter a number for X-Increment.";
const char kEqualRange[] = "Plot range error.  The max value must not equal to the min value.";

// The default rectangle is 5760 wide, which leaves room for the default margins. Tests of the
// margin check pass a narrower one.
GmHandle sheetChart(int16_t kind, const char* text, PageRect rect = PageRect{0, 0, 5760, 4320})
{
    return grfCreateFromText(&rect, kind, text, "Title", "Left", "Bottom");
}

// Copies the whole block by its allocated size, not by the length stored in the record, so a
// change of either size shows up in a comparison. A handle that cannot be locked gives an empty
// string.
std::string rawText(GmHandle h)
{
    std::string s;
    if (GmLock<char> p{h}) s.assign(p.get(), gmSize(h));
    return s;
}

// The controls are children of the page and not of the sheet, so control numbers have to be looked
// up on this window.
HWND cur(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }
// Asks the sheet to change pages, which makes the current page check its contents first. A page
// that refuses stays in front, and the next step then still works on it.
DlgStep goPage(int index)
{
    return DlgStep().run([index](HWND s) { PropSheet_SetCurSel(s, nullptr, index); }).press(0);
}
// Something done on the current page, then a press on the sheet.
DlgStep on(std::function<void(HWND page)> fn, int button = IDOK)
{
    return DlgStep().run([fn](HWND s) { fn(cur(s)); }).press(button);
}
DlgStep setOn(int id, const std::string& text, int button = IDOK)
{
    return on([id, text](HWND p) { SetDlgItemTextA(p, id, text.c_str()); }, button);
}
// Reads at most 511 characters. A control that does not exist gives an empty string.
std::string textOf(HWND page, int id)
{
    char buf[512] = "";
    GetDlgItemTextA(page, id, buf, sizeof buf);
    return buf;
}
std::vector<std::string> tabTitles(HWND sheet)
{
    std::vector<std::string> out;
    HWND tab = PropSheet_GetTabControl(sheet);
    const int n = TabCtrl_GetItemCount(tab);
    for (int i = 0; i < n; ++i) {
        char buf[64] = "";
        TCITEMA item = {};
        // The caller supplies the buffer and its size for TCIF_TEXT; the tab control copies the
        // title into it.
        item.mask = TCIF_TEXT;
        item.pszText = buf;
        item.cchTextMax = sizeof buf;
        SendMessageA(tab, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        out.push_back(buf);
    }
    return out;
}

// Runs the sheet with the steps; the sheet's answer.
int runSheet(GmHandle* h, std::vector<DlgStep> steps, std::vector<DlgSeen>* seen = nullptr)
{
    DialogDriver d(std::move(steps));
    const int r = grfPropSheet(nullptr, h);
    EXPECT_FALSE(d.overran());
    if (seen) *seen = d.seen();
    return r;
}

std::string sheetTagText(GmHandle h, uint32_t tag)
{
    Rec r(h);
    const char* t = grfTagText(r.get(), tag);
    return t ? t : "(none)";
}

// Without an item the result is all zeros. Both the structure and the text are copied while the
// record is locked, since the item pointer leads into the record.
ChartSeries item0(GmHandle h, std::string* text = nullptr)
{
    ChartSeries s = {};
    Rec r(h);
    if (const unsigned char* p = grfSeriesItem(r.get(), 0)) {
        memcpy(&s, p, sizeof s);
        if (text && grfItemText(p)) *text = grfItemText(p);
    }
    return s;
}

std::string g_help;
// Stands in for the help viewer: it notes the keywords of a lookup and opens no window. Other help
// commands are passed over.
HWND recordSheetHelp(HWND, const char*, unsigned command, uintptr_t data)
{
    if (command == kHelpKeywordLookup) g_help = reinterpret_cast<const HelpKeywordLink*>(data)->keywords;
    return nullptr;
}

struct ChartSheet : testing::Test {
    MsgRecorder boxes;
};

// ---- captions, pages and help ----

TEST_F(ChartSheet, CaptionsPageTitlesAndHelpKeywords)
{
    struct Case {
        int16_t kind;
        const char* text;
        const char* caption;
        std::vector<std::string> titles;
        std::vector<std::string> help;
    } cases[] = {
        {kGrfPie, "1 red", "Pie Chart Properties", {"Data", "Parameters", "Labels"},
         {"Pie Chart Data", "Pie Chart Parameters", "Pie Chart Labels"}},
        {kGrfBar, "1 red", "Bar Chart Properties", {"Data", "Parameters", "Labels", "Extended Properties"},
         {"Bar Chart Data", "Bar Chart Parameters", "Bar Chart Labels", "Graph Extended Properties"}},
        {kGrfTS, "1\r\n2", "TS Plot Properties", {"Data", "Parameters", "Labels", "Extended Properties"},
         {"Time Series Plot Data", "Time Series Plot Parameters", "Time Series Plot Labels",
          "Graph Extended Properties"}},
        {kGrfXY, "1 2", "XY Plot Properties", {"Data", "Parameters", "Labels", "Extended Properties"},
         {"XY Plot Data", "XY Plot Parameters", "XY Plot Labels", "Graph Extended Properties"}},
    };
    // The viewer is shared by the whole program, so the previous one is kept and put back at the
    // end, after the help file is released.
    HelpViewerFn previous = hlpSetViewer(recordSheetHelp);
    hlpUseHtmlHelp();
    hlpSetFile("x.chm");
    for (const Case& c : cases) {
        GmHandle h = sheetChart(c.kind, c.text);
        const std::string before = rawText(h);
        std::string caption;
        std::vector<std::string> titles, help;
        std::vector<DlgStep> steps;
        // The steps refer to locals of this loop pass. That works because runSheet finishes before
        // the pass ends.
        steps.push_back(DlgStep().run([&](HWND s) {
            char buf[128] = "";
            GetWindowTextA(s, buf, sizeof buf);
            caption = buf;
            titles = tabTitles(s);
        }).press(0));
        for (size_t i = 0; i < c.titles.size(); ++i) {
            steps.push_back(goPage(static_cast<int>(i)));
            steps.push_back(DlgStep()
                                .run([&](HWND s) {
                                    // Cleared before each request, so a page that asks for no help
                                    // leaves an empty entry instead of the keyword of the page
                                    // before.
                                    g_help.clear();
                                    SendMessageA(s, WM_COMMAND, MAKEWPARAM(IDHELP, BN_CLICKED), 0);
                                    help.push_back(g_help);
                                })
                                .press(0));
        }
        steps.push_back(dlgPress(IDCANCEL));
        // Every page has been shown by now, yet Cancel must answer 0 and the record must be the
        // same byte for byte: opening pages stores nothing.
        EXPECT_EQ(runSheet(&h, steps), 0) << c.caption;
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(titles, c.titles) << c.caption;
        EXPECT_EQ(help, c.help) << c.caption;
        EXPECT_EQ(rawText(h), before) << c.caption;
        gmFree(h);
    }
    hlpFreeFile();
    hlpSetViewer(previous);
}

// Series made from binary numbers have no text to edit, so the sheet comes up without the Data
// page. OK must then leave the item's code, count and length alone instead of rebuilding it from
// an empty text.
TEST_F(ChartSheet, PlotsHoldingNumbersHaveThreePagesAndOkKeepsTheirValues)
{
    const double values[3] = {4, 5, 6};
    const double pairs[4] = {1, 2, 3, 4};
    struct Case {
        int16_t kind;
        GmHandle item;
    } cases[] = {{kGrfTS, grfNewTSValues(values, 3, nullptr)}, {kGrfXY, grfNewXYPairs(pairs, 2, nullptr)}};
    for (const Case& c : cases) {
        GmHandle h = sheetChart(c.kind, "");
        ASSERT_NE(grfPlotPutSeries(h, c.item, 0), nullptr);
        // The chart has taken a copy, so the item made in the table is freed here, once per case.
        gmFree(c.item);
        const ChartSeries was = item0(h);
        std::vector<std::string> titles;
        EXPECT_GT(runSheet(&h, {DlgStep().run([&](HWND s) { titles = tabTitles(s); }).press(IDOK)}), 0);
        EXPECT_EQ(titles, (std::vector<std::string>{"Parameters", "Labels", "Extended Properties"}));
        const ChartSeries now = item0(h);
        EXPECT_EQ(now.code, was.code);
        EXPECT_EQ(now.n, was.n);
        EXPECT_EQ(now.length, was.length);
        gmFree(h);
    }
}

TEST_F(ChartSheet, BarChartsVerticalGridIsDisabled)
{
    GmHandle h = sheetChart(kGrfBar, "2 red\r\n8 blue");
    // Each flag starts as the opposite of what is expected, so a step that did not run would fail
    // the test.
    bool barVertical = true, xyVertical = false;
    runSheet(&h, {goPage(3), on([&](HWND p) { barVertical = IsWindowEnabled(GetDlgItem(p, 465)); }, IDCANCEL)});
    gmFree(h);
    h = sheetChart(kGrfXY, "1 2");
    runSheet(&h, {goPage(3), on([&](HWND p) { xyVertical = IsWindowEnabled(GetDlgItem(p, 465)); }, IDCANCEL)});
    gmFree(h);
    EXPECT_FALSE(barVertical);
    EXPECT_TRUE(xyVertical);
}

TEST_F(ChartSheet, DisplayTypeEnablesTheSymbolControls)
{
    GmHandle h = sheetChart(kGrfTS, "1\r\n2");
    struct Case {
        const char* display;
        bool enabled;
    } cases[] = {{"Step", false}, {"Symbol", true}, {"Line", false}, {"Symbol & Line", true}, {"Bar", false}};
    std::vector<DlgStep> steps;
    std::vector<std::string> items;
    std::vector<bool> seen;
    steps.push_back(on([&](HWND p) {
        DlgSnapshot snap = dlgDriverSnapshot(p);
        items = snap.items(330);
    }, 0));
    for (const Case& c : cases)
        steps.push_back(DlgStep()
                            .run([&, c](HWND s) {
                                HWND p = cur(s);
                                HWND combo = GetDlgItem(p, 330);
                                // CB_SELECTSTRING takes the first entry that begins with the text.
                                // "Symbol" finds the right one because it stands before "Symbol &
                                // Line" in the list.
                                SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(c.display));
                                // A selection made by message does not notify the parent, so the
                                // change notice is sent by hand. The page enables or disables the
                                // symbol controls on this notice.
                                SendMessageA(p, WM_COMMAND, MAKEWPARAM(330, CBN_SELCHANGE),
                                             reinterpret_cast<LPARAM>(combo));
                                seen.push_back(IsWindowEnabled(GetDlgItem(p, 300)) &&
                                               IsWindowEnabled(GetDlgItem(p, 301)) &&
                                               IsWindowEnabled(GetDlgItem(p, 302)));
                                // The check covers one control, while the pushed value needs all
                                // three enabled. The list at the end therefore confirms the
                                // enabled cases for 300, 301 and 302 together.
                                EXPECT_EQ(IsWindowEnabled(GetDlgItem(p, 301)) != 0, c.enabled) << c.display;
                            })
                            .press(0));
    steps.push_back(dlgPress(IDCANCEL));
    runSheet(&h, steps);
    EXPECT_EQ(items, (std::vector<std::string>{"Line", "Step", "Bar", "Symbol", "Symbol & Line"}));
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false}));
    gmFree(h);
}

// ---- the Data page ----

TEST_F(ChartSheet, DataPageRefusesBadTextsWithTheirMessages)
{
    struct Case {
        int16_t kind;
        const char* text;
        const char* message;   // null: accepted
    } cases[] = {
        {kGrfPie, "1 red\r\n\r\nx blue", "Incorrect data format at line number: 3."},
        {kGrfPie, "1 red\r\n-1 blue", kSigns},
        {kGrfBar, "1 red\r\n-1 blue", nullptr},
        {kGrfBar, "1 red\r\nx", "Incorrect data format at line number: 2."},
        {kGrfXY, "1 2\r\n3", kBadFormat},
        {kGrfXY, "1 2\r\n3 4", nullptr},
        {kGrfTS, "1 2", kBadFormat},
        {kGrfTS, "1\r\n2", nullptr},
    };
    for (const Case& c : cases) {
        GmHandle h = sheetChart(c.kind, c.kind == kGrfXY ? "0 0" : c.kind == kGrfTS ? "0" : "5 red");
        const std::string before = rawText(h);
        // The recorder lives for the whole test, so it is emptied before each case to make the
        // counts start at 0.
        boxes.clear();
        std::vector<DlgSeen> seen;
        // If OK is refused the sheet is still open, and the second step closes it with Cancel.
        // That is also why a refused text ends with the answer 0 and an unchanged record.
        const int r = runSheet(&h, {setOn(200, c.text, IDOK), dlgPress(IDCANCEL)}, &seen);
        if (c.message) {
            ASSERT_EQ(boxes.count(), 1u) << c.text;
            EXPECT_EQ(boxes.last().text, c.message);
            EXPECT_EQ(boxes.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONINFORMATION));
            EXPECT_TRUE(seen.at(0).after.open) << c.text;
            EXPECT_EQ(r, 0);
            EXPECT_EQ(rawText(h), before);
        } else {
            EXPECT_EQ(boxes.count(), 0u) << c.text;
            EXPECT_GT(r, 0) << c.text;
        }
        gmFree(h);
    }
}

// The "x" keeps the Data page in front, which the second attempt depends on, since its edit
// control is looked up on the current page. The first value of shown is overwritten; the one that
// counts is page 1 after the empty text.
TEST_F(ChartSheet, LeavingTheDataPageChecksItsTextButPassesAnEmptyOne)
{
    GmHandle h = sheetChart(kGrfPie, "5 red");
    std::vector<DlgSeen> seen;
    int shown = -1;
    runSheet(&h,
             {setOn(200, "x", 0), goPage(1), on([&](HWND p) { shown = PropSheet_HwndToIndex(GetParent(p), p); }, 0),
              setOn(200, "", 0), goPage(1), on([&](HWND p) { shown = PropSheet_HwndToIndex(GetParent(p), p); }, 0),
              dlgPress(IDCANCEL)},
             &seen);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Incorrect data format at line number: 1.");
    EXPECT_EQ(shown, 1);   // the second try left the page without a question
    gmFree(h);
}

// The first question is answered with Cancel, which keeps the sheet open, and the second with OK,
// which stores. Pies and bars end with no items and no data text, whereas the plots keep one empty
// text item of 37 bytes.
TEST_F(ChartSheet, OkOnAnEmptyPageAsksAndEmptiesTheData)
{
    for (int16_t kind : {kGrfPie, kGrfBar, kGrfXY, kGrfTS}) {
        GmHandle h = sheetChart(kind, kind == kGrfXY ? "1 2\r\n3 4" : kind == kGrfTS ? "1\r\n2" : "5 red\r\n6 blue");
        boxes.clear();
        // The answers are used in the order given here, one for each question.
        boxes.answer(IDCANCEL);
        boxes.answer(IDOK);
        std::vector<DlgSeen> seen;
        const int r = runSheet(&h, {setOn(200, "", IDOK), dlgPress(IDOK)}, &seen);
        ASSERT_EQ(boxes.count(), 2u) << kind;
        EXPECT_EQ(boxes.boxes()[0].text, kNoData);
        EXPECT_EQ(boxes.boxes()[0].type, static_cast<unsigned>(MB_OKCANCEL | MB_ICONQUESTION));
        EXPECT_TRUE(seen.at(0).after.open);
        EXPECT_GT(r, 0) << kind;
        Rec rec(h);
        if (kind == kGrfPie || kind == kGrfBar) {
            EXPECT_EQ(grfSeriesCount(rec.get()), 0) << kind;
            EXPECT_EQ(grfTagText(rec.get(), kGrfTagData), nullptr);
        } else {
            ASSERT_EQ(grfSeriesCount(rec.get()), 1) << kind;
            ChartSeries s;
            memcpy(&s, grfSeriesItem(rec.get(), 0), sizeof s);
            EXPECT_EQ(s.code, kind == kGrfXY ? kGrfItemXYText : kGrfItemTSText);
            EXPECT_EQ(s.n, 0);
            EXPECT_EQ(s.length, 37);
            EXPECT_STREQ(grfItemText(grfSeriesItem(rec.get(), 0)), "");
        }
        // The record was locked in this scope, so it is unlocked before the handle is freed.
        rec.unlock();
        gmFree(h);
    }
}

TEST_F(ChartSheet, OkStoresTheDataStyleAndSlices)
{
    GmHandle h = sheetChart(kGrfPie, "1 green");
    EXPECT_GT(runSheet(&h, {setOn(200, "40 red North\r\n60 blue South", IDOK)}), 0);
    {
        Rec r(h);
        ASSERT_EQ(grfSeriesCount(r.get()), 2);
        ChartSlice a, b;
        memcpy(&a, grfSeriesItem(r.get(), 0), sizeof a);
        memcpy(&b, grfSeriesItem(r.get(), 1), sizeof b);
        EXPECT_EQ(a.color, RGB(255, 0, 0));
        EXPECT_EQ(b.color, RGB(0, 0, 255));
        EXPECT_DOUBLE_EQ(a.value, 40);
        // The first slice is 40 of 100, and 40 / 100 * 3600 = 1440, so a full circle counts 3600.
        EXPECT_EQ(a.endAngle, 1440);
        EXPECT_STREQ(grfItemLabel(grfSeriesItem(r.get(), 1)), "South");
    }
    // The text is stored as the edit control holds it, with a carriage return and a line feed
    // between the lines.
    EXPECT_EQ(sheetTagText(h, kGrfTagData), "40 red North\r\n60 blue South");
    gmFree(h);

    h = sheetChart(kGrfTS, "1\r\n2");
    EXPECT_GT(runSheet(&h, {on([](HWND p) {
                                SetDlgItemTextA(p, 200, "3\r\n4\r\n5");
                                HWND combo = GetDlgItem(p, 330);
                                SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>("Symbol & Line"));
                                // The size typed is multiplied by 20 when stored, so 7 becomes the
                                // 140 checked below.
                                SetDlgItemTextA(p, 301, "7");
                            })}),
              0);
    std::string text;
    const ChartSeries s = item0(h, &text);
    EXPECT_EQ(s.code, kGrfItemTSText);
    EXPECT_EQ(s.n, 3);
    EXPECT_EQ(s.style.display, kGrfShowSymbolLine);
    EXPECT_EQ(s.style.symbolHalf, 140);
    EXPECT_EQ(text, "3\r\n4\r\n5");
    gmFree(h);
}

// A size of 3 is stored as 3 * 20 = 60, and 0 is a valid size. Letters and a minus sign keep the
// sheet open without a message, so the open window is the one sign of the refusal.
TEST_F(ChartSheet, SymbolSizeMustBeAnUnsignedNumberAndZeroIsTaken)
{
    struct Case {
        const char* size;
        bool ok;
        int32_t half;
    } cases[] = {{"0", true, 0}, {"3", true, 60}, {"x", false, 0}, {"-2", false, 0}};
    for (const Case& c : cases) {
        GmHandle h = sheetChart(kGrfXY, "1 2");
        boxes.clear();
        std::vector<DlgSeen> seen;
        const int r = runSheet(&h, {setOn(301, c.size, IDOK), dlgPress(IDCANCEL)}, &seen);
        EXPECT_EQ(boxes.count(), 0u);
        EXPECT_EQ(r > 0, c.ok) << c.size;
        if (!c.ok) EXPECT_TRUE(seen.at(0).after.open) << c.size;
        if (c.ok) EXPECT_EQ(item0(h).style.symbolHalf, c.half) << c.size;
        gmFree(h);
    }
}

// The tab has to land in the text instead of moving to the next control, as it usually does in a
// dialog. Escape in the edit control must end the whole sheet like Cancel, with the answer 0 and
// nothing stored.
TEST_F(ChartSheet, DataEditTakesTabsAndEscapeCancelsTheSheet)
{
    GmHandle h = sheetChart(kGrfXY, "1 2");
    const std::string before = rawText(h);
    std::string typed;
    const int r = runSheet(&h, {on([&](HWND p) {
                                    HWND e = GetDlgItem(p, 200);
                                    SetWindowTextA(e, "");
                                    for (char ch : std::string("5\t6")) SendMessageA(e, WM_CHAR, ch, 0);
                                    typed = textOf(p, 200);
                                    SendMessageA(e, WM_KEYDOWN, VK_ESCAPE, 0);
                                }, 0),
                                DlgStep().press(0)});
    EXPECT_EQ(typed, "5\t6");
    EXPECT_EQ(r, 0);
    EXPECT_EQ(rawText(h), before);
    gmFree(h);
}

TEST_F(ChartSheet, DroppedFileLoadsItsLines)
{
    char dir[MAX_PATH], path[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    // With a number of 0 this call creates the file as well as naming it, so it is there to be
    // overwritten and has to be deleted at the end.
    GetTempFileNameA(dir, "grf", 0, path);
    {
        HANDLE f = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD n = 0;
        // The 11 bytes mix a line feed and a lone carriage return as line ends and leave the last
        // line open. Loaded, all three lines end in both characters.
        WriteFile(f, "1 2\n3 4\r5 6", 11, &n, nullptr);
        CloseHandle(f);
    }
    GmHandle h = sheetChart(kGrfXY, "0 0");
    std::string loaded;
    runSheet(&h, {on([&](HWND p) {
                      const size_t len = strlen(path);
                      // GHND fills the block with zeros. That marks the names as single-byte text,
                      // and the two extra bytes give the double zero that ends the list of files.
                      HGLOBAL g = GlobalAlloc(GHND, sizeof(DROPFILES) + len + 2);
                      auto* d = static_cast<DROPFILES*>(GlobalLock(g));
                      // Tells the receiver where the file names begin, here right behind the
                      // structure.
                      d->pFiles = sizeof(DROPFILES);
                      memcpy(reinterpret_cast<char*>(d) + sizeof(DROPFILES), path, len);
                      GlobalUnlock(g);
                      SendMessageA(GetDlgItem(p, 200), WM_DROPFILES, reinterpret_cast<WPARAM>(g), 0);
                      loaded = textOf(p, 200);
                  }, IDCANCEL)});
    DeleteFileA(path);
    EXPECT_EQ(loaded, "1 2\r\n3 4\r\n5 6\r\n");
    gmFree(h);
}

TEST_F(ChartSheet, ValidDataUpdatesTheParameterRanges)
{
    GmHandle h = sheetChart(kGrfBar, "5 red");
    {
        Rec r(h);
        BarChartData* d = grfBarData(r.get());
        // Equal ends make the plot range empty, the state in which new data may fill it in.
        d->plotYMin = d->plotYMax = 0;
    }
    std::string lo, hi, dlo, dhi;
    // Leaving the Data page is what takes over the new text, so the values are read after the page
    // change. The controls 102 and 103 show the data range, 106 and 107 the plot range.
    runSheet(&h, {setOn(200, "2 red\r\n8 blue", 0), goPage(1), on([&](HWND p) {
                      lo = textOf(p, 106);
                      hi = textOf(p, 107);
                      dlo = textOf(p, 102);
                      dhi = textOf(p, 103);
                  }, 0),
                  goPage(0), setOn(200, "-4 red\r\n8 blue", 0), goPage(1),
                  on([&](HWND p) { lo += "|" + textOf(p, 106); }, IDCANCEL)});
    EXPECT_EQ(dlo, "2.00");
    EXPECT_EQ(dhi, "8.00");
    // Data from 2 to 8 fill the empty range with 0 to 8, so the lower end is 0 and not 2. The
    // later -4 does not move it, since a range that is already set is kept.
    EXPECT_EQ(lo, "0.00|0.00");   // the range is no longer empty the second time
    EXPECT_EQ(hi, "8.00");
    gmFree(h);
}

// ---- the Parameters page ----

TEST_F(ChartSheet, MarginsAreCheckedAgainstTheObjectWidth)
{
    struct Case {
        const char* left;
        const char* right;
        const char* message;
    } cases[] = {{"70", "70", kTooWide}, {"69", "70", nullptr}, {"7a", "1", kMarginNotInt}, {"-1", "1", kMarginNotInt}};
    for (const Case& c : cases) {
        GmHandle h = sheetChart(kGrfXY, "1 2", PageRect{0, 0, 2880, 2880});
        boxes.clear();
        std::vector<DlgSeen> seen;
        const int r = runSheet(&h,
                               {goPage(1), on([&](HWND p) {
                                    SetDlgItemTextA(p, 400, c.left);
                                    SetDlgItemTextA(p, 401, c.right);
                                    SetDlgItemTextA(p, 402, "1");
                                    SetDlgItemTextA(p, 403, "1");
                                }),
                                dlgPress(IDCANCEL)},
                               &seen);
        if (c.message) {
            ASSERT_EQ(boxes.count(), 1u) << c.left;
            EXPECT_EQ(boxes.last().text, c.message);
            // The margin messages carry the error icon, whereas the Data page uses the information
            // icon.
            EXPECT_EQ(boxes.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
            EXPECT_EQ(r, 0);
        } else {
            EXPECT_EQ(boxes.count(), 0u);
            EXPECT_GT(r, 0);
            Rec rec(h);
            EXPECT_EQ(grfPlotData(rec.get())->marginLeft, 69);
            EXPECT_EQ(grfPlotData(rec.get())->marginRight, 70);
            EXPECT_EQ(grfPlotData(rec.get())->marginTop, 1);
        }
        gmFree(h);
    }
}

// Divisions are taken up to 1000, so "1000" is stored and "1001", "0", "-3" and "x" leave the old
// value. Subdivisions take 100 and -1 but not 101. A value that is passed over does not stop OK
// from storing the rest.
TEST_F(ChartSheet, DivisionsOutsideTheirRangeKeepTheOldValue)
{
    struct Case {
        const char* x;
        const char* y;
        const char* xSub;
        int32_t wantX, wantY, wantXSub;
    } cases[] = {{"0", "-3", "101", 5, 6, 2}, {"1000", "1001", "100", 1000, 6, 100}, {"7", "x", "-1", 7, 6, -1}};
    for (const Case& c : cases) {
        GmHandle h = sheetChart(kGrfXY, "1 2");
        {
            Rec r(h);
            PlotChartData* d = grfPlotData(r.get());
            // The three old values differ from each other, and 5 and 6 also from the default of 4,
            // so a value that was reset or mixed up would show.
            d->xDivisions = 5;
            d->yDivisions = 6;
            d->xSubDivisions = 2;
        }
        EXPECT_GT(runSheet(&h, {goPage(1), on([&](HWND p) {
                                    SetDlgItemTextA(p, 110, c.x);
                                    SetDlgItemTextA(p, 111, c.y);
                                }, 0),
                                goPage(3), setOn(492, c.xSub)}),
                  0);
        Rec r(h);
        EXPECT_EQ(grfPlotData(r.get())->xDivisions, c.wantX) << c.x;
        EXPECT_EQ(grfPlotData(r.get())->yDivisions, c.wantY) << c.y;
        EXPECT_EQ(grfPlotData(r.get())->xSubDivisions, c.wantXSub) << c.xSub;
        r.unlock();
        gmFree(h);
    }
}

// A bar range from 3 to 3 has no height to draw in. OK brings the message and keeps the page, and
// after Cancel the record is unchanged.
TEST_F(ChartSheet, EqualBarRangeIsRefused)
{
    GmHandle h = sheetChart(kGrfBar, "2 red\r\n8 blue");
    const std::string before = rawText(h);
    std::vector<DlgSeen> seen;
    const int r = runSheet(&h, {goPage(1), on([](HWND p) {
                                    SetDlgItemTextA(p, 106, "3");
                                    SetDlgItemTextA(p, 107, "3");
                                }),
                                dlgPress(IDCANCEL)},
                           &seen);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, kEqualRange);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(rawText(h), before);
    gmFree(h);
}

// The maximum shown is the number of values times the increment: 5 * 2 = 10.00, and after the edit
// 5 * 0.5 = 2.50. The minimum shown is 0.00.
TEST_F(ChartSheet, TimeSeriesIncrementMovesMaxX)
{
    GmHandle h = sheetChart(kGrfTS, "1\r\n2\r\n3\r\n4\r\n5");
    {
        Rec r(h);
        grfPlotData(r.get())->xIncrement = 2;
    }
    std::string first, max, after;
    runSheet(&h, {goPage(1), on([&](HWND p) {
                      first = textOf(p, 100);
                      max = textOf(p, 101);
                      SetDlgItemTextA(p, 140, "0.5");
                      // Setting the text by call does not move the focus, so the notice that the
                      // control has lost it is sent by hand. The page works out the new maximum on
                      // this notice.
                      SendMessageA(p, WM_COMMAND, MAKEWPARAM(140, EN_KILLFOCUS),
                                   reinterpret_cast<LPARAM>(GetDlgItem(p, 140)));
                      after = textOf(p, 101);
                  }, 0),
                  setOn(140, "abc"), dlgPress(IDCANCEL)});
    EXPECT_EQ(first, "0.00");
    EXPECT_EQ(max, "10.00");
    EXPECT_EQ(after, "2.50");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, kBadIncrement);
    gmFree(h);
}

TEST_F(ChartSheet, PieDecimalsWithALetterKeepThePageWithoutAMessage)
{
    GmHandle h = sheetChart(kGrfPie, "1 red");
    std::vector<DlgSeen> seen;
    const int r = runSheet(&h, {goPage(1), setOn(120, "x"), setOn(120, "3", IDOK)}, &seen);
    EXPECT_EQ(boxes.count(), 0u);
    // Entry 0 is the page change, so entry 1 is the OK with the "x". The third step can correct
    // the value because the sheet stayed open.
    EXPECT_TRUE(seen.at(1).after.open);
    EXPECT_GT(r, 0);
    Rec rec(h);
    EXPECT_EQ(grfPieData(rec.get())->percentDecimals, 3);
    rec.unlock();
    gmFree(h);
}

// The box is ticked by call, without a click notice, so the page has to read its state when OK
// stores.
TEST_F(ChartSheet, PiePercentageTicked)
{
    GmHandle h = sheetChart(kGrfPie, "1 red");
    EXPECT_GT(runSheet(&h, {goPage(1), on([](HWND p) { CheckDlgButton(p, 420, BST_CHECKED); })}), 0);
    Rec rec(h);
    EXPECT_EQ(grfPieData(rec.get())->showPercent, 1);
    rec.unlock();
    gmFree(h);
}

// ---- Labels and Extended Properties ----

TEST_F(ChartSheet, EmptyTitleEditRemovesItsTitle)
{
    GmHandle h = sheetChart(kGrfXY, "1 2");
    std::vector<std::string> shown;
    EXPECT_GT(runSheet(&h, {goPage(2), on([&](HWND p) {
                                // The controls are read in the order left, bottom, top, right. The
                                // last is empty because the chart was made without a right title.
                                for (int id : {131, 130, 132, 133}) shown.push_back(textOf(p, id));
                                SetDlgItemTextA(p, 131, "");
                                SetDlgItemTextA(p, 133, "Side");
                            })}),
              0);
    EXPECT_EQ(shown, (std::vector<std::string>{"Left", "Bottom", "Title", ""}));
    // An emptied control takes the title's entry out of the record instead of storing an empty
    // text, and text in an empty control adds a new entry. The top title was not touched and
    // stays.
    EXPECT_EQ(sheetTagText(h, kGrfTagLeft), "(none)");
    EXPECT_EQ(sheetTagText(h, kGrfTagRight), "Side");
    EXPECT_EQ(sheetTagText(h, kGrfTagTop), "Title");
    gmFree(h);
}

TEST_F(ChartSheet, FontStoresFaceSizeAndStyle)
{
    GmHandle h = sheetChart(kGrfXY, "1 2");
    EXPECT_GT(runSheet(&h, {goPage(2), on([](HWND p) {}, 0),
                            DlgStep().run([](HWND s) {
                                HWND p = cur(s);
                                SendMessageA(p, WM_COMMAND, MAKEWPARAM(310, BN_CLICKED),
                                             reinterpret_cast<LPARAM>(GetDlgItem(p, 310)));
                            }).press(0),
                            DlgStep().selectText(1136, "Liberation Serif").selectText(1137, "Bold").selectText(1138, "14").press(IDOK), dlgPress(IDOK)}),
              0);
    Rec r(h);
    EXPECT_STREQ(grfPlotData(r.get())->face, "Liberation Serif");
    EXPECT_EQ(grfPlotData(r.get())->fontSize, 14);
    EXPECT_EQ(grfPlotData(r.get())->fontStyle, kGrfFontBold);
    r.unlock();
    gmFree(h);
}

TEST_F(ChartSheet, ExtendedFlagsSetAndClearOnlyTheirBits)
{
    GmHandle h = sheetChart(kGrfXY, "1 2");
    {
        Rec r(h);
        // Bit 0x8000 belongs to no check box on the page. It is set here to show that storing
        // changes single bits and does not rebuild the whole value.
        grfPlotData(r.get())->axisFlags = 0x8003;   // left, bottom and a bit of no box
    }
    EXPECT_GT(runSheet(&h, {goPage(3), on([](HWND p) {
                                CheckDlgButton(p, 460, BST_UNCHECKED);
                                CheckDlgButton(p, 463, BST_CHECKED);
                                CheckDlgButton(p, 466, BST_CHECKED);
                                SetDlgItemTextA(p, 491, "-4");
                                SetDlgItemTextA(p, 493, "x");
                            })}),
              0);
    Rec r(h);
    // Box 460 clears 0x1, and 463 and 466 add 0x4 and 0x400, so 0x8003 becomes 0x8406. The "x" in
    // control 493 does not keep OK from storing.
    EXPECT_EQ(grfPlotData(r.get())->axisFlags, 0x8000 | 0x2 | 0x4 | 0x400);
    EXPECT_EQ(grfPlotData(r.get())->subTickLen, -4);
    r.unlock();
    gmFree(h);
}

// Three pages are edited and two page changes run their checks before Cancel. The edits must stay
// in the sheet's own state until OK, or the bytes compared here would differ.
TEST_F(ChartSheet, CancelAfterEditsLeavesTheRecordByteForByte)
{
    for (int16_t kind : {kGrfPie, kGrfBar, kGrfXY, kGrfTS}) {
        GmHandle h = sheetChart(kind, kind == kGrfXY ? "1 2" : kind == kGrfTS ? "1\r\n2" : "1 red");
        const std::string before = rawText(h);
        runSheet(&h, {setOn(200, kind == kGrfXY ? "5 6" : "7", 0), goPage(1), setOn(400, "3", 0), goPage(2),
                      setOn(131, "", IDCANCEL)});
        EXPECT_EQ(rawText(h), before) << kind;
        gmFree(h);
    }
}

// ---- the dialogs reached through the hooks ----

int16_t g_symbolOffered = 0;
std::string g_borderCaption;
// Replaces the symbol dialog. It notes the symbol it was offered, so the test can tell that the
// page passes the current one, then chooses 7 and answers 1 for a choice made.
int chooseSymbol7(HWND, int16_t* kind)
{
    g_symbolOffered = *kind;
    *kind = 7;
    return 1;
}
// Replaces the border dialog in the same way: it notes the caption, fills in a style and a corner
// value and reports that the user agreed.
bool roundBorder(HWND, const char* caption, int16_t* style, uint32_t* corner)
{
    g_borderCaption = caption;
    *style = 3;
    *corner = 0x00280014;
    return true;
}

TEST_F(ChartSheet, SymbolTypeAndBorderStyleGoThroughTheirDialogs)
{
    GrfHooks hooks = {};
    hooks.chooseSymbol = chooseSymbol7;
    hooks.borderDlg = roundBorder;
    // The hooks are shared by the whole program, so they are set just around this run and taken
    // out again with null.
    grfSetHooks(&hooks);
    GmHandle h = sheetChart(kGrfXY, "1 2");
    auto click = [](HWND p, int id) {
        SendMessageA(p, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(p, id)));
    };
    // Button 300 is on the Data page and 320 on the Parameters page, so the symbol must survive
    // the page change before OK stores both choices.
    EXPECT_GT(runSheet(&h, {on([&](HWND p) { click(p, 300); }, 0), goPage(1), on([&](HWND p) { click(p, 320); })}), 0);
    grfSetHooks(nullptr);
    EXPECT_EQ(g_symbolOffered, 5);   // the default series style's symbol
    EXPECT_EQ(item0(h).style.symbol, 7);
    EXPECT_EQ(g_borderCaption, "Border Style");
    Rec r(h);
    EXPECT_EQ(grfPlotData(r.get())->borderStyle, 3);
    EXPECT_EQ(grfPlotData(r.get())->borderCorner, 0x00280014);
    r.unlock();
    gmFree(h);
}

// ---- damaged records and memory ----

TEST_F(ChartSheet, DamagedRecordsOpenNoSheet)
{
    GmHandle good = sheetChart(kGrfPie, "1 red\r\n2 blue");
    const std::string bytes = rawText(good);
    gmFree(good);
    LeakCheck leaks;
    // A fixed seed gives the same damage in every run, so a failure can be repeated.
    uint32_t seed = 91;
    for (int i = 0; i < 200; ++i) {
        std::string b = bytes;
        for (int k = 0; k < 4; ++k) {
            seed = seed * 1103515245u + 12345u;
            // Positions start at 86, so the header stays whole and just the type data is hit.
            // Place and new value come from different bits of the same number.
            const size_t at = 86 + (seed >> 8) % (b.size() - 86);
            b[at] = static_cast<char>(seed >> 24);
        }
        GmHandle h = gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
        {
            Rec r(h);
            // These pointers came in with the copied bytes and would lead to nothing that belongs
            // to this record, so they are cleared before the record is checked.
            r->prev = r->next = r->parent = r->firstChild = r->nextSibling = r->attached = r->extra = nullptr;
            // Some changes still leave a valid record, for example a byte of a colour. Such a
            // record would open a sheet, so it is skipped.
            if (grfCheckRec(r.get())) {
                r.unlock();
                gmFree(h);
                continue;
            }
        }
        DialogDriver d({dlgPress(IDOK)});
        EXPECT_EQ(grfPropSheet(nullptr, &h), 0);
        // No step has run, which shows that no sheet window came up at all.
        EXPECT_EQ(d.stepsRun(), 0u);
        EXPECT_EQ(rawText(h), b);
        gmFree(h);
    }
    EXPECT_EQ(leaks.delta(), 0);
}

// Makes the first allocation fail, then the second, and so on. A run that fails must answer 0 and
// leave the record as it was, and a run that succeeds must have changed it. Neither may leak.
TEST_F(ChartSheet, MemoryFailuresLeaveTheRecordUnchanged)
{
    for (int16_t kind : {kGrfPie, kGrfBar, kGrfXY, kGrfTS}) {
        for (int n = 1; n <= 30; ++n) {
            GmHandle h = sheetChart(kind, kind == kGrfXY ? "1 2" : kind == kGrfTS ? "1\r\n2" : "1 red");
            const std::string before = rawText(h);
            // Counts from after the chart was made, so the chart itself does not show in the delta
            // although it is freed later.
            LeakCheck leaks;
            int r = 0;
            {
                DialogDriver d({on([&](HWND p) {
                    SetDlgItemTextA(p, 200, kind == kGrfXY ? "5 6\r\n7 8" : kind == kGrfTS ? "7\r\n8" : "7 red A\r\n8 blue B");
                    // Armed inside the step, right before OK, so that opening the sheet is not hit
                    // and the count starts with the store. The call with 0 after the sheet has
                    // closed switches it off again.
                    gmFailAfter(n);
                })});
                r = grfPropSheet(nullptr, &h);
                gmFailAfter(0);
            }
            if (r == 0) EXPECT_EQ(rawText(h), before) << kind << " " << n;
            else EXPECT_NE(rawText(h), before) << kind << " " << n;
            EXPECT_EQ(leaks.delta(), 0) << kind << " " << n;
            gmFree(h);
            // Every allocation of the store has failed once by the first
            // run that stores.
            if (r > 0) break;
            // Reached after a failed run. Within 30 runs one has to store, otherwise the loop
            // would end without having got through the whole store.
            EXPECT_LT(n, 30) << kind;
        }
    }
}

TEST(ChartSheetKinds, OtherKindsOpenNoSheet)
{
    // Resizing a null handle gives a new block, here the size of a bare header.
    GmHandle h = gmReAlloc(nullptr, 86);
    {
        Rec r(h);
        r->type = 133;
        r->length = 86;
    }
    // A step is prepared but must not be used, since kind 133 opens no sheet. A null handle and a
    // null pointer to a handle get the same answer of 0.
    DialogDriver d({dlgPress(IDOK)});
    EXPECT_EQ(grfPropSheet(nullptr, &h), 0);
    EXPECT_EQ(d.stepsRun(), 0u);
    GmHandle none = nullptr;
    EXPECT_EQ(grfPropSheet(nullptr, &none), 0);
    EXPECT_EQ(grfPropSheet(nullptr, nullptr), 0);
    gmFree(h);
}
}  // namespace

namespace {
// Where a refused value leaves the keyboard focus: on the control named by
// the refusal. These read the focus, so they run on the screen of their own.
struct ChartSheetFocus : testing::Test {
    MsgRecorder boxes;
};

// After a refused OK the focus must be on the control at fault. When two values clash it is the
// first of the pair: 400 for the side margins, 402 for the other two and 106 for the plot range.
TEST_F(ChartSheetFocus, RefusalsPutTheFocusOnTheirControl)
{
    struct Case {
        int16_t kind;
        int page;
        std::vector<std::pair<int, std::string>> typed;
        int focus;
        size_t messages;
    } cases[] = {
        {kGrfXY, 1, {{400, "70"}, {401, "70"}}, 400, 1},
        {kGrfXY, 1, {{402, "1x"}}, 402, 1},
        {kGrfXY, 1, {{402, "60"}, {403, "80"}}, 402, 1},
        {kGrfBar, 1, {{106, "4"}, {107, "4"}}, 106, 1},
        {kGrfTS, 1, {{140, "z"}}, 140, 1},
        {kGrfPie, 1, {{120, "q"}}, 120, 0},
        {kGrfPie, 0, {{200, "x red"}}, 200, 1},
        {kGrfXY, 0, {{200, "1 2\r\n3"}}, 200, 1},
    };
    for (const Case& c : cases) {
        GmHandle h = sheetChart(c.kind, c.kind == kGrfXY ? "1 2" : c.kind == kGrfTS ? "1\r\n2" : "1 red",
                           PageRect{0, 0, 2880, 2880});
        boxes.clear();
        int focus = -1;
        runSheet(&h, {goPage(c.page), on([&](HWND p) {
                          for (const auto& t : c.typed) SetDlgItemTextA(p, t.first, t.second.c_str());
                      }),
                      DlgStep().run([&](HWND s) { focus = GetDlgCtrlID(GetFocus()); }).press(IDCANCEL)});
        EXPECT_EQ(focus, c.focus) << c.kind << " " << c.typed[0].second;
        EXPECT_EQ(boxes.count(), c.messages) << c.kind << " " << c.typed[0].second;
        gmFree(h);
    }
}
}  // namespace
