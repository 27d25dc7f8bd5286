// The bullet and symbol choosers, the symbol glyphs and the Bullet command.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "editor/txbullet.h"
#include "editor/txchooser.h"
#include "editor/txcommand.h"
#include "editor/txsymbol.h"
#include "richtext/txbullet.h"
#include "richtext/tximage.h"
#include "tests/editor/txedit_fixture.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {

// The defaults are values the list itself cannot give: LB_GETCURSEL answers -1 for no selection,
// so -2 still means that the step never ran.
struct ListSeen {
    int count = -1, selected = -2;
    std::vector<int> kinds;
    int itemHeight = 0;
};

// The step runs later, while the dialog is up, so out must outlive the DialogDriver that holds the
// step. A negative choose reads the list and leaves its selection alone.
DlgStep readList(ListSeen* out, int choose)
{
    return DlgStep().run([out, choose](HWND dlg) {
        HWND list = GetDlgItem(dlg, kTxChooserList);
        out->count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        out->selected = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
        out->itemHeight = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
        for (int i = 0; i < out->count; ++i)
            out->kinds.push_back(static_cast<int>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
        if (choose >= 0) {
            // LB_SETCURSEL sends no notification to the parent, so the LBN_SELCHANGE that a user's
            // click would cause is sent by hand on the next line.
            SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(choose), 0);
            SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(kTxChooserList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        }
    });
}

// The item data carries the kind, and the list is not in numeric order. Index 6 is the seventh
// item, whose data is 60, so the chooser must answer 60 and not the index.
TEST(TxChooser, TheBulletChooserListsItsKindsWithNoneSelected)
{
    ListSeen seen;
    int16_t kind = 0;
    DialogDriver d({readList(&seen, 6).press(IDOK)});
    EXPECT_EQ(1, txBulletDlg(nullptr, &kind));
    ASSERT_EQ(1u, d.seen().size());
    EXPECT_EQ("Bullet", d.seen(0).before.caption);
    const std::vector<int> kinds = {1,  2,  3,  4,  5,  6,  60, 7,  8,  61, 9,  10, 11, 12, 42, 44, 46,
                                    48, 43, 45, 47, 49, 13, 14, 15, 16, 19, 20, 30, 32, 33, 34, 21, 22};
    EXPECT_EQ(34, seen.count);
    EXPECT_EQ(kinds, seen.kinds);
    EXPECT_EQ(-1, seen.selected);
    EXPECT_EQ(19, seen.itemHeight);
    EXPECT_EQ(60, kind);
}

TEST(TxChooser, TheSymbolChooserPreselectsTheCurrentKind)
{
    // Kind 11 sits at index 5 and comes back unchanged when nothing else is chosen. Index 16 is
    // the last of the 17 items and holds 19. Cancel keeps 44 although item 0 was chosen, and kind
    // 2 is not in this list, so nothing is preselected.
    struct Case {
        int16_t current;
        int selected;
        int choose;
        int button;
        int16_t after;
        int answer;
    } cases[] = {
        {11, 5, -1, IDOK, 11, 1},
        {44, 7, 16, IDOK, 19, 1},
        {44, 7, 0, IDCANCEL, 44, 0},
        {2, -1, -1, IDCANCEL, 2, 0},
    };
    for (const Case& c : cases) {
        ListSeen seen;
        int16_t kind = c.current;
        DialogDriver d({readList(&seen, c.choose).press(c.button)});
        EXPECT_EQ(c.answer, txSymbolDlg(nullptr, &kind)) << c.current;
        ASSERT_EQ(1u, d.seen().size());
        EXPECT_EQ("Symbol", d.seen(0).before.caption);
        const std::vector<int> kinds = {1, 3, 5, 7, 9, 11, 42, 44, 46, 48, 43, 45, 47, 49, 13, 15, 19};
        EXPECT_EQ(kinds, seen.kinds);
        EXPECT_EQ(c.selected, seen.selected) << c.current;
        EXPECT_EQ(c.after, kind) << c.current;
    }
}

// No button is pressed in this step, so the dialog can end only through LBN_DBLCLK. Index 2 of the
// symbol list holds kind 5.
TEST(TxChooser, ADoubleClickEndsWithOk)
{
    int16_t kind = 0;
    DialogDriver d({DlgStep().run([](HWND dlg) {
        HWND list = GetDlgItem(dlg, kTxChooserList);
        SendMessageA(list, LB_SETCURSEL, 2, 0);
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(kTxChooserList, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
    })});
    EXPECT_EQ(1, txSymbolDlg(nullptr, &kind));
    EXPECT_EQ(5, kind);
}

TEST(TxSymbolGlyph, FilledKindsAreFilledAndHollowKindsAreRings)
{
    // A 40-pixel square: half size 10 about (20, 21), one pixel below the
    // centre; pens one pixel wide in device mode.
    struct Case {
        int16_t kind;
        bool centre;        // the centre pixel painted
        // The outline is found from the centre (20, 21) less the half size 10: the top at y = 11
        // or the left side at x = 10. Kind 15 is looked for one pixel lower, at y = 12.
        int edgeX, edgeY;   // a pixel of the outline
    } cases[] = {
        {1, false, 20, 11}, {3, true, 20, 11}, {5, false, 10, 21}, {7, true, 10, 21},
        {9, false, 20, 11}, {11, true, 20, 11}, {15, true, 20, 12},
    };
    // The device mode outlives a single drawing call, so the earlier value is kept here and put
    // back at the end of the test for those that follow.
    const bool was = txGetBulletDevMode();
    txSetBulletDevMode(true);
    for (const Case& c : cases) {
        DibCanvas canvas(40, 40);
        ASSERT_TRUE(canvas.ok());
        const PageRect r = {0, 0, 40, 40};
        EXPECT_EQ(1, txDrawSymbol(canvas.dc(), &r, c.kind, RGB(255, 0, 0)));
        // The canvas reads pixels as 0xRRGGBB while RGB() builds a COLORREF with red in the low
        // byte, so RGB(255, 0, 0) comes back as 0xFF0000.
        EXPECT_EQ(c.centre ? 0xFF0000u : 0xFFFFFFu, canvas.at(20, 21)) << c.kind;
        EXPECT_EQ(0xFF0000u, canvas.at(c.edgeX, c.edgeY)) << c.kind;
        // Nothing outside the glyph's square.
        EXPECT_EQ(0xFFFFFFu, canvas.at(5, 5)) << c.kind;
        // Three pixels above the top edge at y = 11, so a glyph drawn too large or too high shows
        // here.
        EXPECT_EQ(0xFFFFFFu, canvas.at(20, 8)) << c.kind;
    }
    DibCanvas canvas(40, 40);
    const PageRect r = {0, 0, 40, 40};
    // Kind 2 is not a drawn symbol, yet the call still answers 1. Both the centre and the top of
    // the outline must stay white.
    EXPECT_EQ(1, txDrawSymbol(canvas.dc(), &r, 2, RGB(255, 0, 0)));
    EXPECT_EQ(0xFFFFFFu, canvas.at(20, 21));
    EXPECT_EQ(0xFFFFFFu, canvas.at(20, 11));
    txSetBulletDevMode(was);
}

// Chooses the item at the index and presses OK.
DlgStep readListStep(int index)
{
    // The returned step keeps a pointer to this object after the function has ended, so it has to
    // be static. It is reset on each call because readList appends to kinds.
    static ListSeen seen;
    seen = ListSeen();
    return readList(&seen, index).press(IDOK);
}

class TxBulletCmd : public TxEditFixture {};

TEST_F(TxBulletCmd, TheChosenKindGoesInAtTheCaretAndOneUndoTakesItOut)
{
    MsgRecorder boxes;
    open("Growing", "ab");
    caretAt(0, 1);
    // Cleared after the text and caret are set, so that the modified flag checked below can come
    // only from the insertion.
    txClearModified();
    ListSeen seen;
    {
        DialogDriver d({readList(&seen, 2).press(IDOK)});
        EXPECT_EQ(1, txInsertBullet(host));
    }
    EXPECT_EQ(-1, seen.selected);
    char code[kTxSymbolCodeLen];
    // Index 2 of the bullet list holds kind 3, so the text must hold the code for 3.
    txPutSymbolCode(code, 3);
    // The code is joined by its length and not as a C string, since it is a byte array that need
    // not end in a NUL.
    EXPECT_EQ("a" + std::string(code, kTxSymbolCodeLen) + "b", lines());
    TxPos caret;
    txGetCaretPos(&caret);
    // The caret ends behind the whole code: one for the "a" plus the code's length.
    EXPECT_EQ(1 + kTxSymbolCodeLen, caret.offset);
    EXPECT_TRUE(txIsModified());
    EXPECT_TRUE(txCanUndo());
    EXPECT_EQ(1, txUndo(host));
    EXPECT_EQ("ab", lines());
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(TxBulletCmd, CommandF6AsksOnlyWithoutASelection)
{
    open("Growing", "ab");
    caretAt(0, 2);
    {
        DialogDriver d({readListStep(4)});
        EXPECT_EQ(0, txOnCommand(host, 476, 0));
        EXPECT_EQ(1u, d.stepsRun());
    }
    char code[kTxSymbolCodeLen];
    // Item 4 of the bullet list is kind 5.
    txPutSymbolCode(code, 5);
    EXPECT_EQ("ab" + std::string(code, kTxSymbolCodeLen), lines());
    txSetSel(pos(0, 0), pos(0, 1));
    {
        // The step is prepared but must not be used: with a selection the command opens no dialog,
        // which stepsRun shows as 0, and the text stays as it was.
        DialogDriver d({dlgPress(IDOK)});
        txOnCommand(host, 476, 0);
        EXPECT_EQ(0u, d.stepsRun());
    }
    EXPECT_EQ("ab" + std::string(code, kTxSymbolCodeLen), lines());
}

// Cancel must leave no trace: the answer is 0, the text is the same and the edit does not count as
// modified.
TEST_F(TxBulletCmd, CancelInsertsNothing)
{
    open("Growing", "ab");
    caretAt(0, 1);
    txClearModified();
    DialogDriver d({dlgPress(IDCANCEL)});
    EXPECT_EQ(0, txInsertBullet(host));
    EXPECT_EQ("ab", lines());
    EXPECT_FALSE(txIsModified());
}

}  // namespace
