// The border offset command (714) on a real page view: the "number_1"
// dialog it opens, both offsets it sets, and what it refuses.
#include "tests/editing/edtest_util.h"
#include <cstring>
#include <string>
#include "editing/edcmd.h"
#include "editing/edtxborder.h"
#include "editing/selcur.h"
#include "formlogic/numdlg.h"
#include "tests/formlogic/fldmake.h"
#include "richtext/txtext.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Checks the command that changes a text's border offsets by driving its number dialog. SetUp puts
// a text with offsets of 6 on the page, switches to select mode and selects it. A test scripts the
// answers in a DialogDriver before it issues the command, because the dialog holds up the caller
// until it closes. The results are then read from the text's format, its rectangle and the form's
// modified flag, while the recorder notes the message boxes.
struct BorderOffset : ActiveView {
    MsgRecorder boxes;
    GmHandle text = nullptr;
    void SetUp() override
    {
        ActiveView::SetUp();
        text = addText(0);
        wsSetModeWord(view, kSelMode);
        selSelectObj(view, text);
    }
    GmHandle addText(int32_t flags)
    {
        LOGFONTA lf = {};
        lf.lfHeight = -240;
        strcpy(lf.lfFaceName, "Courier New");
        TxFormat f;
        txInitFormat(&f, &lf, flags, 0, 1, 4, 0);
        f.fixedPitch = 100;   // widths that do not depend on the fonts at hand
        // Both offsets start at 6, the value that the expected rectangles below are reckoned from.
        f.hBorder = f.vBorder = 6;
        const int32_t colors[3] = {0, 0, 0xFFFFFF};
        const PageRect rc = {1000, 1000, 4000, 2000};
        GmHandle h = txCreateObj(&rc, colors, &f, "border");
        wsAppendObj(view, h);
        return h;
    }
    static TxFormat format(GmHandle h)
    {
        GmLock<ObjRec> r(h);
        // The format is returned by value, so the caller's copy outlives the lock.
        return *txFormatOf(r.get());
    }
};
}  // namespace

TEST_F(BorderOffset, TheCommandAsksAndSetsBothOffsets)
{
    DialogDriver d({DlgStep().press(0), DlgStep().set(kNumValue, "10").press(IDOK)});
    edCommand(view, text, 714, 0);
    ASSERT_EQ(d.stepsRun(), 2u);
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Text border offset");
    EXPECT_EQ(s.text(kNumPrompt), "Offset in points");
    // The snapshot precedes the first step, so it shows the offset taken from the text and not a
    // typed one.
    EXPECT_EQ(s.text(kNumValue), "6");
    EXPECT_EQ(format(text).hBorder, 10);
    EXPECT_EQ(format(text).vBorder, 10);
    // Four points more on every side, in page units.
    const PageRect r = rectOf(text);
    // A point is 20 page units: (10 - 6) * 20 = 80, so 1000 becomes 920 and 4000 becomes 4080.
    EXPECT_EQ(r.left, 920);
    EXPECT_EQ(r.top, 920);
    EXPECT_EQ(r.right, 4080);
    EXPECT_EQ(r.bottom, 2080);
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(BorderOffset, SpinWrapsAndTypedValuesStayInRange)
{
    struct Case {
        const char* typed;
        int spin;          // -1: none (SB_LINEUP is 0)
        int offset;
        PageRect rect;
    } cases[] = {
        {"32", SB_LINEUP, 0, {1120, 1120, 3880, 1880}},
        {"0", SB_LINEDOWN, 32, {480, 480, 4520, 2520}},
        {"99", -1, 32, {480, 480, 4520, 2520}},
        {"7", SB_LINEUP, 8, {960, 960, 4040, 2040}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh text, since the previous one no longer has offsets of 6.
        GmHandle h = addText(0);
        selSelectObj(view, h);
        DlgStep step;
        step.set(kNumValue, c.typed);
        // SB_LINEUP is 0, so the test has to let zero through and stop just the -1.
        if (c.spin >= 0) step.scroll(kNumBar, c.spin, true);
        DialogDriver d({step.press(IDOK)});
        EXPECT_EQ(edBorderOffset(view, h), 1) << c.typed;
        EXPECT_EQ(format(h).hBorder, c.offset) << c.typed;
        EXPECT_EQ(format(h).vBorder, c.offset) << c.typed;
        const PageRect r = rectOf(h);
        EXPECT_EQ(r.left, c.rect.left) << c.typed;
        EXPECT_EQ(r.top, c.rect.top) << c.typed;
        EXPECT_EQ(r.right, c.rect.right) << c.typed;
        EXPECT_EQ(r.bottom, c.rect.bottom) << c.typed;
    }
}

TEST_F(BorderOffset, CancelOrTheSameValueChangesNothing)
{
    const char* answers[] = {"cancel", "6"};
    for (const char* a : answers) {
        DlgStep step;
        if (std::string(a) == "cancel") step.set(kNumValue, "20").press(IDCANCEL);
        else step.set(kNumValue, a).press(IDOK);
        DialogDriver d({step});
        // An answer of 0 means that nothing changed. Confirming the 6 already there counts as no
        // change and must not mark the form modified, even though the dialog did open.
        EXPECT_EQ(edBorderOffset(view, text), 0) << a;
        EXPECT_EQ(d.stepsRun(), 1u) << a;
        EXPECT_EQ(format(text).hBorder, 6) << a;
        EXPECT_EQ(rectOf(text).left, 1000) << a;
        EXPECT_FALSE(wsIsModified(view)) << a;
    }
}

TEST_F(BorderOffset, AFixedFrameKeepsItsWidth)
{
    GmHandle h = addText(kTxfFixed | kTxfWrap);
    selSelectObj(view, h);
    const PageRect before = rectOf(h);
    DialogDriver d({DlgStep().set(kNumValue, "12").press(IDOK)});
    EXPECT_EQ(edBorderOffset(view, h), 1);
    EXPECT_EQ(format(h).hBorder, 12);
    EXPECT_EQ(format(h).vBorder, 12);
    const PageRect after = rectOf(h);
    // A text that grows with its contents would move each side by (12 - 6) * 20 = 120. In a fixed
    // frame the offsets take their room from the inside, so left, right and top stay; the bottom
    // is not compared.
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.top, before.top);
}

TEST_F(BorderOffset, OtherObjectsAndOtherModesAreRefused)
{
    GmHandle rect = makeRecord(kObtRectangle, nullptr, 8, {0, 0, 500, 500});
    wsAppendObj(view, rect);
    struct Case {
        GmHandle obj;
        int16_t mode;
        const char* message;
    } cases[] = {
        {rect, kSelMode, "Border Offset command is available for text object only."},
        {nullptr, kSelMode, "Border Offset command is available for text object only."},
        {text, 5, "Must be in select mode to use the Boarder Offset command"},
    };
    for (const Case& c : cases) {
        wsSetModeWord(view, c.mode);
        // Cleared in each pass so that the count below covers one case.
        boxes.clear();
        // The step is there to close a dialog that opens against expectation; a count of 0 steps
        // proves that the refusal came first.
        DialogDriver d({DlgStep().press(IDOK)});
        EXPECT_EQ(edCommand(view, c.obj, 714, 0), 0);
        EXPECT_EQ(d.stepsRun(), 0u) << c.message;
        ASSERT_EQ(boxes.count(), 1u) << c.message;
        // The message is compared character for character, its spelling included.
        EXPECT_EQ(boxes.last().text, c.message);
    }
    wsSetModeWord(view, kSelMode);
    EXPECT_EQ(format(text).hBorder, 6);
    EXPECT_FALSE(wsIsModified(view));
}
