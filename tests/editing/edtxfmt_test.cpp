// The editor's format and find commands on a text edited in place on a
// real page view: the commands reach the edit through the view's window
// as the frame forwards them.
#include <gtest/gtest.h>
#include "tests/editing/seltest_util.h"
#include "editing/clipfmt.h"
#include "editing/edcmds.h"
#include "editor/txanywnd.h"
#include "editor/txedit.h"
#include "editor/txfind.h"
#include "editor/txhost.h"
#include "editor/txsel.h"
#include "editor/txundo.h"
#include "model/obj.h"
#include "richtext/txcode.h"
#include "workspace/wsmode.h"
#include "workspace/wspage.h"
#include "workspace/wstxhooks.h"

namespace {

// Drives the format and find commands on a text opened for editing in place, and compares the
// edited lines byte for byte, inline codes included. The fixture makes a text object, selects it,
// opens the edit and sends command ids to the view as WM_COMMAND; expected lines are put together
// from code bytes by the helpers here. The editor hooks have to be registered before the view is
// set up, and an edit still open is ended before the view goes.
std::string code(int kind, const std::string& payload = std::string())
{
    // The length byte stands at both ends and is the payload plus 3, while the whole code takes
    // the payload plus 5 bytes: 5 for a bare switch, 7 for a 16-bit value.
    const char L = static_cast<char>(3 + payload.size());
    return std::string("\x1b", 1) + L + static_cast<char>(kind) + payload + L + "\x1c";
}
std::string short16(int kind, int v)
{
    // Low byte first: -280 is 0xFEE8 and goes in as E8 FE.
    return code(kind, std::string(1, static_cast<char>(v & 0xFF)) + static_cast<char>((v >> 8) & 0xFF));
}

struct EdTxFmt : SelView {
    void SetUp() override
    {
        wsRegisterEditorHooks();
        SelView::SetUp();
    }
    void TearDown() override
    {
        if (txGetEditObj()) SendMessageA(view, kTxMsgEndEdit, 0, 0);
        settle();
        SelView::TearDown();
    }
    // A text of its own, opened for editing in place.
    void edit(const char* s)
    {
        // The block takes the closing NUL along with the text.
        GmHandle block = gmFromBytes(s, static_cast<int32_t>(strlen(s) + 1));
        GmHandle t = clipMakeTextObj(view, block, kClipTextPlain);
        gmFree(block);
        ASSERT_NE(nullptr, t);
        wsAppendObj(view, t);
        selSelectObj(view, t);
        settle();
        command(kEdCmdEditObj);
        ASSERT_EQ(t, txGetEditObj());
        ASSERT_EQ(kTxEditMode, wsGetMode(view));
    }
    void send(int id, LPARAM lp = 0)
    {
        SendMessageA(view, WM_COMMAND, id, lp);
        settle();
    }
    static std::string lines()
    {
        std::string out;
        for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) {
            // A bar goes between lines but not before the first, so "aa" and "bb" read as "aa|bb".
            if (h != txGetFirstLine()) out += '|';
            GmLock<TxLine> l(h);
            out.append(txLineBytes(l.get()), static_cast<size_t>(l->info.n));
        }
        return out;
    }
    static void select(int la, int32_t oa, int lb, int32_t ob)
    {
        // Offsets count bytes of the line, codes included, not visible characters.
        txSetSel(TxPos{txLineAt(la), oa}, TxPos{txLineAt(lb), ob});
        txSetCaret(txLineAt(lb), ob);
    }
};

TEST_F(EdTxFmt, BoldOverBcdOfAbcde)
{
    edit("abcde");
    select(0, 1, 0, 4);
    send(463);
    EXPECT_EQ("a" + code(kTxBoldOn) + "bcd" + code(kTxBoldOff) + "e", lines());
}

TEST_F(EdTxFmt, SuperscriptOverSubscriptedText)
{
    edit("abcde");
    select(0, 1, 0, 4);
    send(457);
    ASSERT_EQ("a" + code(kTxSubOn) + "bcd" + code(kTxSubOff) + "e", lines());
    // Byte 14 lies behind the closing code: 1 for "a", 5 for the opening code, 3 for "bcd" and 5
    // for the closing one. The selection thus covers both subscript codes, which superscript must
    // replace and not nest.
    select(0, 1, 0, 14);
    send(456);
    EXPECT_EQ("a" + code(kTxSupOn) + "bcd" + code(kTxSupOff) + "e", lines());
}

TEST_F(EdTxFmt, SizeBoxFourteenPoints)
{
    edit("abc");
    select(0, 0, 0, 3);
    TxFmtState st;
    txGetFmtState(&st);
    // Text that is no number must leave the line as it was.
    send(961, reinterpret_cast<LPARAM>("abc"));
    EXPECT_EQ("abc", lines());
    send(961, reinterpret_cast<LPARAM>("14"));
    const std::string sized = lines();
    // 14 points at 20 units each make 280, stored negative as a font height.
    ASSERT_EQ(0u, sized.find(short16(kTxHeight, -280) + "abc"));
    select(0, 5, 0, 8);
    send(961, reinterpret_cast<LPARAM>("14"));
    EXPECT_EQ(sized, lines());
}

TEST_F(EdTxFmt, TitleCaseOverTwoLines)
{
    edit("one two\r\nthree four");
    ASSERT_EQ(2, txLineIndex(txGetLastLine()) + 1);
    select(0, 0, 1, txLineLen(txGetLastLine()));
    send(497);
    const std::string now = lines();
    EXPECT_NE(std::string::npos, now.find("One Two")) << now;
    EXPECT_NE(std::string::npos, now.find("Three Four")) << now;
}

TEST_F(EdTxFmt, CentreKeepsTheNextParagraphAndUndoGivesTheLinesBack)
{
    edit("aa\r\nbb\r\ncc");
    const std::string before = lines();
    // The selection ends at offset 0 of the second line and so takes in nothing of it. That
    // paragraph must get an alignment code of 0, or it would be centred along with the first.
    select(0, 0, 1, 0);
    send(465);
    const std::string centred = lines();
    EXPECT_EQ(0u, centred.find(short16(kTxAlign, 1))) << centred;
    const size_t second = centred.find('|');
    ASSERT_NE(std::string::npos, second);
    EXPECT_EQ(short16(kTxAlign, 0), centred.substr(second + 1, 7));
    EXPECT_EQ(1, txCanUndo());
    // One undo has to take back both alignment codes.
    send(200);
    EXPECT_EQ(before, lines());
}

TEST_F(EdTxFmt, ObjectFrameColourCancelledChangesNothing)
{
    edit("abc");
    GmHandle obj = txGetEditObj();
    const int32_t frame = GmLock<ObjRec>(obj)->lineColor;
    // Without a colour dialog answer: the host's dialog is cancelled.
    TxHostHooks h = txGetHostHooks();
    // Returning 0 is the answer of a cancelled dialog.
    h.colorDlg = [](HWND, const char*, uint32_t*) { return 0; };
    txSetHostHooks(&h);
    send(352);
    EXPECT_EQ(0, txCanUndo());
    EXPECT_EQ(frame, GmLock<ObjRec>(obj)->lineColor);
    select(0, 0, 0, 3);
    send(24);
    EXPECT_EQ("abc", lines());
    EXPECT_EQ(0, txCanUndo());
}

TEST_F(EdTxFmt, FindSelectsTheWordAndTheEndOfTheEditClosesIt)
{
    edit("one word two");
    send(230);
    HWND dlg = txFindGetDlg();
    ASSERT_NE(nullptr, dlg);
    // Capitals on purpose: the search must still find "word".
    SetDlgItemTextA(dlg, kTxFindText, "WORD");
    // The edit opened with the caret at the end: nothing after it.
    send(233);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("End of text reached", boxes.last().text);
    CheckDlgButton(dlg, kTxFindFromStart, BST_CHECKED);
    send(233);
    // Still 1: the second search found the word and added no message. "one " fills bytes 0 to 3,
    // so the word runs from 4 to 8.
    EXPECT_EQ(1u, boxes.count());
    TxPos a, b;
    ASSERT_TRUE(txGetSelRange(&a, &b));
    EXPECT_EQ(4, a.offset);
    EXPECT_EQ(8, b.offset);
    SendMessageA(view, kTxMsgEndEdit, 0, 0);
    settle();
    EXPECT_EQ(nullptr, txFindGetDlg());
    EXPECT_FALSE(IsWindow(dlg));
}

}  // namespace
