// The note editing mode (25): the note's text typed in place through a
// temporary text object, the note commands, the alignment dialog with its
// one-step undo, commit and end, and the mode's menu state.
#include <cstring>
#include "editing/note.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "editor/txcommand.h"
#include "editor/txeditlife.h"
#include "editor/txeditstate.h"
#include "editor/txime.h"
#include "editor/txkeys.h"
#include "editor/txmode.h"
#include "editor/txredraw.h"
#include "editor/txundo.h"
#include "formlogic/fldaligndlg.h"
#include "foundation/mnu.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "richtext/txnote.h"
#include "richtext/txtext.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// Lets the author type in a note through a temporary text object, with one global state for the
// single note being edited. noteEdit builds the object, starts the text editor on it and switches
// the view to mode 25, whose window procedure passes keys, mouse and commands to the editor.
// noteCommit copies the edited text back and keeps the handle it gets, since storing can move the
// note. noteEndEdit commits, releases the temporary object, leaves the mode and removes a note
// left empty. The state owns the temporary object until closeEdit frees it, and carries the
// alignment for a one-step undo.
struct NoteModeState {
    HWND view = nullptr;
    GmHandle note = nullptr;
    GmHandle rich = nullptr;
    // The alignment before the last alignment dialog and whether Undo may
    // still restore it.
    uint16_t savedAlign = 0;
    int16_t alignPending = 0;
};
NoteModeState g_note;

// Undo itself (200) has to be in the list, or noteCommand would drop the pending alignment before
// reaching its restore.
bool keepsUndo(int id)
{
    static const int kKeep[] = {200, 216, 702, 910, 914, 921};
    for (int k : kKeep)
        if (k == id) return true;
    return false;
}

// The temporary text object: the note's text rectangle, colours, format
// (opaque) and text.
GmHandle makeTempText(GmHandle note)
{
    GmLock<ObjRec> r(note);
    if (!r || r->type != kObtNote) return nullptr;
    const NoteData* d = reinterpret_cast<const NoteData*>(obDataAt(r.get(), 0, kNoteDataSize));
    if (!d) return nullptr;
    PageRect rect;
    noteTextRect(r.get(), &rect);
    const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    TxFormat fmt;
    memcpy(&fmt, &d->format, sizeof fmt);
    fmt.background = 2;
    fmt.textLen = 0;
    const char* text = noteGetText(r.get());
    return txCreateObj(&rect, colours, &fmt, text ? text : "");
}

void closeEdit(HWND ws)
{
    // The editor is ended before the object is freed, so that it does not work on a freed block.
    GmHandle rich = g_note.rich;
    if (txGetEditObj()) txEndEdit(ws, 0);
    gmFree(rich);
    g_note = NoteModeState{};
}

// The edited text object's format takes the alignment.
void setEditAlign(HWND ws, uint16_t align)
{
    if (txGetEditObj() && txGetEditWnd() == ws) txEditSetAlign(ws, align);
}
}  // namespace

GmHandle noteEdited() { return g_note.note; }
bool noteHasPendingAlign() { return g_note.note && g_note.alignPending == 1; }

int noteEdit(HWND ws, GmHandle note)
{
    if (!ws || !note || obGetType(note) != kObtNote) return 0;
    // One state serves all views, so an edit still open is committed and closed in its own view
    // first.
    if (g_note.note) noteEndEdit(g_note.view);
    GmHandle rich = makeTempText(note);
    if (!rich) return 0;
    if (!txStartEdit(ws, rich, -1, -1)) {
        // The state does not hold the object yet, so it is freed here.
        gmFree(rich);
        return 0;
    }
    g_note.view = ws;
    g_note.note = note;
    g_note.rich = rich;
    wsEnterMode(ws, kNoteMode, noteEditProc, 400, 0);
    // The mode is read back to see whether the switch took place. If not, closeEdit ends the
    // editor and frees the object through the state filled above.
    if (wsGetMode(ws) != kNoteMode) {
        closeEdit(ws);
        return 0;
    }
    obInvalidate(ws, note);
    return 1;
}

LRESULT CALLBACK noteEditProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_SETFOCUS: txOnSetFocus(ws); return 0;
    case WM_KILLFOCUS: txOnKillFocus(ws); return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: txOnKey(ws, msg, wp, lp); return 0;
    case WM_COMMAND:
        if (noteCommand(ws, LOWORD(wp), lp)) return 0;
        break;
    case WM_MOUSEMOVE: txSetEditCursor(ws, lp); break;
    case WM_LBUTTONDOWN:
        if (txOnLButtonDown(ws, lp) == 0) return 0;
        break;
    case WM_LBUTTONDBLCLK:
        // Ended by the author: back to selection mode, nothing selected.
        noteEndEdit(ws);
        selSelectObj(ws, nullptr);
        return 0;
    case kWsMsgEndMode: noteEndEdit(ws); return 0;
    case kWsMsgModeEntered:
        tboxSelectTool(401);
        tboxEnableTool(217, false);
        return 0;
    case kWsMsgCommit: noteCommit(ws); return 0;
    case WM_DESTROY:
        // The view goes while a note is edited: the text is kept and the
        // temporary object freed.
        if (g_note.note && g_note.view == ws) {
            // noteEndEdit is not used here: it would also change the mode and selection of a view
            // that is going, and remove an empty note.
            noteCommit(ws);
            closeEdit(ws);
        }
        break;
    default:
        if (txImeProc(ws, msg, wp, lp)) return 0;
        break;
    }
    return wsCallBaseProc(ws, msg, wp, lp);
}

int noteCommand(HWND ws, int id, LPARAM lp)
{
    // The alignment may be undone only by the command right after it; the
    // redraws and notices the edit sends itself do not count.
    if (!keepsUndo(id)) {
        txClearUndo();
        udClear(ws);
        g_note.alignPending = 0;
    }
    // Without a pending alignment, command 200 falls through to the editor's own handling.
    if (id == 200 && noteHasPendingAlign()) {
        noteUndoAlign(ws);
        return 1;
    }
    if (id == kNoteCmdAlignDlg) {
        noteAlignDlg(ws);
        return 1;
    }
    // The editor answers 0 for handled, the reverse of this function.
    return txOnCommand(ws, id, lp) == 0 ? 1 : 0;
}

void notePaintEdit(HWND ws, HDC dc, const RECT* update)
{
    if (!g_note.note || g_note.view != ws) return;
    {
        GmLock<ObjRec> r(g_note.note);
        if (r) noteDrawBox(dc, r.get());
    }
    if (txGetEditObj() && txGetEditWnd() == ws) txPaintEdit(ws, dc, update);
}

GmHandle noteCommit(HWND ws)
{
    GmHandle note = g_note.note;
    if (!note || g_note.view != ws) return note;
    GmHandle rich = txBuildEditObj(ws);
    GmHandle text = rich ? txGetText(rich) : nullptr;
    // An edited object without text empties the note, while no object at all leaves the note's old
    // text in place.
    if (text) {
        GmLock<char> t(text);
        note = noteSetText(ws, note, t.get(), static_cast<int32_t>(gmSize(text)));
    } else if (rich) {
        note = noteSetText(ws, note, nullptr);
    }
    gmFree(text);
    g_note.note = note;
    return note;
}

void noteEndEdit(HWND ws)
{
    if (!g_note.note || g_note.view != ws) return;
    GmHandle note = noteCommit(ws);
    obInvalidate(ws, note);
    // The state is cleared before the mode ends, so an end-mode message arriving during wsExitMode
    // would find no note and do nothing.
    closeEdit(ws);
    wsExitMode(ws, false);
    obInvalidate(ws, note);
    if (!noteHasText(note)) wsDeleteObj(ws, note);
    selSetCurrent(ws, nullptr);
}

int noteAlignDlg(HWND ws)
{
    GmHandle note = g_note.note;
    if (!note) return 0;
    uint16_t align = noteGetAlign(note);
    g_note.savedAlign = align;
    // Set before the dialog opens and withdrawn on Cancel, so that a pending flag means savedAlign
    // holds the previous value.
    g_note.alignPending = 1;
    if (!fldAlignDlg(ws, "Note It Align", &align)) {
        g_note.alignPending = 0;
        return 0;
    }
    {
        GmLock<ObjRec> r(note);
        NoteData* d = reinterpret_cast<NoteData*>(obDataAt(r.get(), 0, kNoteDataSize));
        // Written straight into the format: noteSetAlign would also lay out the stored text and
        // might move the note, while the live text is in the edit object.
        if (d) d->format.align = align;
    }
    setEditAlign(ws, align);
    obInvalidate(ws, note);
    wsSetModified(ws);
    return 1;
}

int noteUndoAlign(HWND ws)
{
    GmHandle note = g_note.note;
    if (!note || g_note.alignPending != 1) return 0;
    {
        GmLock<ObjRec> r(note);
        NoteData* d = reinterpret_cast<NoteData*>(obDataAt(r.get(), 0, kNoteDataSize));
        if (d) d->format.align = g_note.savedAlign;
    }
    setEditAlign(ws, g_note.savedAlign);
    g_note.alignPending = 0;
    obInvalidate(ws, note);
    return 1;
}

bool noteMenuState(HWND, HMENU popup)
{
    if (!popup || GetMenuItemCount(popup) <= 0) return false;
    // A popup is recognised by the command id of its first item, so putting another item first in
    // the menu would break the match.
    const int first = static_cast<int>(GetMenuItemID(popup, 0));
    switch (first) {
    case 403:
    case 501:
    case 631: mnuEnableByPos(popup, nullptr, 0); return true;
    case 522: {
        // Positions 0 and 1 carry 1; the first of them is 522, which noteCommand handles itself.
        const int16_t flags[7] = {1, 1, 0, 0, 0, 0, 0};
        mnuEnableByPos(popup, flags, 7);
        return true;
    }
    default: return false;
    }
}
