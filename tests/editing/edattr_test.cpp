// The Attribute commands on a real page view: the pen dialog in points and
// in printer dots with Hair units, line ends found on the line, the hatch,
// fill kind and gradient commands, the colours by object type, the page's
// defaults when nothing is selected, and the refusal of a locked object.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "editing/edattr.h"
#include "editing/edcolor.h"
#include "editing/cgdlg.h"
#include "editing/edfill.h"
#include "editing/gptmode.h"
#include "editing/kinddata.h"
#include "editing/linesym.h"
#include "formlogic/stydlg.h"
#include "graphics/grlnend.h"
#include "model/obfill.h"
#include "model/pg.h"
#include "richtext/txcode.h"
#include "richtext/txtext.h"
#include "tests/editing/seltest_util.h"
#include "tests/formlogic/fldmake.h"
#include "tests/support/dlgdriver.h"
#include "workspace/clr.h"
#include "workspace/wsview.h"

namespace {
// Colours are COLORREF values with red in the low byte, so 0x0000FF is red and the 0x00FFFF used
// in a text below is yellow.
const int32_t kRed = 0x0000FF, kGreen = 0x00FF00;
const char kLockedColor[] =
    "Can not change the color of the object because the object is either locked or in a non-editable layer";

// Copies the whole record, header and trailing data alike, so a comparison of two results covers
// the length and each byte. The lock ends on return, so the copy can be kept across commands. A
// handle that does not lock gives an empty string.
std::string attrBytesOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? std::string(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length)) : std::string();
}

// Returns the header by value so that an expectation holds no lock while the next command runs.
// Unlike attrBytesOf it does not test the lock, so the handle must be a live object.
ObjRec hdrOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return *r.get();
}

FillPattern stripes()
{
    FillPattern p;
    obPatternInit(&p);
    // Clearing rows 0, 4, 8 and 12 makes the pattern differ from what obPatternInit leaves. The
    // pattern kind test depends on this: a default fresh from obPatternInit counts as no pattern
    // there, while this one is applied.
    for (int i = 0; i < 16; i += 4) p.rows[i] = 0x00;
    return p;
}

// The helpers build an object, append it to the page and let the test select it. The test then
// sends a command and compares the record, the undo kind and the modified flag with what they
// were. Objects are completed before wsAppendObj, so building them goes through no attribute
// command.
struct AttrCmds : SelView {
    GmHandle select(GmHandle h)
    {
        selSelectObj(view, h);
        settle();
        return h;
    }
    GmHandle ellipseWithPattern()
    {
        GmHandle o = boxObj(kObtEllipse, 2880, 2880, 1440, 960, 0, kFillPattern);
        const FillPattern p = stripes();
        obSetPatternFill(o, &p);
        wsAppendObj(view, o);
        return o;
    }
    // The fill kind is written straight into the record, under a lock that closes before the field
    // is appended.
    GmHandle entryField(uint8_t fill)
    {
        GmHandle f = makeField(kObtEntry, 1, 0, -200, PageRect{1440, 4320, 4320, 4680});
        {
            GmLock<ObjRec> r(f);
            r->fillKind = fill;
        }
        wsAppendObj(view, f);
        return f;
    }
    // A text whose words carry their own foreground and background codes.
    GmHandle colouredText()
    {
        char buf[64];
        char* p = buf;
        // Each code goes in front of the words it colours, and txPutIntCode returns the number of
        // bytes it wrote. "Red" is copied without its terminator because another code follows; the
        // five bytes of "Back" include the zero that ends the text.
        p += txPutIntCode(p, kTxColor, 0x00FF00);
        memcpy(p, "Red", 3);
        p += 3;
        p += txPutIntCode(p, kTxBackColor, 0x00FFFF);
        memcpy(p, "Back", 5);
        LOGFONTA lf = {};
        lf.lfHeight = -240;
        strcpy(lf.lfFaceName, "Courier New");
        TxFormat f;
        txInitFormat(&f, &lf, 0, 0, 1, 4, 0);
        f.fixedPitch = 100;
        const int32_t colors[3] = {0, 0, 0xFFFFFF};
        const PageRect rc = {1440, 5760, 4320, 6480};
        GmHandle h = txCreateObj(&rc, colors, &f, buf);
        wsAppendObj(view, h);
        return h;
    }
    static int codesOf(GmHandle text, int kind)
    {
        GmLock<ObjRec> r(text);
        const char* t = txTextOf(r.get());
        int n = 0;
        // The search resumes behind the code just found, by its own length; resuming at the code
        // itself would find it again without end. An object without text counts as 0.
        for (const char* c = t ? txFindKind(t, kind) : nullptr; c; c = txFindKind(c + txCodeLen(c), kind)) ++n;
        return n;
    }
    // Only an address reaches wsSetPageProp, with no size, so T must be exactly the type the
    // property stores, such as int16_t for a line end size. A failed assertion leaves this helper
    // only, and the calling test runs on.
    template <class T>
    void setProp(int code, const T& value)
    {
        ASSERT_EQ(wsSetPageProp(view, code, &value), 1);
    }
    int16_t pageHeaderPen()
    {
        ObjRec h = {};
        wsGetPageProp(view, kPgaHeader, &h);
        return h.lineWidth;
    }
    // The value starts at zero and wsGetPageProp fills it through a bare pointer, so T has to
    // match the stored type here too.
    template <class T>
    T prop(int code)
    {
        T v{};
        wsGetPageProp(view, code, &v);
        return v;
    }
    // The WM_COMMAND ids posted to the view, taken out of the queue.
    std::vector<int> postedCommands()
    {
        // Removing the messages also keeps the posted dialogs from opening later in the test. A
        // call made just before the tested step empties the queue, so the next call returns only
        // what that step posted.
        std::vector<int> ids;
        MSG m;
        while (PeekMessageA(&m, view, WM_COMMAND, WM_COMMAND, PM_REMOVE)) ids.push_back(LOWORD(m.wParam));
        return ids;
    }
};
}  // namespace

TEST(PenWidths, ShownInPointsOrPrinterDotsAndBack)
{
    // Without 0x8000 a width is shown in points of 20 twips: 200 gives 10, and 30 gives 1 because
    // the fraction is cut. With 0x8000 it is shown in dots, stored * dpi / 1440: 48 at 300 dpi
    // gives 10 and 20 gives 4. A dpi of 0 counts as 300, and the result is at least 1.
    struct Case {
        uint16_t style;
        int32_t stored, dpi, shown;
    } shown[] = {
        {0, 200, 300, 10},        {0, 30, 300, 1},         {0, 10, 300, 1},   // under 1 shows 1
        {0x8000, 48, 300, 10},    {0x8000, 20, 300, 4},    {0x8000, 48, 600, 20},
        {0x8000, 48, 0, 10},      {0x8000, 2, 300, 1},     {0x0400, 100, 300, 5},
    };
    for (const Case& c : shown) EXPECT_EQ(c.shown, edPenShownWidth(c.style, c.stored, c.dpi)) << c.stored;
    // The way back multiplies points by 20 and turns dots into twips by 1440 / dpi, again cutting
    // the fraction: 4 dots at 600 dpi are 9.6 and are stored as 9. A round trip can therefore lose
    // part of a twip.
    struct Back {
        int32_t shown;
        bool hair;
        int32_t dpi, stored;
    } back[] = {{10, false, 300, 200}, {3, false, 600, 60}, {10, true, 300, 48}, {4, true, 600, 9}, {10, true, 0, 48}};
    for (const Back& b : back) EXPECT_EQ(b.stored, edPenStoredWidth(b.shown, b.hair, b.dpi)) << b.shown;
}

TEST_F(AttrCmds, LineShowsPointsAndSetsStyleAndWidthUnderUndo)
{
    GmHandle o = select(add(1440, 1440, 1440, 720));
    {
        GmLock<ObjRec> r(o);
        r->lineWidth = 200;
    }
    const std::string before = attrBytesOf(o);
    // The check box is set first and its click notification sent after it, so the dialog's handler
    // sees the new state. The width of 3 points is stored as 60.
    DialogDriver d(
        {DlgStep().set(kStyWidth, "3").check(1200, false).check(1207).command(1207, BN_CLICKED).press(kStyOk)});
    command(504);
    ASSERT_EQ(1u, d.stepsRun());
    EXPECT_EQ("Line Style", d.seen(0).before.caption);
    EXPECT_EQ(1, d.seen(0).before.at(kStyPoint).checked);
    EXPECT_EQ(60, hdrOf(o).lineWidth);
    EXPECT_EQ(0x0F00, hdrOf(o).lineStyle);
    EXPECT_EQ(1, undoKind());
    EXPECT_TRUE(wsIsModified(view));
    // The comparison uses the handle that undo returns, not the one held from before the command.
    GmHandle back = undo();
    EXPECT_EQ(before, attrBytesOf(back));
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(AttrCmds, LineInHairUnitsShowsDotsAt300)
{
    GmHandle o = select(add(1440, 1440, 1440, 720));
    {
        GmLock<ObjRec> r(o);
        r->lineStyle = 0x8000;
        r->lineWidth = 48;
    }
    // One command runs both steps, so pressing 0 leaves the dialog open. The snapshot taken before
    // step 0 shows the loaded values: 48 twips are 10 dots at 300 dpi. The 20 typed next is stored
    // as 20 * 1440 / 300 = 96.
    DialogDriver d({DlgStep().press(0), DlgStep().set(kStyWidth, "20").press(kStyOk)});
    command(504);
    ASSERT_EQ(2u, d.stepsRun());
    EXPECT_EQ("10", d.seen(0).before.text(kStyWidth));
    EXPECT_EQ(1, d.seen(0).before.at(kStyHair).checked);
    EXPECT_EQ(96, hdrOf(o).lineWidth);
    EXPECT_EQ(0x8000, hdrOf(o).lineStyle);
}

TEST_F(AttrCmds, LineOnAFieldBeepsAndCancelLeavesTheShape)
{
    GmHandle f = select(entryField(kFillSolid));
    const std::string field = attrBytesOf(f);
    {
        // The driver has its own scope so that it is gone before the one for the shape is set up.
        // Its step must stay unused, which proves that no dialog opened.
        DialogDriver none({dlgPress(kStyCancel)});
        command(504);
        EXPECT_EQ(0u, none.stepsRun());
    }
    EXPECT_EQ(1u, boxes.beeps());
    EXPECT_EQ(field, attrBytesOf(f));
    GmHandle o = select(add(1440, 1440, 1440, 720));
    const std::string shape = attrBytesOf(o);
    DialogDriver cancel({DlgStep().set(kStyWidth, "9").press(kStyCancel)});
    command(504);
    EXPECT_EQ(1u, cancel.stepsRun());
    EXPECT_EQ(shape, attrBytesOf(o));
    EXPECT_EQ(0, undoKind());
}

TEST_F(AttrCmds, EndsComeFromTheLineAndMissingSizesFromTheDefaults)
{
    GmHandle line = addLine(kObtLine, PagePoint{1440, 1440}, PagePoint{4320, 1440});
    // Sizes are twips and the dialog shows inches: 144 is 0.10 and 288 is 0.20. The new line has
    // no sizes of its own, so these defaults fill both boxes.
    const int16_t startSize = 144, endSize = 288;
    setProp(kPgaLineEndSizeStart, startSize);
    setProp(kPgaLineEndSizeEnd, endSize);
    select(line);
    {
        DialogDriver d({DlgStep().press(0), DlgStep().select(kLsIdLeftList, 4).press(kLsIdOk)});
        command(505);
        ASSERT_EQ(2u, d.stepsRun());
        EXPECT_EQ("0.10", d.seen(0).before.text(kLsIdLeftSize));
        EXPECT_EQ("0.20", d.seen(0).before.text(kLsIdRightSize));
    }
    // The outputs start at -1, a value none of the expectations accept, so a result that was not
    // written cannot pass. List entry 4 is stored as style 1: the list position is not the style
    // number. The right size is stored as well, though only the left list was touched.
    int16_t sk = -1, ss = -1, ek = -1, es = -1;
    ASSERT_TRUE(lnFindEnds(line, &sk, &ss, &ek, &es));
    EXPECT_EQ(1, sk);
    EXPECT_EQ(144, ss);
    EXPECT_EQ(288, es);
    EXPECT_EQ(1, undoKind());
    // The sizes the line has now are shown; Cancel drops the step.
    {
        DialogDriver d({DlgStep().press(0), DlgStep().set(kLsIdLeftSize, "0.5").press(kLsIdCancel)});
        command(505);
        EXPECT_EQ("0.10", d.seen(0).before.text(kLsIdLeftSize));
    }
    // The step left by the earlier OK is gone too, so after Cancel there is nothing to undo.
    EXPECT_EQ(0, undoKind());
    ASSERT_TRUE(lnFindEnds(line, &sk, &ss, &ek, &es));
    EXPECT_EQ(144, ss);
    // A rectangle has no line ends: a beep and no dialog.
    select(add(1440, 2880, 1440, 720));
    DialogDriver none({dlgPress(kLsIdCancel)});
    command(505);
    EXPECT_EQ(0u, none.stepsRun());
    EXPECT_EQ(1u, boxes.beeps());
}

TEST_F(AttrCmds, CrossOnAnEllipseWithAPatternDropsThePatternRecord)
{
    GmHandle o = select(ellipseWithPattern());
    const std::string before = attrBytesOf(o);
    ASSERT_EQ(kFillPattern, hdrOf(o).fillKind);
    command(539);   // Hatch > Cross
    const ObjRec h = hdrOf(o);
    EXPECT_EQ(kFillHatch, h.fillKind);
    EXPECT_EQ(0x64, h.hatch);   // spacing 6, cross (4)
    // The pattern record takes 24 bytes and leaves the object with the pattern kind. The eight
    // bytes right behind the header must come through unchanged, and undo has to bring the record
    // back, not just the fill kind.
    EXPECT_EQ(static_cast<int32_t>(before.size()) - 24, h.length);
    EXPECT_EQ(before.substr(kObHeaderSize, 8), attrBytesOf(o).substr(kObHeaderSize, 8));
    EXPECT_EQ(1, undoKind());
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_EQ(before, attrBytesOf(undo()));
}

TEST_F(AttrCmds, GradientOnAGradientShapeOnlyPostsTheDialogAndSolidMakesItSolid)
{
    GmHandle o = boxObj(kObtRectangle, 2880, 2880, 1440, 960, 0, kFillGradient);
    FillGradient g = {};
    obGradInit(&g);
    // The kind passed to boxObj only marks the header; the gradient record itself is attached
    // here, before the object joins the page.
    ASSERT_TRUE(gptSetRecord(o, &g));
    wsAppendObj(view, o);
    select(o);
    const std::string before = attrBytesOf(o);
    postedCommands();
    // A false return means the object was not changed: the call only posts 503, the gradient
    // dialog's command, and leaves no undo step or modified mark. Going to solid afterwards
    // removes the 40-byte gradient record.
    EXPECT_FALSE(edSetFillKind(view, o, kFillGradient));
    EXPECT_EQ(std::vector<int>{503}, postedCommands());
    EXPECT_EQ(before, attrBytesOf(o));
    EXPECT_EQ(0, undoKind());
    EXPECT_FALSE(wsIsModified(view));

    command(532);   // Solid
    EXPECT_EQ(kFillSolid, hdrOf(o).fillKind);
    EXPECT_EQ(static_cast<int32_t>(before.size()) - 40, hdrOf(o).length);
    EXPECT_EQ(1, undoKind());
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_EQ(before, attrBytesOf(undo()));
}

TEST_F(AttrCmds, PatternKindTakesTheDefaultPatternOrAsksForOne)
{
    GmHandle o = select(add(1440, 1440, 1440, 720));
    FillPattern empty;
    obPatternInit(&empty);
    setProp(kPgaPattern, empty);
    postedCommands();
    // With an empty default there is no pattern to apply, so the call posts 501 and the shape
    // stays solid. Once the default holds stripes, the same kind is applied at once with a
    // byte-for-byte copy of it.
    EXPECT_FALSE(edSetFillKind(view, o, kFillPattern));
    EXPECT_EQ(std::vector<int>{501}, postedCommands());
    EXPECT_EQ(kFillSolid, hdrOf(o).fillKind);
    const FillPattern p = stripes();
    setProp(kPgaPattern, p);
    command(533);
    ASSERT_EQ(kFillPattern, hdrOf(o).fillKind);
    {
        GmLock<ObjRec> r(o);
        const unsigned char* rec = obGetPatternFill(r.get());
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(0, memcmp(rec, &p, sizeof p));
    }
    // Pattern again on a patterned shape only asks.
    EXPECT_FALSE(edSetFillKind(view, o, kFillPattern));
    EXPECT_EQ(std::vector<int>{501}, postedCommands());
}

TEST_F(AttrCmds, GradientEditStartsOnlyOnAGradientShape)
{
    GmHandle solid = select(add(1440, 1440, 1440, 720));
    EXPECT_EQ(0, edGradientEdit(view, solid));
    EXPECT_EQ(0, undoKind());
    GmHandle o = boxObj(kObtRectangle, 2880, 2880, 1440, 960, 0, kFillGradient);
    FillGradient g = {};
    obGradInit(&g);
    ASSERT_TRUE(gptSetRecord(o, &g));
    wsAppendObj(view, o);
    select(o);
    EXPECT_EQ(1, edGradientEdit(view, o));
    EXPECT_EQ(o, gptGetObject());
    EXPECT_EQ(1, undoKind());
    // gptGetObject takes no view, so the object being edited is known outside this one. The edit
    // is ended and settled before the test returns.
    gptEndEdit(view);
    settle();
}

TEST_F(AttrCmds, GradientTypeGivesAShapeTheEditedGradient)
{
    GmHandle o = select(add(1440, 1440, 1440, 720));
    const std::string before = attrBytesOf(o);
    // OK is pressed without touching a control, so what the dialog starts with is enough to turn a
    // solid shape into a gradient one, 40 bytes longer.
    DialogDriver d({dlgPress(kCgIdOk)});
    command(503);
    ASSERT_EQ(1u, d.stepsRun());
    EXPECT_EQ(kFillGradient, hdrOf(o).fillKind);
    EXPECT_EQ(static_cast<int32_t>(before.size()) + 40, hdrOf(o).length);
    EXPECT_EQ(1, undoKind());
    EXPECT_EQ(before, attrBytesOf(undo()));
}

TEST_F(AttrCmds, BackgroundOnAHollowEntryFieldMakesItSolid)
{
    GmHandle f = select(entryField(kFillNone));
    command(kEdCmdColorBack, kGreen);
    EXPECT_EQ(kGreen, hdrOf(f).backColor);
    EXPECT_EQ(kFillSolid, hdrOf(f).fillKind);
    EXPECT_EQ(1, undoKind());
    // A foreground colour leaves a hollow field hollow.
    GmHandle g = select(entryField(kFillNone));
    command(kEdCmdColorFore, kRed);
    EXPECT_EQ(kRed, hdrOf(g).fillColor);
    EXPECT_EQ(kFillNone, hdrOf(g).fillKind);
}

// Codes inside the text override the object's colour, so a new foreground or background has to
// strip the codes of its own kind to show. The other kind stays, and the frame colour removes
// neither.
TEST_F(AttrCmds, ATextLosesItsOwnCodesOfTheSwatch)
{
    GmHandle t = select(colouredText());
    ASSERT_EQ(1, codesOf(t, kTxColor));
    ASSERT_EQ(1, codesOf(t, kTxBackColor));
    command(kEdCmdColorFore, kRed);
    EXPECT_EQ(kRed, hdrOf(t).fillColor);
    EXPECT_EQ(0, codesOf(t, kTxColor));
    EXPECT_EQ(1, codesOf(t, kTxBackColor));
    command(kEdCmdColorFrame, kGreen);
    EXPECT_EQ(kGreen, hdrOf(t).lineColor);
    EXPECT_EQ(1, codesOf(t, kTxBackColor));
    command(kEdCmdColorBack, kGreen);
    EXPECT_EQ(kGreen, hdrOf(t).backColor);
    EXPECT_EQ(0, codesOf(t, kTxBackColor));
    EXPECT_EQ(1, undoKind());
}

TEST_F(AttrCmds, ColoursOfAShapeBySwatch)
{
    GmHandle o = select(add(1440, 1440, 1440, 720));
    {
        GmLock<ObjRec> r(o);
        r->fillKind = kFillNone;
    }
    // 23 on a closed shape without a gradient is its foreground.
    EXPECT_EQ(kClrSwatchFore, edBackSwatchOf(o));
    // The background command therefore writes fillColor, not backColor, and makes the hollow shape
    // solid so that the colour shows. With no object the swatch stays the background one.
    command(kEdCmdColorBack, kGreen);
    EXPECT_EQ(kGreen, hdrOf(o).fillColor);
    EXPECT_EQ(kFillSolid, hdrOf(o).fillKind);
    command(kEdCmdColorFrame, kRed);
    EXPECT_EQ(kRed, hdrOf(o).lineColor);
    EXPECT_EQ(kClrSwatchBack, edBackSwatchOf(nullptr));
}

TEST_F(AttrCmds, NothingSelectedChangesThePageDefaults)
{
    wsClearModified(view);
    int32_t colours[3] = {0, 0xFFFFFF, 0xFFFFFF};
    setProp(kPgaColors, colours);
    struct Case {
        int id;
        int32_t colour;
        // Position in the page's colour triple: 0 is the frame, 1 the foreground and 2 the
        // background. The starting triple differs from each new colour at its place, so each
        // command has a change to make.
        int index;
    } cases[] = {{kEdCmdColorFore, kRed, 1}, {kEdCmdColorBack, kGreen, 2}, {kEdCmdColorFrame, 0x123456, 0}};
    for (const Case& c : cases) {
        command(c.id, c.colour);
        int32_t now[3];
        wsGetPageProp(view, kPgaColors, now);
        EXPECT_EQ(c.colour, now[c.index]) << c.id;
    }
    EXPECT_TRUE(wsIsModified(view));
    // The same colour again changes nothing and marks nothing.
    wsClearModified(view);
    command(kEdCmdColorFore, kRed);
    EXPECT_FALSE(wsIsModified(view));

    command(532);
    EXPECT_EQ(kFillSolid, prop<uint8_t>(kPgaFillKind));
    command(539);
    EXPECT_EQ(kFillHatch, prop<uint8_t>(kPgaFillKind));
    // The low four bits hold the hatch style, 4 for cross; the spacing in the high bits is left
    // out of the check.
    EXPECT_EQ(4, prop<uint8_t>(kPgaHatch) & 0x0F);
    {
        DialogDriver d({DlgStep().set(kStyWidth, "2").press(kStyOk)});
        command(504);
        ASSERT_EQ(1u, d.stepsRun());
    }
    // 2 points are 40 twips, read from the pen width in the page's default object header. The 0.5
    // inch typed for the right line end below becomes 720 in the same way.
    EXPECT_EQ(40, pageHeaderPen());
    {
        DialogDriver d({DlgStep().select(kLsIdLeftList, 4).set(kLsIdRightSize, "0.5").press(kLsIdOk)});
        command(505);
        ASSERT_EQ(1u, d.stepsRun());
    }
    EXPECT_EQ(1, prop<int16_t>(kPgaLineEndStyleStart));
    EXPECT_EQ(720, prop<int16_t>(kPgaLineEndSizeEnd));
    // Changes to the page defaults mark the page modified but leave no undo step.
    EXPECT_EQ(0, undoKind());
}

TEST_F(AttrCmds, ALockedObjectIsRefused)
{
    GmHandle o = select(add(1440, 1440, 1440, 720));
    obSetFlags(o, kObfLock, true);
    // The copy is taken after the lock flag is set, so the flag itself does not count as a
    // difference. The colour command must show its message and the fill command must also leave
    // the bytes alone.
    const std::string before = attrBytesOf(o);
    command(kEdCmdColorFore, kGreen);
    ASSERT_EQ(1u, boxes.realBoxes());
    EXPECT_EQ(kLockedColor, boxes.last().text);
    command(532);
    EXPECT_EQ(before, attrBytesOf(o));
    EXPECT_EQ(0, undoKind());
}
