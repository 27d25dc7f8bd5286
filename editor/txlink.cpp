// Making, editing and removing links in the open edit.
#include "editor/txlink.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "editor/txdlghooks.h"
#include "editor/txedit.h"
#include "editor/txeditpos.h"
#include "editor/txeditstate.h"
#include "editor/txgeom.h"
#include "editor/txlinkdlg.h"
#include "editor/txredraw.h"
#include "editor/txsel.h"
#include "editor/txtype.h"
#include "editor/txundo.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "richtext/txcode.h"
#include "richtext/txpaint.h"

namespace {

// The command text from the dialog of the command; false when cancelled.
bool askCommand(HWND window, int id, GmHandle* text)
{
    if (id == 1138) return txHostCommandDlg(window, text);
    char folder[kFlPathMax] = "";
    txHostFormFolder(window, folder);
    return txFileLinkDlg(window, folder, text) == 1;
}

// Gives up the command: drops the undo record that txLinkCmd made at its start, and returns the 0
// that the callers pass on.
int stop(HWND window)
{
    txDropUndo(window, 1);
    return 0;
}

// Whether the selection may become a link; shows the reason when not.
bool selectionFits(HWND window, TxPos a, TxPos b)
{
    GmHandle text = txGetRangeText(a, b);
    bool hardReturn = false, crossing = false;
    if (text) {
        GmLock<char> s(text);
        hardReturn = txstrchr(s.get(), kTxReturn) != nullptr;
        // Either code inside the range means that a link begins or ends within the selection.
        crossing = txFindKind(s.get(), kTxLinkStart) || txFindKind(s.get(), kTxLinkOff);
    }
    gmFree(text);
    if (hardReturn) {
        msgMessageId(window, kTxMsgLinkSpansPara, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    TxFmtState st;
    txFmtStateAtPos(&a, &st);
    // A selection wholly inside a link contains neither code, so the format at its start is tested
    // too.
    if (crossing || st.hyperlink) {
        msgMessageId(window, kTxMsgLinkCrosses, MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

int makeLink(HWND window, int id, TxPos a, TxPos b)
{
    if (!selectionFits(window, a, b)) return stop(window);
    GmHandle command = nullptr;
    const bool ok = askCommand(window, id, &command);
    // The dialog ran a message loop: the edit may have ended meanwhile.
    if (!ok || !command || !txGetEditObj() || !txHasSelection()) {
        gmFree(command);
        // The undo record is dropped only while the edit is still open.
        return txGetEditObj() ? stop(window) : 0;
    }
    // The string takes a copy, and the temporary lock ends with this statement, before the handle
    // is freed.
    std::string cmd(GmLock<char>(command).get());
    gmFree(command);
    // The text is taken from the selection as it stands after the dialog, not from the a and b
    // passed in.
    GmHandle sel = txGetSelText();
    std::string rich = sel ? txWrapLink(GmLock<char>(sel).get(), cmd.c_str()) : std::string();
    gmFree(sel);
    if (rich.empty()) return stop(window);
    // The range is read before txHideSel and set again after it, so that txDeleteSel has it to
    // work on.
    txGetSelRange(&a, &b);
    txHideSel(window);
    txSetSel(a, b);
    txDeleteSel(window);
    // The selected text is already deleted at this point, so a failed insertion has to be undone
    // before the command gives up.
    if (!txInsertRich(window, rich.c_str(), nullptr, nullptr)) {
        txUndo(window);
        return stop(window);
    }
    txMarkModified(window);
    return 1;
}

// Moves a position on the line after the offset by n bytes.
void shiftAfter(TxPos* p, GmHandle line, int32_t at, int32_t n)
{
    // The limit matters when the text shrinks: with `at` 10 and n -6, offset 12 becomes 10 and 30
    // becomes 24.
    if (p->line == line && p->offset > at) p->offset = std::max(at, p->offset + n);
}

// Puts a start code carrying the text in place of the one at pos.
bool replaceStart(TxPos pos, const char* text)
{
    char code[kTxMaxCode + 2];
    const int32_t n = txPutStrCode(code, kTxLinkStart, text);
    int32_t old;
    {
        const char* p = txLockPos(pos);
        old = p ? txCodeLen(p) : 0;
        txUnlockPos(pos);
    }
    // The new code goes in ahead of the old one, so a failed insertion leaves the old link start
    // in place.
    if (old <= 0 || !txLineInsert(pos.line, pos.offset, code, n)) return false;
    // The old code now begins n bytes further on. With a new code of 12 bytes at 5 and an old one
    // of 8, bytes 17 to 24 go and later positions move by 4.
    txLineDelete(pos.line, pos.offset + n, old);
    TxPos caret, a, b;
    txGetCaretPos(&caret);
    shiftAfter(&caret, pos.line, pos.offset, n - old);
    txSetCaret(caret.line, caret.offset);
    if (txGetSelRange(&a, &b)) {
        shiftAfter(&a, pos.line, pos.offset, n - old);
        shiftAfter(&b, pos.line, pos.offset, n - old);
        txSetSel(a, b);
    }
    return true;
}

int editLink(HWND window, int id)
{
    TxPos caret;
    txGetCaretPos(&caret);
    TxPos start = caret;
    if (!txFindCodeBack(&start, kTxLinkStart)) return stop(window);
    GmHandle command;
    {
        const char* p = txLockPos(start);
        // The present target goes into the dialog through the same handle that brings the answer
        // back.
        command = txLinkTarget(p);
        txUnlockPos(start);
    }
    const bool ok = askCommand(window, id, &command);
    if (!ok || !txGetEditObj()) {
        gmFree(command);
        return txGetEditObj() ? stop(window) : 0;
    }
    GmHandle last = start.line;
    // A confirmed dialog with a command replaces the start code; one without a command removes the
    // link's codes and leaves its text.
    if (command) {
        const std::string text(GmLock<char>(command).get());
        gmFree(command);
        if (!replaceStart(start, text.c_str())) return stop(window);
    } else {
        txRemoveCodeAt(start);
        TxPos end = start;
        // The end code may stand on a later line, and then the lines up to that one are measured
        // and redrawn too.
        if (txFindCodeFwd(&end, kTxLinkOff)) {
            txRemoveCodeAt(end);
            last = end.line;
        }
    }
    txMeasureEditLines(start.line, nullptr, last);
    txAddDirtyLines(start.line, last);
    txMarkModified(window);
    return 1;
}

}  // namespace

// Link codes already in the text are taken out first, so the result has one start and one end code
// around it. It is empty when no text is left to wrap.
std::string txWrapLink(const char* rich, const char* command)
{
    if (!rich) return std::string();
    // txRemoveCodes works in place, so it gets a copy, with the closing NUL included.
    std::vector<char> text(rich, rich + txstrlen(rich) + 1);
    txRemoveCodes(text.data(), kTxLinkStart);
    txRemoveCodes(text.data(), kTxLinkOff);
    const int32_t n = txstrlen(text.data());
    if (n <= 0) return std::string();
    char code[kTxMaxCode + 2];
    // Arguments are evaluated before the constructor runs, so `code` is filled by the time the
    // string copies from it.
    std::string out(code, static_cast<size_t>(txPutStrCode(code, kTxLinkStart, command)));
    out.append(text.data(), static_cast<size_t>(n));
    out.append(code, static_cast<size_t>(txPutFlagCode(code, kTxLinkOff)));
    return out;
}

int txLinkCmd(HWND window, int id)
{
    if (!txGetEditObj()) return 0;
    // Recorded before either branch touches the text; the branches that give up with the edit
    // still open drop it again through stop().
    txUndoRecord(kTxUndoPaste, nullptr);
    TxPos a, b;
    if (txGetSelRange(&a, &b)) return makeLink(window, id, a, b);
    TxPos caret;
    txGetCaretPos(&caret);
    TxFmtState st;
    txFmtStateAtPos(&caret, &st);
    // Without a selection, a caret inside a link edits that link; anywhere else the user is asked
    // for a selection.
    if (st.hyperlink) return editLink(window, id);
    msgMessageId(window, kTxMsgLinkNeedsSel, MB_OK | MB_ICONINFORMATION);
    return stop(window);
}
