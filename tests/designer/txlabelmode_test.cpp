// The page view's text mode on a label (mode 19) on a real page view: the
// text goes back into the label's simple block, the alignment commands act
// on the label and undo, a growing text grows the box, a double click ends
// the mode, and the frame's popups are filled by the mode's table.
#include "tests/designer/dview_util.h"
#include <cstring>
#include <string>
#include <vector>
#include "editing/selcur.h"
#include "editor/txedit.h"
#include "editor/txeditstate.h"
#include "editor/txmode.h"
#include "editor/txtype.h"
#include "model/objgeom.h"
#include "richtext/txattr.h"
#include "richtext/txcode.h"
#include "richtext/txtext.h"
#include "workspace/doc.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// The tab-array code with stops at 720 and 2160 twips.
std::string tabArray()
{
    // The first element is the number of stops and the positions follow it, so another stop needs
    // both a longer array and a larger count.
    const int16_t payload[3] = {2, 720, 2160};
    char code[kTxMaxCode];
    const int32_t n = txPutCode(code, kTxTabArray, payload);
    return std::string(code, static_cast<size_t>(n));
}

// The simple block's text, codes and all.
std::string simpleText(GmHandle label)
{
    // The block lies inside the locked record, so the text is copied out before the lock ends. The
    // characters start right behind the block's header, and taking textLen of them keeps codes
    // that contain zero bytes. A null handle or an object without a simple block gives an empty
    // string.
    GmLock<ObjRec> r(label);
    TxSimpleBlock* b = r ? txSimpleOf(r.get()) : nullptr;
    if (!b) return std::string();
    return std::string(reinterpret_cast<const char*>(b + 1), static_cast<size_t>(b->textLen));
}

// The visible characters of a rich text.
std::string plainOf(const std::string& rich)
{
    std::string out;
    // A positive code length means that a code starts here, and it is skipped whole so that its
    // payload is not taken for letters. Otherwise one byte is kept. The tab array followed by
    // "AbXy" thus gives "AbXy".
    for (int32_t i = 0; i < static_cast<int32_t>(rich.size());) {
        const int32_t n = txCodeLen(rich.c_str() + i);
        if (n > 0) {
            i += n;
            continue;
        }
        out += rich[i++];
    }
    return out;
}

// Reads the alignment from the edited object's format, to compare with the one txGetSimpleAlign
// reads from the label. 0xFFFF means that there is no edit or no format; no test expects that
// value, so a lost edit shows as a failure. The value is copied before the unlock, as the pointer
// must not be used afterwards.
uint16_t editAlign()
{
    GmHandle obj = txGetEditObj();
    TxFormat* f = obj ? txLockFormat(obj) : nullptr;
    if (!f) return 0xFFFF;
    const uint16_t a = f->align;
    gmUnlock(obj);
    return a;
}

// Each open() makes a new document with one label and leaves it in label mode, so view and label
// refer to the latest one. Tests that loop over cases end the mode themselves before they open the
// next.
struct LabelMode : DocFrame {
    HWND view = nullptr;
    GmHandle label = nullptr;

    // The ASSERT macros need a function that returns void; a failure in here leaves open() but not
    // the test that called it.
    void open(const std::string& text, int16_t align, const PageRect& rect, int16_t frameStyle = 0)
    {
        HWND doc = docNewBlank(frame);
        ASSERT_NE(nullptr, doc);
        view = docGetView(doc);
        LOGFONTA lf = {};
        lf.lfHeight = -240;
        lf.lfWeight = 400;
        strcpy(lf.lfFaceName, "Arial");
        label = txNewSimpleTextWith(nullptr, &lf, align, frameStyle, 0, text.c_str());
        ASSERT_NE(nullptr, label);
        obSetRect(label, &rect);
        wsAppendObj(view, label);
        // What the new document posted runs first; the label is opened from
        // the selection, as its edit command does.
        pump();
        selSelectObj(view, label);
        pump();
        // Cleared after the label is appended and selected, so that a modified flag seen later
        // comes from the edit.
        wsClearModified(view);
        ASSERT_EQ(1, txBeginEdit(view, label, 0, 0));
        pump();
        ASSERT_EQ(kTxLabelMode, wsGetMode(view));
    }
    void TearDown() override
    {
        // A test that stops early may leave the mode open; it is ended while the view still
        // exists. The view is null if open() failed before reaching it.
        if (view && wsGetMode(view) == kTxLabelMode) SendMessageA(view, WM_LBUTTONDBLCLK, 0, 0);
        pump();
        DocFrame::TearDown();
    }
};
}  // namespace

TEST_F(LabelMode, TypedTextGoesBackAfterTheTabArrayAndTheStopsStay)
{
    open(tabArray() + "Ab", 0x4, PageRect{1440, 1440, 5760, 2160});
    EXPECT_EQ(label, txmGetSimpleObj());
    // The label itself is not the object being edited: the typing goes into another one, and the
    // label gets the text when the mode ends.
    EXPECT_NE(label, txGetEditObj());
    txSetCaret(txGetLastLine(), txLineLen(txGetLastLine()));
    ASSERT_EQ(1, txTypeChar(view, 'X'));
    ASSERT_EQ(1, txTypeChar(view, 'y'));
    SendMessageA(view, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(2, wsGetMode(view));
    EXPECT_EQ(nullptr, txGetEditObj());
    EXPECT_EQ(nullptr, txmGetSimpleObj());
    EXPECT_EQ(label, wsGetSelObj(view));
    const std::string text = simpleText(label);
    // Found at 0, the unchanged tab array still leads the text; plainOf then leaves the codes out
    // of the comparison.
    ASSERT_EQ(0u, text.find(tabArray()));
    EXPECT_EQ("AbXy", plainOf(text));
    EXPECT_EQ(1, wsHasObj(view, label));
}

TEST_F(LabelMode, BottomChangesOnlyTheVerticalBits)
{
    // The low bits 0x1 and 0x2 are horizontal, 0x4, 0x8 and 0x10 vertical. Command 423 turns 0x5
    // into 0x11, replacing 0x4 by 0x10 and keeping 0x1. Command 420 clears only the horizontal
    // bits, 0x5 to 0x4, while 426 replaces both parts, 0x10 to 0x9.
    struct Case {
        int16_t align;
        int command;
        uint16_t expect;
    } cases[] = {
        {0x1 | 0x4, 423, 0x1 | 0x10}, {0x2 | 0x8, 423, 0x2 | 0x10}, {0x0 | 0x4, 423, 0x10},
        {0x1 | 0x4, 420, 0x4},        {0x0 | 0x10, 426, 0x9},
    };
    for (const Case& c : cases) {
        open("Label", c.align, PageRect{1440, 1440, 5760, 2880});
        SendMessageA(view, WM_COMMAND, c.command, 0);
        EXPECT_EQ(c.expect, static_cast<uint16_t>(txGetSimpleAlign(label))) << c.command;
        EXPECT_EQ(c.expect, editAlign()) << c.command;
        // The step kept for Undo lives as long as the mode: it is there after the command and gone
        // after the double click.
        EXPECT_EQ(1, txmHasAttr());
        EXPECT_TRUE(wsIsModified(view));
        EXPECT_EQ(kTxLabelMode, wsGetMode(view));
        SendMessageA(view, WM_LBUTTONDBLCLK, 0, 0);
        pump();
        EXPECT_EQ(0, txmHasAttr());
    }
}

TEST_F(LabelMode, AnUnchangedAlignmentRecordsNothing)
{
    open("Label", 0x10, PageRect{1440, 1440, 5760, 2880});
    wsClearModified(view);
    // The label is at the bottom already, so the command finds nothing to change and must leave
    // neither an undo step nor a modified flag.
    SendMessageA(view, WM_COMMAND, 423, 0);
    EXPECT_EQ(0x10, txGetSimpleAlign(label));
    EXPECT_EQ(0, txmHasAttr());
    EXPECT_FALSE(wsIsModified(view));
}

TEST_F(LabelMode, UndoRightAfterBottomRestoresBothAlignments)
{
    open("Label", 0x1 | 0x4, PageRect{1440, 1440, 5760, 2880});
    SendMessageA(view, WM_COMMAND, 423, 0);
    ASSERT_EQ(0x11, txGetSimpleAlign(label));
    SendMessageA(view, WM_COMMAND, 200, 0);
    EXPECT_EQ(0x5, txGetSimpleAlign(label));
    EXPECT_EQ(0x5, editAlign());
    EXPECT_EQ(0, txmHasAttr());
    // The mode stays; a second Undo finds no alignment step.
    EXPECT_EQ(kTxLabelMode, wsGetMode(view));
    SendMessageA(view, WM_COMMAND, 200, 0);
    EXPECT_EQ(0x5, txGetSimpleAlign(label));
}

TEST_F(LabelMode, UndoKeepsOneAlignmentStep)
{
    open("Label", 0x4, PageRect{1440, 1440, 5760, 2880});
    SendMessageA(view, WM_COMMAND, 421, 0);
    ASSERT_EQ(0x6, txGetSimpleAlign(label));
    SendMessageA(view, WM_COMMAND, 423, 0);
    ASSERT_EQ(0x12, txGetSimpleAlign(label));
    // The alignment went from 0x4 to 0x6 to 0x12. The second command's step replaced the first, so
    // one Undo gives 0x6 and another cannot reach 0x4.
    SendMessageA(view, WM_COMMAND, 200, 0);
    EXPECT_EQ(0x6, txGetSimpleAlign(label));
    EXPECT_EQ(0x6, editAlign());
    SendMessageA(view, WM_COMMAND, 200, 0);
    EXPECT_EQ(0x6, txGetSimpleAlign(label));
}

TEST_F(LabelMode, ATextGrowingPastTheBoxGrowsIt)
{
    open("Label", 0x4, PageRect{1440, 1440, 5760, 1900});
    // Frame style 0 and no margins: an inset of 80 twips each side.
    struct Case {
        int32_t textHeight;
        int32_t expectBottom;
    } cases[] = {{300, 1900}, {1000, 1440 + 1000 + 160}, {2000, 1440 + 2000 + 160}, {1500, 1440 + 2000 + 160}};
    for (const Case& c : cases) {
        // The text area is the box less 80 twips on each side, hence 1520 to 5680. The bottom
        // becomes the top plus text height plus 160: 1000 gives 2600, and 300 gives exactly the
        // present 1900. The last case asks for less than the one before and keeps its 3600, as the
        // box grows but does not shrink. The cases therefore depend on their order.
        RECT grown = {1520, 1520, 5680, 1520 + c.textHeight};
        SendMessageA(view, WM_COMMAND, 702, reinterpret_cast<LPARAM>(&grown));
        PageRect rc;
        obGetRect(label, &rc);
        EXPECT_EQ(1440, rc.top) << c.textHeight;
        EXPECT_EQ(c.expectBottom, rc.bottom) << c.textHeight;
    }
    // The height alone, without the box's top: 1000 plus twice 80.
    EXPECT_EQ(1160, txmHeightFor(label, 1000));
}

TEST_F(LabelMode, AnyDoubleClickEndsTheMode)
{
    const LPARAM points[] = {MAKELPARAM(2, 2), MAKELPARAM(150, 110), MAKELPARAM(400, 300)};
    for (LPARAM at : points) {
        open("two words", 0x4, PageRect{1440, 1440, 5760, 2880});
        SendMessageA(view, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        EXPECT_EQ(2, wsGetMode(view));
        EXPECT_EQ(nullptr, txGetEditObj());
        EXPECT_EQ(label, wsGetSelObj(view));
        EXPECT_EQ("two words", plainOf(simpleText(label)));
    }
}

TEST_F(LabelMode, PopupsFollowTheModesTable)
{
    open("Label", 0x4, PageRect{1440, 1440, 5760, 2880});
    // The items get consecutive ids, so popup(522, 11) holds 522 to 532. The caller destroys the
    // menu.
    auto popup = [](int first, int count) {
        HMENU m = CreatePopupMenu();
        for (int i = 0; i < count; ++i) AppendMenuA(m, MF_STRING, first + i, "x");
        return m;
    };
    // For a position that does not exist GetMenuState returns all bits set, which counts as not
    // enabled.
    auto enabled = [](HMENU m, int pos) { return (GetMenuState(m, pos, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) == 0; };
    HMENU field = popup(522, 11);
    txmInitMenu(view, field);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(i < 2, enabled(field, i)) << i;
    DestroyMenu(field);
    for (int first : {403, 501, 631}) {
        HMENU m = popup(first, 4);
        txmInitMenu(view, m);
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(enabled(m, i)) << first << " " << i;
        DestroyMenu(m);
    }
    // A popup outside the table stays as it is.
    HMENU other = popup(181, 3);
    // One item is grayed beforehand, so the check notices a change in either direction.
    EnableMenuItem(other, 1, MF_BYPOSITION | MF_GRAYED);
    txmInitMenu(view, other);
    EXPECT_TRUE(enabled(other, 0));
    EXPECT_FALSE(enabled(other, 1));
    EXPECT_TRUE(enabled(other, 2));
    DestroyMenu(other);
}

TEST_F(LabelMode, TheFieldFrameIsDrawnAroundTheEditedText)
{
    struct Case {
        int16_t frameStyle;
        bool framed;
    } cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases) {
        open("Label", 0x4, PageRect{1440, 1440, 5760, 2880}, c.frameStyle);
        InvalidateRect(view, nullptr, TRUE);
        // Paints at once, so the pixels read below are not older than the invalidation.
        UpdateWindow(view);
        // The label's left edge, half way down, in the view's pixels.
        POINT edge[2] = {{1440, 2160}, {1500, 2160}};
        HDC mapped = wsGetDC(view);
        LPtoDP(mapped, edge, 2);
        ReleaseDC(view, mapped);
        // The points are device pixels by now, so they are read through a plain DC and not the
        // mapped one.
        HDC dc = GetDC(view);
        const COLORREF at = GetPixel(dc, edge[0].x, edge[0].y);
        const COLORREF inside = GetPixel(dc, edge[1].x, edge[1].y);
        ReleaseDC(view, dc);
        EXPECT_EQ(c.framed, at == RGB(0, 0, 0)) << c.frameStyle << " " << std::hex << at;
        EXPECT_NE(RGB(0, 0, 0), inside);
        SendMessageA(view, WM_LBUTTONDBLCLK, 0, 0);
        pump();
    }
}

TEST_F(LabelMode, AnotherDocumentTakingOverEndsTheModeWithTheText)
{
    open("Ab", 0x4, PageRect{1440, 1440, 5760, 2880});
    txSetCaret(txGetLastLine(), txLineLen(txGetLastLine()));
    ASSERT_EQ(1, txTypeChar(view, 'c'));
    // No double click is sent here; the new document alone must end the mode and bring "Abc" back
    // into the label.
    HWND other = docNewBlank(frame);
    ASSERT_NE(nullptr, other);
    pump();
    EXPECT_NE(kTxLabelMode, wsGetMode(view));
    EXPECT_EQ(nullptr, txGetEditObj());
    EXPECT_EQ(nullptr, txmGetSimpleObj());
    EXPECT_EQ("Abc", plainOf(simpleText(label)));
}

TEST_F(LabelMode, TheEndNotificationCarriesTheModifiedFlag)
{
    struct Case {
        bool type;
        bool modified;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        open("Ab", 0x4, PageRect{1440, 1440, 5760, 2880});
        // Reopened with the end notice the page view handles.
        SendMessageA(view, WM_LBUTTONDBLCLK, 0, 0);
        pump();
        wsClearModified(view);
        // open() passes 0 as the last argument, so the edit is ended and begun again with 701. The
        // flag is cleared in between, and only the case that types may set it.
        ASSERT_EQ(1, txBeginEdit(view, label, 0, 701));
        pump();
        if (c.type) ASSERT_EQ(1, txTypeChar(view, 'c'));
        SendMessageA(view, WM_LBUTTONDBLCLK, 0, 0);
        pump();
        EXPECT_EQ(2, wsGetMode(view));
        EXPECT_EQ(label, wsGetSelObj(view));
        EXPECT_EQ(c.modified, wsIsModified(view));
    }
}

TEST_F(LabelMode, AnObjectWithoutASimpleBlockDoesNotOpen)
{
    open("Ab", 0x4, PageRect{1440, 1440, 5760, 2880});
    SendMessageA(view, WM_LBUTTONDBLCLK, 0, 0);
    pump();
    GmHandle page = wsGetCurPage(view);
    ASSERT_NE(nullptr, page);
    // The page is a valid handle but has no simple block, and null is no object at all. Both are
    // refused with 0, and the view stays in mode 2.
    EXPECT_EQ(0, txBeginEdit(view, page, 0, 0));
    EXPECT_EQ(0, txBeginEdit(view, nullptr, 0, 0));
    EXPECT_EQ(2, wsGetMode(view));
    EXPECT_EQ(nullptr, txGetEditObj());
}

TEST_F(LabelMode, KeysGoToTheEditor)
{
    open("Abc", 0x4, PageRect{1440, 1440, 5760, 2880});
    txSetCaret(txGetLastLine(), txLineLen(txGetLastLine()));
    const int32_t end = txGetCaretOffset();
    // With the end at 0 the Home key would have nowhere to move and the checks would prove
    // nothing.
    ASSERT_GT(end, 0);
    SendMessageA(view, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(0, txGetCaretOffset());
    SendMessageA(view, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(end, txGetCaretOffset());
    EXPECT_EQ(kTxLabelMode, wsGetMode(view));
}
