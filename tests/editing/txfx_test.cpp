// The "Text, Special Effect" commands: flowing on to the next page, cutting
// at the page bottom, merging the texts of a group, and the refusals.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "editing/edcmd.h"
#include "editing/txfx.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "richtext/txcode.h"
#include "richtext/txfit.h"
#include "richtext/txformat.h"
#include "richtext/txtext.h"
#include "tests/editing/edclip_util.h"
#include "workspace/wsstate.h"

namespace {

// A clipboard view plus the inner rectangle of its current page. The flow and cut tests place
// their text relative to that rectangle, so they do not depend on the page size.
struct TxEffects : EdClipView {
    PageRect inner = {};
    void SetUp() override
    {
        EdClipView::SetUp();
        ASSERT_TRUE(pgGetInnerRect(wsGetCurPage(view), &inner));
    }
    static TxFormat format()
    {
        TxFormat f;
        LOGFONTA lf = {};
        lf.lfHeight = -240;
        strcpy(lf.lfFaceName, "Courier New");
        txInitFormat(&f, &lf, 0, 0, 1, 4, 0);
        f.fixedPitch = 100;
        return f;
    }
    // Creates a text 3000 wide that starts out 300 high; the height then follows the lines. With
    // append false the object stays off the page, as needed for objects that are about to become
    // members of a group.
    GmHandle addText(const char* plain, int32_t left, int32_t top, bool append = true)
    {
        const TxFormat f = format();
        const PageRect rc = {left, top, left + 3000, top + 300};
        GmHandle h = txNewFromPlain(view, &rc, &f, plain);
        if (append) wsAppendObj(view, h);
        return h;
    }
    // The plain text of an object as a string, empty when the block cannot be locked. The caller
    // of txGetPlainText owns the block, and the inner scope drops the lock before the block is
    // freed.
    static std::string plain(GmHandle h)
    {
        GmHandle t = txGetPlainText(h);
        std::string s;
        {
            GmLock<char> p(t);
            if (p) s = p.get();
        }
        gmFree(t);
        return s;
    }
    // The record's bytes without the part of the header that starts at prev. Links to neighbours
    // can change while the object itself does not, so they must not count in a comparison.
    static std::string body(GmHandle h)
    {
        GmLock<ObjRec> r(h);
        const char* p = reinterpret_cast<const char*>(r.get());
        return std::string(p, offsetof(ObjRec, prev)) + std::string(p + kObHeaderSize, r->length - kObHeaderSize);
    }
    // The step is zeroed first, so 0 is what a view without a recorded step reports.
    int16_t stepKind()
    {
        UndoStep s = {};
        wsGetUndoStep(view, &s);
        return s.kind;
    }
    // Ten lines starting 600 above the inner bottom: some stay, the rest
    // overflow.
    GmHandle overflowing()
    {
        // A rectangle of 300 from this top would end 300 above the inner bottom. The check after
        // it makes sure that the ten lines really pushed the text past the edge, without which the
        // flow and cut tests would prove nothing.
        GmHandle h = addText("L0\rL1\rL2\rL3\rL4\rL5\rL6\rL7\rL8\rL9", inner.left + 200, inner.bottom - 600);
        EXPECT_GT(rectOf(h).bottom, inner.bottom);
        return h;
    }
};

std::string joined(const std::string& a, const std::string& b) { return a + "|" + b; }

} // namespace

// The page count goes from 1 to 2, the view moves to the new page, and the overflow is there as
// its single, selected object.
TEST_F(TxEffects, FlowToNextOnTheLastPageAppendsAPageAndMovesTheOverflow)
{
    GmHandle text = overflowing();
    const std::string whole = plain(text);
    ASSERT_EQ(1, wsGetPageCount(view));
    edCommand(view, text, kTxfxFlowNext, 0);
    ASSERT_EQ(2, wsGetPageCount(view));
    EXPECT_EQ(1, wsGetCurPageIndex(view));
    GmHandle moved = wsGetFirstObj(view);
    ASSERT_NE(nullptr, moved);
    EXPECT_EQ(nullptr, obGetNext(moved));
    EXPECT_EQ(kObtText, obGetType(moved));
    EXPECT_EQ(moved, wsGetSelObj(view));
    EXPECT_EQ(inner.top, rectOf(moved).top);
    // The moved part starts at the inner left edge, not at the 200 indent of the original.
    EXPECT_EQ(inner.left, rectOf(moved).left);
    // Taken while the new page is current, because the next line switches back to the first page.
    // The kept part is then fetched afresh from the page's list.
    const std::string rest = plain(moved);
    ASSERT_EQ(1, wsSwitchPage(view, 0));
    GmHandle kept = wsGetFirstObj(view);
    ASSERT_NE(nullptr, kept);
    EXPECT_LE(rectOf(kept).bottom, inner.bottom);
    const std::string head = plain(kept);
    EXPECT_FALSE(head.empty());
    EXPECT_FALSE(rest.empty());
    // Nothing lost, nothing doubled: the two parts make the whole text.
    std::string a = head, b = rest;
    while (!a.empty() && (a.back() == '\r' || a.back() == '\n')) a.pop_back();
    // The head, without its closing returns, must be found at offset 0, and the rest must end
    // exactly where the whole text ends. The returns are stripped because the line break at the
    // cut may be kept in either form.
    std::string w = whole;
    EXPECT_EQ(0u, w.find(a));
    EXPECT_EQ(w.size() - b.size(), w.rfind(b)) << joined(head, rest);
}

TEST_F(TxEffects, FlowToNextWithoutANewPageKeepsTheTextWhole)
{
    GmHandle text = overflowing();
    const std::string before = body(text);
    MsgRecorder boxes;
    // Makes an allocation fail while the page is being added. It is switched off right after the
    // command, so the checks run with normal memory.
    gmFailAfter(1);
    edCommand(view, text, kTxfxFlowNext, 0);
    gmFailAfter(0);
    // The allocator's own report, then the command's.
    ASSERT_EQ(2u, boxes.count());
    EXPECT_EQ("The text could not flow on: no page could be added after the last one.", boxes.last().text);
    EXPECT_EQ(1, wsGetPageCount(view));
    EXPECT_EQ(text, wsGetFirstObj(view));
    // The text must be intact to the byte, so a failure to get the page may not leave a text that
    // is already split.
    EXPECT_EQ(before, body(text));
}

TEST_F(TxEffects, CutDropsWhatLiesBelowTheInnerBottom)
{
    GmHandle text = overflowing();
    const std::string whole = plain(text);
    // Unlike the flow command, this keeps the page count at 1 and works on the same object, so the
    // handle stays valid and the step is a change, not a replacement.
    edCommand(view, text, kTxfxCut, 0);
    EXPECT_EQ(1, wsGetPageCount(view));
    EXPECT_EQ(text, wsGetFirstObj(view));
    EXPECT_EQ(nullptr, obGetNext(text));
    EXPECT_LE(rectOf(text).bottom, inner.bottom);
    const std::string head = plain(text);
    EXPECT_FALSE(head.empty());
    EXPECT_LT(head.size(), whole.size());
    EXPECT_EQ(kUdChange, stepKind());
    // A text that fits is left alone.
    const std::string kept = body(text);
    // The first cut already brought the bottom inside, so a second one has nothing to remove and
    // must not touch the record.
    edCommand(view, text, kTxfxCut, 0);
    EXPECT_EQ(kept, body(text));
}

TEST_F(TxEffects, MergeRefusesAGroupHoldingAPicture)
{
    GmHandle a = addText("A", 1000, 1000, false);
    GmHandle box = boxObj(kObtRectangle, 3000, 3000, 1440, 720, 0, kFillSolid);
    // The member list ends with a null pointer. The group is then appended as one object; its
    // members were created off the page.
    GmHandle group = obMakeGroup(kObtGroup, a, box, nullptr);
    wsAppendObj(view, group);
    const std::string before = body(group);
    MsgRecorder boxes;
    edCommand(view, group, kTxfxMerge, 0);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("To merge text, the group or chain obeject must contains text objects only", boxes.last().text);
    EXPECT_EQ(group, wsGetFirstObj(view));
    EXPECT_EQ(before, body(group));
}

// The members are grouped as C, B, A to show that position decides, not group order. A and B share
// the top 1000 and B lies further right; C is lower, at 3000. The order is therefore top first,
// then left.
TEST_F(TxEffects, MergeJoinsTheTextsInReadingOrderByHardReturns)
{
    GmHandle c = addText("C", 1000, 3000, false);
    GmHandle b = addText("B", 5000, 1000, false);
    GmHandle a = addText("A", 1000, 1000, false);
    GmHandle group = obMakeGroup(kObtGroup, c, b, a, nullptr);
    wsAppendObj(view, group);
    edCommand(view, group, kTxfxMerge, 0);
    GmHandle merged = wsGetFirstObj(view);
    ASSERT_NE(nullptr, merged);
    EXPECT_EQ(kObtText, obGetType(merged));
    EXPECT_EQ(nullptr, obGetNext(merged));
    EXPECT_EQ(merged, wsGetSelObj(view));
    EXPECT_EQ("A\r\nB\r\nC", plain(merged));
    // The result takes the top left corner of the first text, A.
    EXPECT_EQ(1000, rectOf(merged).left);
    EXPECT_EQ(1000, rectOf(merged).top);
    EXPECT_EQ(kUdReplace, stepKind());
    // Undo gives the group back.
    edCommand(view, merged, 200, 0);
    GmHandle back = wsGetFirstObj(view);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(kObtGroup, obGetType(back));
}

// Repeats the merge with the failure point moved on by one each round until it succeeds. A failed
// round must leave the same group bytes, no undo step and no block behind.
TEST_F(TxEffects, MergeWithoutMemoryChangesNothing)
{
    GmHandle b = addText("B", 5000, 1000, false);
    GmHandle a = addText("A", 1000, 1000, false);
    GmHandle group = obMakeGroup(kObtGroup, b, a, nullptr);
    wsAppendObj(view, group);
    const std::string before = body(group);
    int failed = 0;
    for (int n = 1; n < 40; ++n) {
        LeakCheck leaks;
        gmFailAfter(n);
        // The object is fetched again each round rather than kept, because a merge that succeeds
        // replaces the group.
        edCommand(view, wsGetFirstObj(view), kTxfxMerge, 0);
        gmFailAfter(0);
        GmHandle now = wsGetFirstObj(view);
        // No longer a group means that the merge got through before the failure point, so the
        // search is over.
        if (obGetType(now) != kObtGroup) break;
        ++failed;
        EXPECT_EQ(before, body(now)) << n;
        EXPECT_EQ(0, stepKind()) << n;
        EXPECT_EQ(0, leaks.delta()) << n;
    }
    // At least one round must have failed, or the checks in the loop never ran. The text
    // comparison after it also shows that the loop ended in a merge and did not just run out of
    // rounds.
    EXPECT_GT(failed, 0);
    EXPECT_EQ("A\r\nB", plain(wsGetFirstObj(view)));
}

TEST_F(TxEffects, RefusalsOfTheTextCommands)
{
    GmHandle text = addText("ab", 1000, 1000);
    // Curved beforehand, so that the first case meets an object that may not be curved again.
    txSetCurveFit(text, true);
    GmHandle box = boxObj(kObtRectangle, 3000, 3000, 1440, 720, 0, kFillSolid);
    wsAppendObj(view, box);
    GmHandle columns = addText("cd", 1000, 5000);
    // The column count is written straight into the locked format; the unlock belongs inside the
    // branch because a null result has no lock to give back.
    if (TxFormat* f = txLockFormat(columns)) {
        f->columnCount = 2;
        gmUnlock(columns);
    }
    struct Case {
        GmHandle sel;
        int id;
        const char* text;
    } cases[] = {
        {text, kTxfxFlowCurve, "The object is already curved.  To recurve, you need to straighten it first."},
        {box, kTxfxFlowNext, "You must select a text object in order to use the Flow to Next function."},
        {box, kTxfxUniform, "Must select a text object in order to use this command."},
        {columns, kTxfxFlowNext, "Sorry, multi-column text flow/cut functions not supported yet."},
        {box, kTxfxMerge,
         "To merge text objects, you must group or chain text objects first before selecting the command."},
    };
    for (const Case& c : cases) {
        MsgRecorder boxes;
        edCommand(view, c.sel, c.id, 0);
        ASSERT_EQ(1u, boxes.count()) << c.id;
        EXPECT_EQ(c.text, boxes.last().text) << c.id;
    }
    wsSetModeWord(view, 5);
    MsgRecorder boxes;
    edCommand(view, text, kTxfxFlowNext, 0);
    // The mode is put back before the checks, since a failed ASSERT leaves the function at once.
    wsSetModeWord(view, 0);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Special text functions can only be used in Select mode", boxes.last().text);
}

TEST_F(TxEffects, UniformFontRemovesTheCharacterFormats)
{
    GmHandle text = addText("", 1000, 1000);
    // Bold on the first character only, then "b".
    char rich[64] = {};
    // The codes differ in length from plain characters, so each call's result tells where the next
    // byte goes. The zeroed buffer provides the closing zero.
    int32_t n = txPutFlagCode(rich, kTxBoldOn);
    rich[n++] = 'a';
    n += txPutFlagCode(rich + n, kTxBoldOff);
    rich[n++] = 'b';
    txSetText(view, text, rich, kTxKindRich);
    auto codes = [](GmHandle h) {
        GmHandle t = txGetText(h);
        int found = 0;
        {
            GmLock<char> p(t);
            // Steps over the full length of each code before searching on; starting from the same
            // position would find the same code again. A block that cannot be locked gives a count
            // of 0.
            for (const char* c = p ? txFindCode(p.get()) : nullptr; c; c = txFindCode(c + txCodeLen(c)))
                if (txCodeKind(c) == kTxBoldOn || txCodeKind(c) == kTxBoldOff) ++found;
        }
        gmFree(t);
        return found;
    };
    // Confirms that the bold pair was stored, so the later 0 is the command's doing.
    ASSERT_EQ(2, codes(text));
    edCommand(view, text, kTxfxUniform, 0);
    EXPECT_EQ(kUdChange, stepKind());
    EXPECT_EQ(0, codes(text));
    EXPECT_EQ("ab", plain(text));
}
