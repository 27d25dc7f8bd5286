// Flowing a text onto a guide curve or polyline: the guide laid under the
// text, re-fitting while it is reshaped, the end with and without a change,
// and the text special-effect commands that start it.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "editing/edcmd.h"
#include "editing/edtxflow.h"
#include "graphics/grpline.h"
#include "model/objtypes.h"
#include "richtext/txcode.h"
#include "richtext/txfit.h"
#include "richtext/txformat.h"
#include "richtext/txtext.h"
#include "tests/editing/edclip_util.h"
#include "workspace/wsstate.h"

namespace {

// Puts a text onto a guide object, bends the guide and checks what the text record has become.
// Starting a flow appends the guide as the last object on the page and makes the text the flow's
// target. The tests then play the part of the curve or node editor: they move a point of the guide
// and send kTxFlowChanged or kTxFlowEnded by hand. The end closes the flow, removes the guide and
// leaves either the old text and no undo step, or a fitted text and one step. Undo and the end of
// a flow may leave another record, so texts are often fetched from the page again.
struct TxFlow : EdClipView {
    // With append false the text stays off the page, so that a test can make it a member of a
    // group and append the group instead.
    GmHandle addText(const char* text, bool append = true)
    {
        TxFormat f;
        LOGFONTA lf = {};
        lf.lfHeight = -240;
        strcpy(lf.lfFaceName, "Courier New");
        txInitFormat(&f, &lf, 0, 0, 1, 4, 0);
        f.fixedPitch = 100;
        const int32_t colors[3] = {0, 0, 0xFFFFFF};
        const PageRect rc = {1000, 1000, 4000, 1600};
        GmHandle h = txCreateObj(&rc, colors, &f, text);
        if (append) wsAppendObj(view, h);
        return h;
    }
    // The record without its list links, which a restored copy does not share.
    static std::string body(GmHandle h)
    {
        GmLock<ObjRec> r(h);
        const char* p = reinterpret_cast<const char*>(r.get());
        // Joins the bytes before prev to those from kObHeaderSize up to the record's length, so
        // two copies compare equal wherever they stand in the object list.
        return std::string(p, offsetof(ObjRec, prev)) + std::string(p + kObHeaderSize, r->length - kObHeaderSize);
    }
    static int32_t flags(GmHandle h)
    {
        GmLock<ObjRec> r(h);
        return txFormatOf(r.get())->flags;
    }
    static int count(GmHandle h, int kind)
    {
        GmLock<ObjRec> r(h);
        int n = 0;
        const char* t = txTextOf(r.get());
        // Each search resumes behind the code just found, by that code's own length; resuming at p
        // would find the same code for ever. A record without text counts as 0.
        for (const char* p = t ? txFindKind(t, kind) : nullptr; p; p = txFindKind(p + txCodeLen(p), kind)) ++n;
        return n;
    }
    int16_t stepKind()
    {
        // Zeroed first, so the kind reads as 0 when no step is filled in.
        UndoStep s = {};
        wsGetUndoStep(view, &s);
        return s.kind;
    }
    void bendLastPoint(GmHandle guide, int32_t dy)
    {
        int16_t n = 0;
        {
            // The point count is read under a lock of its own, which ends with this block before
            // plnLockPoints locks the same handle.
            GmLock<ObjRec> r(guide);
            obPointList(r.get(), &n);
        }
        PagePoint* p = plnLockPoints(guide);
        // A failed assertion here leaves this helper but not the calling test, which would go on
        // with an unbent guide.
        ASSERT_TRUE(p);
        p[n - 1].y += dy;
        gmUnlock(guide);
    }
};

} // namespace

TEST_F(TxFlow, CurveGuideUnchangedGivesTheTextBack)
{
    GmHandle text = addText("abc");
    const std::string before = body(text);
    ASSERT_EQ(1, txFlowOnCurve(view, text));
    GmHandle guide = wsGetLastObj(view);
    ASSERT_NE(guide, text);
    {
        GmLock<ObjRec> r(guide);
        EXPECT_EQ(kObtBezier, r->type);
        EXPECT_EQ(0, r->lineColor);
        EXPECT_EQ(0, r->lineStyle);
        EXPECT_EQ(1, r->lineWidth);
        EXPECT_TRUE(r->flags & 0x4000);
    }
    EXPECT_EQ(guide, wsGetSelObj(view));
    EXPECT_EQ(text, txFlowTarget());
    // Ended with no point moved and no kTxFlowChanged before it, so the text must come back byte
    // for byte and without an undo step.
    txCurveEditNotify(view, kTxFlowEnded, 0, guide);
    EXPECT_EQ(nullptr, txFlowTarget());
    GmHandle back = wsGetFirstObj(view);
    ASSERT_TRUE(back);
    EXPECT_EQ(nullptr, obGetNext(back));   // the guide is gone
    EXPECT_EQ(back, wsGetSelObj(view));
    EXPECT_EQ(before, body(back));
    EXPECT_EQ(0, stepKind());
}

TEST_F(TxFlow, ReshapedCurveFitsTheTextAndLeavesOneUndoStep)
{
    GmHandle text = addText("abcdef");
    ASSERT_EQ(1, txFlowOnCurve(view, text));
    GmHandle guide = wsGetLastObj(view);
    // Page y grows downwards, so -600 lifts the last point.
    bendLastPoint(guide, -600);
    txCurveEditNotify(view, kTxFlowChanged, 0, guide);
    GmHandle fitted = txFlowTarget();
    EXPECT_TRUE(flags(fitted) & kTxfCurve);
    // One position code for each of the six characters of "abcdef".
    EXPECT_EQ(6, count(fitted, kTxPos));
    txCurveEditNotify(view, kTxFlowEnded, 0, guide);
    EXPECT_EQ(nullptr, obGetNext(wsGetFirstObj(view)));
    EXPECT_EQ(fitted, wsGetSelObj(view));
    EXPECT_GT(count(fitted, kTxOrientation), 0);
    EXPECT_EQ(kUdObjMenu, stepKind());
    // Undo puts the straight text back.
    edCommand(view, wsGetSelObj(view), 200, 0);
    GmHandle back = wsGetFirstObj(view);
    EXPECT_EQ(0, flags(back) & (kTxfCurve | kTxfNodes));
    EXPECT_EQ(0, count(back, kTxPos));
}

TEST_F(TxFlow, NodeGuideHasANodePerCharacter)
{
    GmHandle text = addText("abcd");
    ASSERT_EQ(1, txFlowOnNodes(view, text));
    GmHandle guide = wsGetLastObj(view);
    int16_t n = 0;
    {
        GmLock<ObjRec> r(guide);
        EXPECT_EQ(kObtPolyline, r->type);
        obPointList(r.get(), &n);
    }
    EXPECT_EQ(4, n);
    bendLastPoint(guide, 300);
    txNodeEditNotify(view, kTxFlowChanged, 0, guide);
    txNodeEditNotify(view, kTxFlowEnded, 0, guide);
    GmHandle fitted = wsGetFirstObj(view);
    EXPECT_TRUE(flags(fitted) & kTxfNodes);
    EXPECT_EQ(4, count(fitted, kTxPos));
    EXPECT_EQ(kUdObjMenu, stepKind());
}

TEST_F(TxFlow, CommandsStartTheFlowOrSayWhy)
{
    GmHandle text = addText("ab");
    edCommand(view, text, 2201, 0);
    ASSERT_EQ(text, txFlowTarget());
    GmHandle guide = wsGetLastObj(view);
    bendLastPoint(guide, -300);
    // No kTxFlowChanged was sent after the bend, yet the text must end up curved: the end has to
    // take in the guide's last shape by itself.
    txCurveEditNotify(view, kTxFlowEnded, 0, guide);
    // The special text commands run in selection mode or none: the node
    // editing the flow started is left as its end would leave it.
    wsExitMode(view, false);
    GmHandle fitted = wsGetFirstObj(view);
    ASSERT_TRUE(flags(fitted) & kTxfCurve);
    {
        // This recorder lives in its own block, so its count covers the refused command alone.
        MsgRecorder boxes;
        edCommand(view, fitted, 2208, 0);
        ASSERT_EQ(1u, boxes.count());
        EXPECT_EQ("The object is already curved.  To recurve, you need to straighten it first.", boxes.last().text);
        EXPECT_EQ(nullptr, txFlowTarget());
    }
    // 2200 straightens the same record in place, which is why the old handle is read afterwards.
    edCommand(view, fitted, 2200, 0);
    EXPECT_EQ(0, flags(fitted) & (kTxfCurve | kTxfNodes));
    EXPECT_EQ(kUdChange, stepKind());
    // A rectangle is no text, so both commands must refuse it, each with its own message and in
    // the order sent.
    GmHandle box = addRect("R", 5000, 5000);
    MsgRecorder boxes;
    edCommand(view, box, 2200, 0);
    edCommand(view, box, 2201, 0);
    ASSERT_EQ(2u, boxes.count());
    EXPECT_EQ("Must select a text object in order to use this function", boxes.boxes()[0].text);
    EXPECT_EQ("Must select a text object, or group or chain object that contains a text and a curve.",
              boxes.boxes()[1].text);
}

TEST_F(TxFlow, AGroupOfCurveAndTextIsFittedAtOnce)
{
    GmHandle text = addText("abc", false);
    const PagePoint pts[4] = {{1000, 3000}, {2000, 2500}, {3000, 2500}, {4000, 3000}};
    GmHandle block = gmFromBytes(pts, sizeof pts);
    GmHandle curve = plnNewPolyline(block, 4);
    gmFree(block);
    {
        GmLock<ObjRec> r(curve);
        // The record is built as a polyline and then retyped, so its four points serve as the
        // points of the curve.
        r->type = kObtBezier;
    }
    GmHandle group = obMakeGroup(kObtGroup, curve, text, nullptr);
    wsAppendObj(view, group);
    edCommand(view, group, 2201, 0);
    // The curve went into the group first and the text second, so the text is the sibling of the
    // first child.
    GmHandle member = obGetNextSibling(obGetFirstChild(group));
    EXPECT_TRUE(flags(member) & kTxfCurve);
    EXPECT_EQ(0, count(member, kTxPos));   // the one-shot fitting writes turns only
    EXPECT_GT(count(member, kTxOrientation), 0);
    EXPECT_EQ(kUdObjMenu, stepKind());
    edCommand(view, group, 200, 0);
    GmHandle back = wsGetFirstObj(view);
    EXPECT_EQ(0, flags(obGetNextSibling(obGetFirstChild(back))) & kTxfCurve);
    // Fitted again, then straightened as a group: kind 1.
    edCommand(view, back, 2201, 0);
    GmHandle again = obGetNextSibling(obGetFirstChild(back));
    ASSERT_TRUE(flags(again) & kTxfCurve);
    edCommand(view, back, 2200, 0);
    EXPECT_EQ(0, flags(again) & kTxfCurve);
    EXPECT_EQ(0, count(again, kTxOrientation));
    EXPECT_EQ(kUdChange, stepKind());
}

TEST_F(TxFlow, OutOfMemoryAtTheStartKeepsTheText)
{
    GmHandle text = addText("abc");
    const std::string before = body(text);
    int started = 0, refused = 0;
    // Moves the forced allocation failure one step further on each round until a start gets
    // through; 30 merely bounds the loop.
    for (int n = 1; n < 30 && !started; ++n) {
        MsgRecorder boxes;
        gmFailAfter(n);
        const int ok = txFlowOnCurve(view, text);
        // Switched off before the checks and the end of the flow, which must not run into the
        // forced failure.
        gmFailAfter(0);
        if (ok) {
            ++started;
            GmHandle guide = wsGetLastObj(view);
            txCurveEditNotify(view, kTxFlowEnded, 0, guide);
        } else {
            ++refused;
            EXPECT_EQ(before, body(text)) << n;
            EXPECT_EQ(nullptr, txFlowTarget());
        }
    }
    EXPECT_EQ(1, started);
    // Without a refused start the loop would have tested nothing about running out of memory.
    EXPECT_GT(refused, 0);
    EXPECT_EQ(before, body(wsGetFirstObj(view)));
}
