// The chart tool on a real page view: the "Graph Type" dialog driven to a
// kind, then a drag makes an empty chart of that kind with its three titles
// in the page's face at 10 points and opens its property sheet; Cancel in
// the dialog leaves the tool, Cancel in the first sheet removes the chart.
// The properties command opens the sheet on a selected chart.
#include "tests/editing/seltest_util.h"
#include "tests/editing/edtest_util.h"
#include <commctrl.h>
#include <cstring>
#include <memory>
#include <string>
#include "editing/edchart.h"
#include "editing/edcmds.h"
#include "editing/eddraw.h"
#include "graphics/grfdata.h"
#include "graphics/grfsel.h"
#include "model/envsetup.h"
#include "richtext/txformat.h"
#include "tests/support/dlgdriver.h"

namespace {
// Drives chart creation end to end: a command opens the kind dialog, its answer puts the view in
// draw mode with the chosen type, and a drag then builds the chart and opens its sheet. Dialogs
// are answered by scripts queued before the command or drag that opens them, and message boxes are
// recorded in boxes. Other tests call edMakeChart directly, to check colours, failing allocations
// and refused input without any dialog. The last group starts from a chart already selected on the
// page and checks the font commands and their undo steps.
struct ChartTool : SelView {
    void SetUp() override
    {
        SelView::SetUp();
        // The tests expect one drag to make one chart and the view to be back in mode 2
        // afterwards, which needs continuous creation off.
        ASSERT_EQ(envGetContinuousCreate(), 0);
    }
    size_t count() { return top().size(); }
    GmHandle last() { return wsGetLastObj(view); }
    // The tool's command with the dialog answered by the kind's list text;
    // the sheet the drag opens answered by the button.
    DialogDriver* choose(const char* listText, int sheetButton = IDOK)
    {
        // One script at a time: the last one ends before the next starts.
        driver.reset();
        // The second step stays unused until a drag opens the sheet, so the driver has to outlive
        // this call and is kept in the fixture. The returned pointer is good only until the next
        // choose().
        driver.reset(new DialogDriver({DlgStep().selectText(kGrfSelIdList, listText).press(IDOK), dlgPress(sheetButton)}));
        command(1358);
        return driver.get();
    }
    std::string tag(GmHandle h, uint32_t t)
    {
        GmLock<ObjRec> r(h);
        const char* s = grfTagText(r.get(), t);
        return s ? s : "<none>";
    }
    std::string pageFace()
    {
        TxFormat f = {};
        wsGetPageProp(view, kPgaTextFormat, &f);
        return f.font.lfFaceName;
    }
    std::unique_ptr<DialogDriver> driver;
};

// New objects take their header from the active view's page.
struct ChartOnActiveView : ActiveView {};

TEST(ChartToolRow, TheGraphButtonIsTheChartTool)
{
    const EdToolRow* r = edToolRow(1358);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, kEdToolChart);
    EXPECT_EQ(r->shownAs, 1358);
    EXPECT_FALSE(r->variant);
}

TEST_F(ChartTool, BarChartAndADragMakeAnEmptyBarChartWithItsThreeTitles)
{
    const size_t before = count();
    // Three steps for two dialogs: the first only looks at the kind dialog as it opens, the second
    // answers it, and the third answers the sheet that comes up after the drag.
    DialogDriver d({dlgPress(0), DlgStep().selectText(kGrfSelIdList, "Bar Chart").press(IDOK), dlgPress(IDOK)});
    command(1358);
    ASSERT_EQ(d.stepsRun(), 2u);
    EXPECT_EQ(d.seen(0).before.caption, "Graph Type");
    // The tool passes the XY plot as the preselected kind.
    EXPECT_EQ(d.seen(0).before.at(kGrfSelIdList).selected, std::vector<int>{0});
    ASSERT_EQ(wsGetMode(view), kEdDrawMode);
    // In draw mode the selection type carries the kind of object the next drag makes.
    EXPECT_EQ(wsGetSelType(view), kObtBarChart);
    // The drag covers 4320 by 2880 page units, which at 1440 to the inch is 3 by 2 inches.
    drag(px(1440, 1440), px(5760, 4320));
    ASSERT_EQ(d.stepsRun(), 3u);
    EXPECT_EQ(d.seen(2).before.caption, "Bar Chart Properties");
    // OK on the empty Data page asks first.
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "No data provided.  OK to exit?");
    ASSERT_EQ(count(), before + 1);
    GmHandle c = last();
    EXPECT_EQ(obGetType(c), kObtBarChart);
    EXPECT_EQ(str(rect(c)), "1440,1440,5760,4320");
    EXPECT_EQ(current(), c);
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(undoKind(), kUdDrawn);
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_EQ(tag(c, kGrfTagTop), "Bar Chart");
    EXPECT_EQ(tag(c, kGrfTagLeft), "Y-Value");
    EXPECT_EQ(tag(c, kGrfTagBottom), "X-Value");
    EXPECT_EQ(tag(c, kGrfTagRight), "<none>");
    EXPECT_EQ(tag(c, kGrfTagData), "<none>");
    {
        GmLock<ObjRec> r(c);
        EXPECT_EQ(r->fillKind, 1);
        BarChartData* b = grfBarData(r.get());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->code, 233);
        EXPECT_EQ(b->fontSize, 10);
        EXPECT_EQ(std::string(b->face), pageFace());
        // The sheet was closed with OK but no data was typed, so the chart still has no list and
        // no series.
        EXPECT_EQ(b->listLen, 0);
        EXPECT_EQ(grfSeriesCount(r.get()), 0);
        // Bar margins 5s, 4s, 3s, 4s for 10 points on a 3 by 2 inch chart.
        EXPECT_EQ(b->marginLeft, 50);
        EXPECT_EQ(b->marginTop, 40);
        EXPECT_EQ(b->marginRight, 30);
        EXPECT_EQ(b->marginBottom, 40);
    }
    undo();
    EXPECT_EQ(count(), before);
}

// The chart's text colour is its second colour: one that matches the
// chart's background takes the line colour, or the background's opposite.
TEST_F(ChartOnActiveView, TextColourNeverMatchesTheBackground)
{
    // In the third case the white text equals the white background, so the green line colour takes
    // its place. The opposite of the background is used only when the line colour matches it too,
    // as in the last two cases. The line and background colours themselves are expected unchanged.
    struct Case {
        int32_t line, fill, back;
        int32_t wantFill;
    } cases[] = {
        {0x000000, 0x0000FF, 0xFFFFFF, 0x0000FF},  // red text kept
        {0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000},  // white on white: black lines give the text
        {0x00FF00, 0xFFFFFF, 0xFFFFFF, 0x00FF00},
        {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000},  // all white: black
        {0x000000, 0x000000, 0x000000, 0xFFFFFF},  // all black: white
    };
    for (const Case& c : cases) {
        const int32_t colours[3] = {c.line, c.fill, c.back};
        // edMakeChart takes its colours from the page, so they are set before each chart is made,
        // in the order line, fill, background.
        ASSERT_NE(wsSetPageProp(view, kPgaColors, colours), 0);
        const PageRect rect = {1440, 1440, 5760, 4320};
        GmHandle chart = edMakeChart(view, kObtPieChart, &rect);
        ASSERT_NE(chart, nullptr);
        {
            GmLock<ObjRec> r(chart);
            EXPECT_EQ(r->lineColor, c.line);
            EXPECT_EQ(r->fillColor, c.wantFill) << std::hex << c.fill << " on " << c.back;
            EXPECT_EQ(r->backColor, c.back);
        }
        // The chart was never appended to the page, so the test still owns it.
        gmFree(chart);
    }
}

TEST_F(ChartTool, EveryKindOfTheListMakesItsChart)
{
    struct Case {
        const char* listText;
        int16_t type;
        const char* title;
        // Number of series items right after creation: the two plots start with one empty text
        // item, the pie and bar charts with none.
        int16_t items;
    } cases[] = {
        {"X-Y Plot", kObtXYPlot, "XY Plot", 1},
        {"Time-Series", kObtTSPlot, "TS Plot", 1},
        {"Pie Chart", kObtPieChart, "Pie Chart", 0},
        {"Bar Chart", kObtBarChart, "Bar Chart", 0},
    };
    // Each chart is 720 units high and the next starts 1080 lower, at 720, 1800, 2880 and 3960, so
    // no two overlap.
    int32_t y = 720;
    for (const Case& k : cases) {
        const size_t before = count();
        choose(k.listText);
        ASSERT_EQ(wsGetSelType(view), k.type) << k.listText;
        drag(px(1440, y), px(4320, y + 720));
        ASSERT_EQ(count(), before + 1) << k.listText;
        GmHandle c = last();
        EXPECT_EQ(obGetType(c), k.type) << k.listText;
        EXPECT_EQ(tag(c, kGrfTagTop), k.title) << k.listText;
        EXPECT_EQ(tag(c, kGrfTagLeft), "Y-Value") << k.listText;
        EXPECT_EQ(tag(c, kGrfTagBottom), "X-Value") << k.listText;
        GmLock<ObjRec> r(c);
        EXPECT_TRUE(grfCheckRec(r.get())) << k.listText;
        EXPECT_EQ(grfSeriesCount(r.get()), k.items) << k.listText;
        if (k.items) {
            // The plot's one empty text item, the TS plot's from the sheet's OK.
            const unsigned char* item = grfSeriesItem(r.get(), 0);
            ASSERT_NE(item, nullptr);
            ChartSeries head;
            // The item is reached through a byte pointer, so its head is copied out instead of
            // being read in place, which would depend on its alignment.
            memcpy(&head, item, sizeof head);
            EXPECT_EQ(head.code, k.type == kObtXYPlot ? kGrfItemXYText : kGrfItemTSText);
            EXPECT_EQ(head.n, 0);
            EXPECT_STREQ(grfItemText(item), "");
        }
        y += 1080;
    }
}

TEST_F(ChartTool, CancelInTheDialogLeavesTheToolAndMakesNothing)
{
    const size_t before = count();
    DialogDriver d({DlgStep().selectText(kGrfSelIdList, "Pie Chart").press(IDCANCEL)});
    command(1358);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(current(), nullptr);
    // The same gesture that makes a chart with the tool active must do nothing here, which shows
    // that Cancel really left the tool.
    drag(px(1440, 1440), px(4320, 2880));
    EXPECT_EQ(count(), before);
    EXPECT_EQ(boxes.realBoxes(), 0u);
}

TEST_F(ChartTool, OkWithoutAKindKeepsTheDialogThenTheChoiceGoesOn)
{
    // The dialog opens with a kind preselected, so the first step clears the list with index -1
    // before pressing OK. That OK leaves the dialog open, and the second step goes on in the same
    // one.
    DialogDriver d({DlgStep()
                        .run([](HWND w) { SendDlgItemMessageA(w, kGrfSelIdList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0); })
                        .press(IDOK),
                    DlgStep().selectText(kGrfSelIdList, "Time-Series").press(IDOK)});
    command(1358);
    ASSERT_EQ(d.stepsRun(), 2u);
    EXPECT_TRUE(d.seen(0).after.open);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "You did not select a graph type.");
    EXPECT_EQ(wsGetMode(view), kEdDrawMode);
    EXPECT_EQ(wsGetSelType(view), kObtTSPlot);
}

TEST_F(ChartTool, AFlatDragMakesNothingAndTheToolStays)
{
    const size_t before = count();
    choose("Pie Chart");
    // Both ends lie at 1440 vertically, so the rectangle has no height. No sheet opens, which
    // leaves the scripted sheet answer for the real drag below.
    drag(px(1440, 1440), px(4320, 1440));
    EXPECT_EQ(count(), before);
    EXPECT_EQ(wsGetMode(view), kEdDrawMode);
    drag(px(1440, 1440), px(2880, 2880));
    ASSERT_EQ(count(), before + 1);
    EXPECT_EQ(obGetType(last()), kObtPieChart);
}

TEST_F(ChartTool, CancelInTheFirstSheetRemovesTheNewChart)
{
    const size_t before = count();
    choose("Pie Chart", IDCANCEL);
    drag(px(1440, 1440), px(4320, 2880));
    EXPECT_EQ(driver->stepsRun(), 2u);
    EXPECT_EQ(driver->seen(1).before.caption, "Pie Chart Properties");
    // The chart exists while its first sheet is open, so Cancel there has to take it off the page
    // and drop the selection as well.
    EXPECT_EQ(count(), before);
    EXPECT_EQ(current(), nullptr);
}

TEST_F(ChartTool, ThePropertiesCommandOpensTheSheetWithAnUndoStep)
{
    choose("Pie Chart");
    drag(px(1440, 1440), px(4320, 2880));
    GmHandle c = last();
    selSelectObj(view, c);
    settle();
    std::string before;
    {
        GmLock<char> p(c);
        // Keeps the whole memory block, so that after Cancel a change in any byte of the chart is
        // noticed, not only in its texts.
        before.assign(p.get(), gmSize(c));
    }
    {
        DialogDriver d({DlgStep().run([](HWND s) {
            // The edit field belongs to the current page of the sheet, not to the sheet window the
            // driver passes in.
            HWND page = PropSheet_GetCurrentPageHwnd(s);
            SetDlgItemTextA(page, 200, "40 red North");
        }).press(IDCANCEL)});
        command(kEdCmdEditObj);
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.caption, "Pie Chart Properties");
    }
    {
        GmLock<char> p(c);
        EXPECT_EQ(std::string(p.get(), gmSize(c)), before);
    }
    // The step recorded before the sheet is dropped again.
    EXPECT_EQ(undoKind(), 0);
    {
        DialogDriver d({DlgStep().run([](HWND s) {
            HWND page = PropSheet_GetCurrentPageHwnd(s);
            SetDlgItemTextA(page, 200, "40 red North\r\n60 blue South");
        }).press(IDOK)});
        command(kEdCmdEditObj);
        ASSERT_EQ(d.stepsRun(), 1u);
    }
    EXPECT_EQ(tag(c, kGrfTagData), "40 red North\r\n60 blue South");
    EXPECT_NE(undoKind(), 0);
    EXPECT_TRUE(wsIsModified(view));
    undo();
    // The chart is looked up again with last(), since undo need not bring the object back under
    // the old handle.
    EXPECT_EQ(tag(last(), kGrfTagData), "<none>");
}

TEST_F(ChartTool, NoMemoryMakesNoChartAndLeaksNothing)
{
    const PageRect r = {1440, 1440, 4320, 3600};
    bool made = false;
    // Each round lets edMakeChart get one allocation further before it fails, until a round goes
    // through. Every round, failed or not, has to end with as many live blocks as it began with.
    for (int n = 1; n <= 60 && !made; ++n) {
        LeakCheck leaks;
        gmFailAfter(n);
        GmHandle c = edMakeChart(view, kObtBarChart, &r);
        // Switches the failure off before the checks, so that their own allocations can't be hit.
        gmFailAfter(0);
        if (c) {
            GmLock<ObjRec> rec(c);
            EXPECT_TRUE(grfCheckRec(rec.get())) << n;
            made = true;
        }
        gmFree(c);
        EXPECT_EQ(leaks.delta(), 0) << n;
    }
    // Guards against a loop that only ever saw failures: a chart has to succeed within 60 rounds.
    // The three calls below are refused for their input: an unsupported type, a type that is no
    // chart, and no rectangle.
    EXPECT_TRUE(made);
    EXPECT_EQ(edMakeChart(view, 133, &r), nullptr);
    EXPECT_EQ(edMakeChart(view, kObtRectangle, &r), nullptr);
    EXPECT_EQ(edMakeChart(view, kObtBarChart, nullptr), nullptr);
}

struct ChartFont : ChartTool {
    GmHandle chart = nullptr;
    void SetUp() override
    {
        ChartTool::SetUp();
        const PageRect r = {1440, 1440, 5760, 4320};
        // Made without the tool, so there is no dialog to answer and no undo step to begin with.
        // The tests below rely on that when they expect undoKind() to be 0.
        chart = edMakeChart(view, kObtBarChart, &r);
        ASSERT_NE(chart, nullptr);
        wsAppendObj(view, chart);
        selSelectObj(view, chart);
        settle();
    }
    int32_t fontSize(GmHandle h)
    {
        GmLock<ObjRec> r(h);
        BarChartData* b = grfBarData(r.get());
        // -1 stands for a record without bar chart data, a value no expected size can equal.
        return b ? b->fontSize : -1;
    }
};

TEST_F(ChartFont, TheSizeCommandSetsTheChartsSizeUndoably)
{
    DialogDriver d({dlgSetPress(1102, "14", IDOK)});
    command(455);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(d.seen(0).before.caption, "Font Size");
    EXPECT_EQ(fontSize(chart), 14);
    EXPECT_EQ(current(), chart);
    EXPECT_EQ(undoKind(), 1);
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_EQ(tag(chart, kGrfTagTop), "Bar Chart");
    GmHandle back = undo();
    ASSERT_NE(back, nullptr);
    // The old size is read from the handle undo() returned, not from chart, which named the object
    // before the undo.
    EXPECT_EQ(fontSize(back), 10);
}

TEST_F(ChartFont, CancelKeepsTheSizeAndRecordsNothing)
{
    DialogDriver d({dlgPress(IDCANCEL)});
    command(455);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(fontSize(chart), 10);
    EXPECT_EQ(undoKind(), 0);
}

TEST_F(ChartFont, TheFontCommandOpensTheFontDialogOnTheChart)
{
    // The size the common chooser hands back under the test display is the
    // chooser's business (foundation); here: the dialog, the undo step and
    // the modified form.
    DialogDriver d({dlgPress(IDOK)});
    command(460);
    ASSERT_EQ(d.stepsRun(), 1u);
    // A combo box under this id tells the font chooser from the plain size dialog of command 455.
    EXPECT_EQ(d.seen(0).before.at(1138).className, "COMBOBOX");
    EXPECT_FALSE(d.seen(0).after.open);
    EXPECT_EQ(current(), chart);
    EXPECT_EQ(undoKind(), 1);
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_EQ(tag(chart, kGrfTagTop), "Bar Chart");
}

TEST_F(ChartFont, OtherTypesHaveNoFontCommandHere)
{
    GmHandle box = add(1440, 5040, 1440, 720);
    selSelectObj(view, box);
    settle();
    DialogDriver d({dlgPress(IDCANCEL)});
    command(455);
    command(460);
    // Neither command opened a dialog for the rectangle, so the scripted Cancel was never used.
    EXPECT_EQ(d.stepsRun(), 0u);
    EXPECT_EQ(undoKind(), 0);
    EXPECT_FALSE(edChartFont(view, nullptr, true));
}
}  // namespace
