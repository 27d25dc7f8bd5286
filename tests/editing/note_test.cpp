// Notes: the new note's record, its text, alignment and font, and the note
// editing mode on a page view.
#include "tests/editing/edtest_util.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "editing/edcmd.h"
#include "editing/note.h"
#include "editing/selcur.h"
#include "editor/txeditstate.h"
#include "formlogic/fldaligndlg.h"
#include "foundation/gm.h"
#include "foundation/mnu.h"
#include "model/objtypes.h"
#include "richtext/txnote.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wsmode.h"

namespace {
// Checks note objects at two levels: the record, read by byte offset and through the note
// functions, and the editing mode, driven by window messages sent straight to the view. The
// fixture makes a note that is not yet on the page; tests that select or edit it append it first,
// which also decides who frees it. Alignment tests queue dialog steps before sending the command,
// because the dialog runs inside that call. This helper builds such a step, which clicks one
// button of the dialog.
DlgStep noteClicked(int id)
{
    DlgStep s;
    s.run([id](HWND d) { SendDlgItemMessageA(d, id, BM_CLICK, 0, 0); });
    return s;
}

struct Notes : ActiveView {
    MsgRecorder boxes;
    GmHandle note = nullptr;
    void SetUp() override
    {
        ActiveView::SetUp();
        note = noteCreate(view, 1000, 2000);
        ASSERT_NE(note, nullptr);
    }
    // A note that was appended is left to the view; one that was not still belongs to the fixture.
    // The question needs the view, so it comes before the base class's TearDown.
    void TearDown() override
    {
        if (note && !wsHasObj(view, note)) gmFree(note);
        ActiveView::TearDown();
    }
    NoteData data()
    {
        GmLock<ObjRec> r(note);
        NoteData d;
        memcpy(&d, obDataAt(r.get(), 0, kNoteDataSize), sizeof d);
        return d;
    }
    // The length at offset 92 counts the terminating zero: "Hi" is stored as 3 and gives 2
    // characters, while 0 gives an empty string. The copy is made while the record is still
    // locked.
    std::string text()
    {
        GmLock<ObjRec> r(note);
        const char* t = noteGetText(r.get());
        const int32_t len = obDataI32(r.get(), 92, 0);
        return t && len > 0 ? std::string(t, static_cast<size_t>(len - 1)) : std::string();
    }
};
}  // namespace

TEST_F(Notes, ANewNoteIsTwoHundredTwentyFourBytesWithItsDefaults)
{
    GmLock<ObjRec> r(note);
    EXPECT_EQ(r->length, 224);
    EXPECT_EQ(r->type, 297);
    EXPECT_EQ(r->nameLen, 0);
    // The record keeps the centre: the left edge 1000 plus half of the width 4320 gives 3160.
    EXPECT_EQ(r->cx, 1000 + 2160);
    EXPECT_EQ(r->cy, 2000 + 2160);
    EXPECT_EQ(r->width, 4320);
    EXPECT_EQ(r->height, 4320);
    EXPECT_EQ(r->fillKind, 1);
    EXPECT_EQ(static_cast<uint32_t>(r->backColor), 0xFFC3FFu);
    EXPECT_EQ(r->flags & 0x1800u, 0x1800u);
    const unsigned char* d = obDataAt(r.get(), 0, kNoteDataSize);
    ASSERT_NE(d, nullptr);
    int16_t border;
    memcpy(&border, d + 6, 2);
    EXPECT_EQ(border, 1);
    // LOGFONTA takes 60 bytes, so the font fills offsets 8 to 67 and the flags follow at 68.
    LOGFONTA lf;
    memcpy(&lf, d + 8, sizeof lf);
    // A negative height is the character height without internal leading; 240 units at 1440 an
    // inch are 12 points.
    EXPECT_EQ(lf.lfHeight, -240);
    EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_LE(lf.lfWeight, 400);
    int32_t flags, textLen, tabSpacing;
    uint16_t align;
    memcpy(&flags, d + 8 + 60, 4);
    memcpy(&align, d + 72, 2);
    memcpy(&tabSpacing, d + 8 + 80, 4);
    memcpy(&textLen, d + 92, 4);
    EXPECT_EQ(flags, 0x21B);
    EXPECT_EQ(align, 4);
    EXPECT_EQ(d[8 + 66], 1);        // background
    EXPECT_EQ(d[8 + 74], 6);        // border offsets, points
    EXPECT_EQ(d[8 + 75], 6);
    EXPECT_EQ(tabSpacing, 720);
    EXPECT_EQ(textLen, 0);
}

TEST_F(Notes, TextGrowsTheRecordAndAnEmptyTextClearsTheLength)
{
    GmHandle same = noteSetText(nullptr, note, "Hi");
    EXPECT_EQ(same, note);
    EXPECT_TRUE(noteHasText(note));
    EXPECT_EQ(text(), "Hi");
    EXPECT_EQ(dataI32(note, 92), 3);
    {
        // The lock ends with this scope, before the next noteSetText resizes the record.
        GmLock<ObjRec> r(note);
        EXPECT_EQ(r->length, 224 + 3);
    }
    noteSetText(nullptr, note, nullptr);
    EXPECT_FALSE(noteHasText(note));
    EXPECT_EQ(dataI32(note, 92), 0);
    GmLock<ObjRec> r(note);
    EXPECT_EQ(r->length, 224);
}

TEST_F(Notes, ANoteThatCannotGrowKeepsItsText)
{
    noteSetText(nullptr, note, "Hi");
    const std::string longer(5000, 'x');
    // Makes the next allocation fail; 0 switches the failure off again before the results are
    // checked.
    gmFailAfter(1);
    GmHandle out = noteSetText(nullptr, note, longer.c_str());
    gmFailAfter(0);
    EXPECT_EQ(out, note);
    EXPECT_EQ(text(), "Hi");
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Memory allocation failed");
}

TEST_F(Notes, AlignmentAndBorderWords)
{
    noteSetAlign(view, note, 0x12);
    EXPECT_EQ(noteGetAlign(note), 0x12);
    EXPECT_EQ(dataI16(note, 72), 0x12);
    noteSetBorder(note, 3);
    EXPECT_EQ(noteGetBorder(note), 3);
    EXPECT_EQ(dataI16(note, 6), 3);
}

TEST_F(Notes, FieldAlignOnASelectedNoteOpensNoteItAlign)
{
    wsAppendObj(view, note);
    selSelectObj(view, note);
    DialogDriver d({noteClicked(kAlnBottom).run([](HWND d) { SendDlgItemMessageA(d, kAlnRight, BM_CLICK, 0, 0); }).press(IDOK)});
    edCommand(view, note, 522, 0);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(d.seen(0).before.caption, "Note It Align");
    // The Bottom button replaces the new note's 4 by 16 and the Right button adds 2, so the word
    // becomes 18.
    EXPECT_EQ(noteGetAlign(note), 2 | 16);
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(Notes, TheMenuStateOfTheNoteMode)
{
    struct Case {
        std::vector<int> ids;
        std::vector<bool> enabled;   // after the filler; empty: not taken
    } cases[] = {
        {{403, 404, 405}, {false, false, false}},
        {{501, 502}, {false, false}},
        {{631, 632}, {false, false}},
        {{522, 467, 529, 526, 520, 528, 523, 527}, {true, true, false, false, false, false, false, true}},
        {{100, 101}, {}},
    };
    // The enabled states are matched to the items by position. An empty list means that
    // noteMenuState must return false, and no item is then looked at.
    for (const Case& c : cases) {
        HMENU m = CreatePopupMenu();
        for (int id : c.ids) AppendMenuA(m, MF_STRING, id, "x");
        const bool taken = noteMenuState(view, m);
        EXPECT_EQ(taken, !c.enabled.empty()) << c.ids[0];
        for (size_t i = 0; i < c.enabled.size(); ++i) {
            const UINT st = GetMenuState(m, static_cast<UINT>(i), MF_BYPOSITION);
            EXPECT_EQ((st & MF_GRAYED) == 0, c.enabled[i]) << c.ids[0] << " item " << i;
        }
        DestroyMenu(m);
    }
}

TEST_F(Notes, NoMemoryForTheTemporaryTextMeansNoEdit)
{
    wsAppendObj(view, note);
    // Counted after the note is on the page, so an equal count later shows that the failed edit
    // left no block behind.
    const int32_t before = gmLiveBlocks();
    gmFailAfter(1);
    EXPECT_EQ(noteEdit(view, note), 0);
    gmFailAfter(0);
    EXPECT_EQ(noteEdited(), nullptr);
    EXPECT_EQ(txGetEditObj(), nullptr);
    EXPECT_EQ(gmLiveBlocks(), before);
}

TEST_F(Notes, TypedTextLandsInTheNoteAndAnEmptyNoteGoesAtTheEnd)
{
    wsAppendObj(view, note);
    selSelectObj(view, note);
    ASSERT_EQ(noteEdit(view, note), 1);
    EXPECT_EQ(wsGetMode(view), kNoteMode);
    EXPECT_EQ(noteEdited(), note);
    SendMessageA(view, WM_SETFOCUS, 0, 0);
    SendMessageA(view, WM_CHAR, 'H', 0);
    SendMessageA(view, WM_CHAR, 'i', 0);
    SendMessageA(view, WM_LBUTTONDBLCLK, 0, 0);
    EXPECT_EQ(wsGetMode(view), kSelMode);
    EXPECT_EQ(noteEdited(), nullptr);
    ASSERT_TRUE(wsHasObj(view, note));
    // The bytes go into the failure message, since control characters in the note's text would not
    // show there otherwise.
    std::string hex;
    for (unsigned char ch : text()) {
        char b[4];
        snprintf(b, sizeof b, "%02X ", ch);
        hex += b;
    }
    EXPECT_NE(text().find("Hi"), std::string::npos) << hex;
    EXPECT_EQ(wsGetSelObj(view), nullptr);

    GmHandle empty = noteCreate(view, 0, 0);
    wsAppendObj(view, empty);
    ASSERT_EQ(noteEdit(view, empty), 1);
    // Ending the mode with no text typed takes the note off the page, so the test has nothing to
    // free.
    SendMessageA(view, kWsMsgEndMode, 0, 0);
    EXPECT_FALSE(wsHasObj(view, empty));
}

TEST_F(Notes, UndoRightAfterTheAlignmentRestoresItButNotAfterAnotherCommand)
{
    wsAppendObj(view, note);
    ASSERT_EQ(noteEdit(view, note), 1);
    DialogDriver d({noteClicked(kAlnCentre).press(IDOK)});
    SendMessageA(view, WM_COMMAND, 522, 0);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(d.seen(0).before.caption, "Note It Align");
    // Centre sets 1 beside the 4 already there; the two directions are held in separate bits of
    // one word.
    EXPECT_EQ(noteGetAlign(note), 1 | 4);
    EXPECT_TRUE(noteHasPendingAlign());
    SendMessageA(view, WM_COMMAND, 200, 0);
    EXPECT_EQ(noteGetAlign(note), 4);
    EXPECT_FALSE(noteHasPendingAlign());

    DialogDriver d2({noteClicked(kAlnRight).press(IDOK)});
    SendMessageA(view, WM_COMMAND, 522, 0);
    EXPECT_EQ(noteGetAlign(note), 2 | 4);
    SendMessageA(view, WM_COMMAND, 215, 0);   // Select All: any other command
    // The command in between has ended the chance to undo, so the word stays at 2 | 4 = 6.
    SendMessageA(view, WM_COMMAND, 200, 0);
    EXPECT_EQ(noteGetAlign(note), 2 | 4);

    DialogDriver d3({DlgStep().press(IDCANCEL)});
    SendMessageA(view, WM_COMMAND, 522, 0);
    EXPECT_FALSE(noteHasPendingAlign());
    EXPECT_EQ(noteGetAlign(note), 2 | 4);
    // The mode is still on after the cancelled dialog and is left before the fixture takes the
    // view down.
    noteEndEdit(view);
}
