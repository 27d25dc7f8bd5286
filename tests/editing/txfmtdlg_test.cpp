// "Text Formating" on its own and through the text-formatting command (707)
// of a real page view: what the dialog shows, what OK writes into the column
// settings, the two style sub-dialogs, Cancel, the refused values, and the
// columns the command lays out.
#include "tests/editing/edtest_util.h"
#include <cstring>
#include <string>
#include "editing/edcmd.h"
#include "editing/edtxformat.h"
#include "editing/selcur.h"
#include "editing/txfmtdlg.h"
#include "editing/udstep.h"
#include "formlogic/stydlg.h"
#include "richtext/txcolumns.h"
#include "richtext/txtext.h"
#include "tests/formlogic/fldmake.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Builds a step that clicks the control numbered id in whichever dialog is open when the step
// runs. Callers chain the closing press themselves, because the two sub-dialogs are left by
// different buttons: IDOK for the frame styles, kStyOk for the border styles.
DlgStep fmtDlgClicked(int id)
{
    DlgStep s;
    // The id is captured by value because the lambda runs inside the dialog, long after this
    // function has returned.
    s.run([id](HWND d) { SendDlgItemMessageA(d, id, BM_CLICK, 0, 0); });
    return s;
}

// Known starting values for the dialog tests. Borders are held in twentieths of a point, so 100
// shows as 5. The style words carry one choice per byte: in 0x0103 the low byte 3 matches button
// 1103 and the high byte 1 matches button 1201.
ColumnSettings settings()
{
    ColumnSettings cs;
    // Clears the fields not set below, so the byte comparisons in the Cancel and refusal tests
    // start from known contents.
    memset(&cs, 0, sizeof cs);
    cs.size = sizeof cs;
    cs.fixed = 180;
    cs.left = 1000;
    cs.top = 1000;
    cs.right = 4000;
    cs.bottom = 2000;
    cs.count = 2;
    cs.hBorder = 100;   // 5 points
    cs.vBorder = 100;
    cs.frameStyle = 0x0103;
    cs.frameCorner = 0x00050005;
    cs.columnRule = 0x0200;
    return cs;
}

// Differs from the rectangle in settings() on all four sides, so a side that the extend box failed
// to copy would show.
const PageRect kPage = {720, 720, 11520, 15120};

// The whole structure as a string, so one comparison catches a change in any field. The explicit
// length is needed because the structure holds zero bytes, which would otherwise end the string.
std::string bytes(const ColumnSettings& cs) { return std::string(reinterpret_cast<const char*>(&cs), sizeof cs); }
}  // namespace

TEST(TxFmtDialog, OpensOnTheSettingsAndOkWritesColumnsAndBorders)
{
    // Lives outside the loop, so the count at the end covers the five cases together: even "x" and
    // "many" must be taken as 0 without a message.
    MsgRecorder boxes;
    struct Case {
        const char* columns;
        const char* border;
        int16_t count;
        int32_t border20;
    } cases[] = {
        {"0", "3", 0, 60},
        {"2", "6", 2, 120},
        {"16", "64", 16, 1280},
        {"1", "0", 1, 0},
        {"x", "many", 0, 0},
    };
    for (const Case& c : cases) {
        ColumnSettings cs = settings();
        // The dialog is modal, so its steps must be queued before txFmtDialog is called; the call
        // returns once a step closes the dialog.
        DialogDriver d({DlgStep().set(kTxFmtColumns, c.columns).set(kTxFmtBorder, c.border).press(IDOK)});
        EXPECT_EQ(txFmtDialog(nullptr, &cs, &kPage), 1) << c.columns;
        const DlgSnapshot& s = d.seen(0).before;
        EXPECT_EQ(s.caption, "Text Formating");
        EXPECT_EQ(s.text(kTxFmtFrame), "Frame Style...");
        EXPECT_EQ(s.text(kTxFmtRule), "Border Style...");
        EXPECT_EQ(s.text(kTxFmtExtend), "Extend text to entire page width");
        EXPECT_EQ(s.at(kTxFmtExtend).checked, 0);
        EXPECT_EQ(cs.count, c.count) << c.columns;
        // Points times twenty: "6" is stored as 120 and the upper limit "64" as 1280, the same
        // value for both directions.
        EXPECT_EQ(cs.hBorder, c.border20) << c.border;
        EXPECT_EQ(cs.vBorder, c.border20) << c.border;
        // The rest as it was.
        EXPECT_EQ(cs.left, 1000);
        EXPECT_EQ(cs.right, 4000);
        EXPECT_EQ(cs.frameStyle, 0x0103);
        EXPECT_EQ(cs.frameCorner, 0x00050005);
        EXPECT_EQ(cs.columnRule, 0x0200);
    }
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(TxFmtDialog, ShowsTheCountAndTheBorderInPoints)
{
    ColumnSettings cs = settings();
    DialogDriver d({DlgStep().press(IDCANCEL)});
    EXPECT_EQ(txFmtDialog(nullptr, &cs, &kPage), 0);
    EXPECT_EQ(d.seen(0).before.text(kTxFmtColumns), "2");
    // The stored 100 divided by 20.
    EXPECT_EQ(d.seen(0).before.text(kTxFmtBorder), "5");
}

TEST(TxFmtDialog, FrameAndBorderStylesGoToTheSettings)
{
    ColumnSettings cs = settings();
    // The sub-dialogs are first looked at, then answered.
    DialogDriver d({DlgStep().press(kTxFmtFrame), DlgStep().press(0), fmtDlgClicked(1101).press(IDOK),
                    DlgStep().press(kTxFmtRule), DlgStep().press(0), fmtDlgClicked(1204).press(kStyOk),
                    DlgStep().press(IDOK)});
    // Seven steps in order: main dialog, frame styles looked at, frame styles answered, main,
    // border styles looked at, border styles answered, main. So seen(1) and seen(4) are the
    // looking steps, where press(0) leaves the sub-dialog open for the step after it.
    EXPECT_EQ(txFmtDialog(nullptr, &cs, &kPage), 1);
    EXPECT_EQ(d.seen(1).before.caption, "Frame Style");
    EXPECT_EQ(d.seen(1).before.at(1103).checked, 1);
    EXPECT_EQ(d.seen(1).before.at(1201).checked, 1);
    EXPECT_EQ(d.seen(4).before.caption, "Border Style");
    // The rule 0x0200 carries its line type in the high byte, and 2 selects button 1202. Clicking
    // 1204 later turns the word into 0x0400.
    EXPECT_EQ(d.seen(4).before.at(1202).checked, 1);
    // A rectangle frame has no corner; the rule is the dash line type.
    EXPECT_EQ(cs.frameStyle, 0x0101);
    EXPECT_EQ(cs.frameCorner, 0);
    EXPECT_EQ(cs.columnRule, 0x0400);
}

// The counterpart of the rectangle case. Button 1205 replaces the high byte alone, 0x0103 becoming
// 0x0503; the low byte stays 3, so the corner must survive.
TEST(TxFmtDialog, ARoundedFrameKeepsItsCorner)
{
    ColumnSettings cs = settings();
    DialogDriver d({DlgStep().press(kTxFmtFrame), fmtDlgClicked(1205).press(IDOK), DlgStep().press(IDOK)});
    EXPECT_EQ(txFmtDialog(nullptr, &cs, &kPage), 1);
    EXPECT_EQ(cs.frameStyle, 0x0503);
    EXPECT_EQ(cs.frameCorner, 0x00050005);
}

TEST(TxFmtDialog, ExtendTakesThePageRectangle)
{
    ColumnSettings cs = settings();
    DialogDriver d({DlgStep().check(kTxFmtExtend).press(IDOK)});
    EXPECT_EQ(txFmtDialog(nullptr, &cs, &kPage), 1);
    EXPECT_EQ(cs.left, 720);
    EXPECT_EQ(cs.top, 720);
    EXPECT_EQ(cs.right, 11520);
    EXPECT_EQ(cs.bottom, 15120);
}

// Both sub-dialogs are left with OK before the main dialog is cancelled, so their results must not
// reach the caller's settings until the main OK.
TEST(TxFmtDialog, CancelAfterBothSubDialogsLeavesTheSettings)
{
    ColumnSettings cs = settings();
    const std::string before = bytes(cs);
    DialogDriver d({DlgStep().set(kTxFmtColumns, "4").press(kTxFmtFrame), fmtDlgClicked(1101).press(IDOK),
                    DlgStep().press(kTxFmtRule), fmtDlgClicked(1204).press(kStyOk),
                    DlgStep().check(kTxFmtExtend).press(IDCANCEL)});
    EXPECT_EQ(txFmtDialog(nullptr, &cs, &kPage), 0);
    // Proves that both sub-dialogs really opened and were answered; otherwise unchanged settings
    // would say nothing.
    EXPECT_EQ(d.stepsRun(), 5u);
    EXPECT_EQ(bytes(cs), before);
}

// 17 and 65 are the first values past the limits. 99999999999 does not fit in 32 bits, and 300
// would become 44, a valid border, if it were cut to a byte (300 - 256).
TEST(TxFmtDialog, ValuesOutOfRangeAreRefusedAndTheDialogStays)
{
    struct Case {
        const char* columns;
        const char* border;
        const char* message;
        int focus;
    } cases[] = {
        {"17", "3", "Number of text columns must be between 0 and 16.", kTxFmtColumns},
        {"99999999999", "3", "Number of text columns must be between 0 and 16.", kTxFmtColumns},
        {"2", "65", "Border offsets must be between 0 and 64 points.", kTxFmtBorder},
        {"2", "300", "Border offsets must be between 0 and 64 points.", kTxFmtBorder},
    };
    for (const Case& c : cases) {
        // One recorder per case, so exactly one message is expected from each refused OK.
        MsgRecorder boxes;
        ColumnSettings cs = settings();
        const std::string before = bytes(cs);
        int focused = 0;
        // The first step's OK must leave the dialog open. The second step notes which field got
        // the focus and then cancels; it writes through a reference, so focused has to be declared
        // before the driver.
        DialogDriver d({DlgStep().set(kTxFmtColumns, c.columns).set(kTxFmtBorder, c.border).press(IDOK),
                        DlgStep().run([&focused](HWND dlg) { focused = GetDlgCtrlID(GetFocus()); (void)dlg; })
                            .press(IDCANCEL)});
        EXPECT_EQ(txFmtDialog(nullptr, &cs, &kPage), 0) << c.columns << " " << c.border;
        // Two steps run means that the dialog outlived the refused OK.
        ASSERT_EQ(d.stepsRun(), 2u);
        EXPECT_TRUE(d.seen(0).after.open) << c.border;
        ASSERT_EQ(boxes.count(), 1u) << c.border;
        EXPECT_EQ(boxes.last().text, c.message);
        EXPECT_EQ(focused, c.focus) << c.border;
        EXPECT_EQ(bytes(cs), before);
    }
    // The border is never cut to a byte: 300 points is refused, not 44.
    MsgRecorder boxes;
    ColumnSettings cs = settings();
    DialogDriver d({DlgStep().set(kTxFmtBorder, "300").press(IDOK), DlgStep().set(kTxFmtBorder, "44").press(IDOK)});
    // The same dialog accepts a corrected value after a refusal: 44 points are stored as 44 * 20 =
    // 880.
    EXPECT_EQ(txFmtDialog(nullptr, &cs, &kPage), 1);
    EXPECT_EQ(cs.hBorder, 880);
}

// The spins go round between 1 and the upper limit: up from 16 gives 1, down from 1 gives 16, and
// likewise with 64. Zero can be typed but is not reached by these wraps.
TEST(TxFmtDialog, SpinsStepAndWrap)
{
    struct Case {
        int edit, spin;
        const char* typed;
        int code;
        const char* shown;
    } cases[] = {
        {kTxFmtColumns, kTxFmtColumnsSpin, "2", SB_LINEUP, "3"},
        {kTxFmtColumns, kTxFmtColumnsSpin, "16", SB_LINEUP, "1"},
        {kTxFmtColumns, kTxFmtColumnsSpin, "1", SB_LINEDOWN, "16"},
        {kTxFmtBorder, kTxFmtBorderSpin, "64", SB_LINEUP, "1"},
        {kTxFmtBorder, kTxFmtBorderSpin, "1", SB_LINEDOWN, "64"},
    };
    for (const Case& c : cases) {
        ColumnSettings cs = settings();
        DialogDriver d({DlgStep().set(c.edit, c.typed).scroll(c.spin, c.code).press(IDCANCEL)});
        txFmtDialog(nullptr, &cs, &kPage);
        // The before snapshot is taken after the step's own typing and scrolling but ahead of its
        // press, so it already shows the stepped value.
        EXPECT_EQ(d.seen(0).before.text(c.edit), c.shown) << c.typed;
    }
}

namespace {
// A page view in select mode with one selected text object that has no columns and a border of 6.
// The recorder spans the whole test, so a test that expects messages from several commands must
// clear it in between.
struct TextFormat : ActiveView {
    MsgRecorder boxes;
    GmHandle text = nullptr;
    void SetUp() override
    {
        ActiveView::SetUp();
        text = addText(0, 6);
        // The command refuses to run in another mode, as the mode 5 case further down shows.
        wsSetModeWord(view, kSelMode);
        selSelectObj(view, text);
    }
    // Appends a fixed-pitch, wrapping text to the view. Here the border is in whole points and one
    // byte wide, unlike the twentieths in ColumnSettings.
    GmHandle addText(int columns, int border)
    {
        LOGFONTA lf = {};
        lf.lfHeight = -240;
        strcpy(lf.lfFaceName, "Courier New");
        TxFormat f;
        txInitFormat(&f, &lf, kTxfFixed | kTxfWrap, 0, 1, 4, 0);
        f.fixedPitch = 100;
        f.hBorder = f.vBorder = static_cast<uint8_t>(border);
        f.columnCount = static_cast<int16_t>(columns);
        const int32_t colors[3] = {0, 0, 0xFFFFFF};
        const PageRect rc = {1000, 1000, 5000, 3000};
        GmHandle h = txCreateObj(&rc, colors, &f, "one two three four five six seven eight nine ten");
        wsAppendObj(view, h);
        return h;
    }
    static TxFormat format(GmHandle h)
    {
        GmLock<ObjRec> r(h);
        // Returned by value, because the pointer is good only while the record is locked and the
        // lock ends with this function.
        return *txFormatOf(r.get());
    }
};
}  // namespace

TEST_F(TextFormat, TwoColumnsWithBorderSix)
{
    DialogDriver d({DlgStep().set(kTxFmtColumns, "2").set(kTxFmtBorder, "6").press(IDOK)});
    edCommand(view, text, kEdCmdTextFormat, 0);
    // One step run shows that the command really opened the dialog.
    ASSERT_EQ(d.stepsRun(), 1u);
    const TxFormat f = format(text);
    EXPECT_EQ(f.columnCount, 2);
    // Typed 6 points arrive as 6: the dialog's 120 twentieths are turned back into points for the
    // text's format.
    EXPECT_EQ(f.hBorder, 6);
    EXPECT_EQ(f.vBorder, 6);
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_NE(udGetSaved(view), nullptr);
    EXPECT_EQ(boxes.count(), 0u);
}

// The dialog offers 1 column and 4 points in place of two zeros. Those are suggestions: after
// Cancel the record still holds 0 and the view is not marked as modified.
TEST_F(TextFormat, ATextWithoutColumnsOrBordersStartsAtFourPoints)
{
    GmHandle h = addText(0, 0);
    selSelectObj(view, h);
    DialogDriver d({DlgStep().press(IDCANCEL)});
    EXPECT_EQ(edTextFormat(view, h), 0);
    EXPECT_EQ(d.seen(0).before.text(kTxFmtColumns), "1");
    EXPECT_EQ(d.seen(0).before.text(kTxFmtBorder), "4");
    EXPECT_EQ(format(h).hBorder, 0);
    EXPECT_FALSE(wsIsModified(view));
}

TEST_F(TextFormat, OneColumnTakesTheFrameAndBorders)
{
    // The numbers are typed before the frame sub-dialog is opened, so they must survive the trip
    // through it.
    DialogDriver d({DlgStep().set(kTxFmtColumns, "0").set(kTxFmtBorder, "10").press(kTxFmtFrame),
                    fmtDlgClicked(1101).press(IDOK), DlgStep().press(IDOK)});
    EXPECT_EQ(edTextFormat(view, text), 1);
    const TxFormat f = format(text);
    // Either 0 or 1 is accepted here, since both mean a text that is not split.
    EXPECT_LE(f.columnCount, 1);
    EXPECT_EQ(f.hBorder, 10);
    EXPECT_EQ(f.vBorder, 10);
    EXPECT_EQ(f.frameStyle & 0xFF, 1);
    EXPECT_EQ(f.frameCorner, 0);
}

TEST_F(TextFormat, OtherObjectsAndOtherModesAreRefused)
{
    GmHandle rect = makeRecord(kObtRectangle, nullptr, 8, {0, 0, 500, 500});
    wsAppendObj(view, rect);
    struct Case {
        GmHandle obj;
        int16_t mode;
        const char* message;
    } cases[] = {
        {rect, kSelMode, "Text-formating command is available for text object only."},
        {nullptr, kSelMode, "Text-formating command is available for text object only."},
        {text, 5, "You must end text editing in order to use the Text-formating command"},
    };
    // The driver's step must stay unused, since a refusal comes before the dialog opens. The third
    // case uses the valid text, so the mode alone causes that refusal.
    for (const Case& c : cases) {
        wsSetModeWord(view, c.mode);
        boxes.clear();
        DialogDriver d({DlgStep().press(IDOK)});
        edCommand(view, c.obj, kEdCmdTextFormat, 0);
        EXPECT_EQ(d.stepsRun(), 0u) << c.message;
        ASSERT_EQ(boxes.count(), 1u) << c.message;
        EXPECT_EQ(boxes.last().text, c.message);
    }
    EXPECT_EQ(format(text).columnCount, 0);
    EXPECT_FALSE(wsIsModified(view));
}
