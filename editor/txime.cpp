// Input-method composition inside the edited text. The string being composed
// stands in the text between the temporary codes 98 and 99; in overwrite
// mode the characters it will replace are bracketed by 102 and 103 (hidden
// while composing). The whole composition is one undo step (kind 31) taken
// before it starts and held until it ends.
#include "editor/txime.h"
#include <algorithm>
#include <string>
#include "editor/txcaret.h"
#include "editor/txhost.h"
#include "editor/tximm.h"
#include "editor/txpara.h"
#include "editor/txredraw.h"
#include "editor/txreflow.h"
#include "editor/txsel.h"
#include "editor/txtype.h"
#include "editor/txundo.h"
#include "foundation/map.h"
#include "richtext/txcode.h"

namespace {
// These bits carry a composition's history between messages. onStart sets kImeStarted, which the
// first composition update clears, and kImeSelReplaced when it deleted a selection. onResult sets
// kImeResult. onEnd reads the last two to tell a cancelled composition from a finished one.
enum : int32_t { kImeStarted = 0x1, kImeResult = 0x2, kImeSelReplaced = 0x4 };
// kMarkLen must equal the byte length txPutFlagCode writes for a marker, since positions after a
// marker are found by adding it.
enum { kCmdUndo = 200, kCmdPasteBlock = 235, kMarkLen = 5 };

bool editOn(HWND window) { return window && txGetEditObj() && window == txGetEditWnd(); }

bool flagSet(int32_t bit) { return (txImeGetFlag() & bit) != 0; }
void setFlag(int32_t bit) { txImeSetFlag(txImeGetFlag() | bit); }

std::string markCode(int kind)
{
    char buf[8];
    const int32_t n = txPutFlagCode(buf, kind);
    return std::string(buf, static_cast<size_t>(n));
}

// The system's string for the index, control bytes dropped so that nothing
// read from the input method can open a code in the text.
std::string readString(HIMC context, DWORD index)
{
    // With no buffer, the call answers the size in bytes. Zero or a negative error code gives an
    // empty string, as does a size above 0x10000.
    const LONG n = txImm().getCompositionString(context, index, nullptr, 0);
    if (n <= 0 || n > 0x10000) return std::string();
    std::string buf(static_cast<size_t>(n) + 2, '\0');
    const LONG got = txImm().getCompositionString(context, index, &buf[0], static_cast<DWORD>(n));
    if (got <= 0) return std::string();
    buf.resize(static_cast<size_t>(std::min(got, n)));
    std::string out;
    // Bytes are compared unsigned: as signed values, those from 0x80 up would be negative and
    // double-byte text would be lost.
    for (char c : buf)
        if (static_cast<unsigned char>(c) >= 32) out += c;
    return out;
}

// Characters in a string of the ANSI code page (a lead and trail byte: one).
int32_t charCount(const std::string& s)
{
    // A one-byte letter followed by a lead and trail byte makes 3 bytes but counts 2. A lead byte
    // at the very end, with no trail, counts as one.
    int32_t n = 0;
    for (size_t i = 0; i < s.size(); ++i, ++n)
        if (IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < s.size()) ++i;
    return n;
}

std::string lineText(GmHandle line)
{
    // The answer is a copy, so it outlives the lock, but it goes stale as soon as the line is
    // edited.
    GmLock<TxLine> l(line);
    return l ? std::string(txLineBytes(l.get()), static_cast<size_t>(l->info.n)) : std::string();
}

// The start and end markers searched from the caret's paragraph: `a` just
// after the start marker, `b` at the end marker.
bool findMarks(TxPos* a, TxPos* b)
{
    GmHandle caret = txGetCaretLine();
    if (!caret) return false;
    TxPos s = {txParaFirstLine(caret), 0};
    if (!s.line) s.line = caret;
    if (!txFindCodeFwd(&s, kTxTempOn)) return false;
    s.offset += kMarkLen;
    // The end marker is searched from just behind the start marker. The caller's positions are
    // written only when both are found.
    TxPos e = s;
    if (!txFindCodeFwd(&e, kTxTempOff)) return false;
    *a = s;
    *b = e;
    return true;
}

GmHandle paraStart()
{
    GmHandle caret = txGetCaretLine();
    GmHandle first = caret ? txParaFirstLine(caret) : nullptr;
    return first ? first : caret;
}

// Overwrite mode: 102 and 103 bracket as many characters after the end
// marker as the string has (within that line, before its return).
void markOverwritten(int32_t count)
{
    // Old brackets go first because the string's length changes with each update. With a count of
    // 0 none are put back.
    txRemoveCodeKindInLines(paraStart(), nullptr, kTxSkipOn, nullptr);
    txRemoveCodeKindInLines(paraStart(), nullptr, kTxSkipOff, nullptr);
    TxPos a, b;
    if (count <= 0 || !findMarks(&a, &b)) return;
    const std::string s = lineText(b.line);
    int32_t at = b.offset + kMarkLen;
    int32_t end = at;
    for (int32_t n = 0; n < count && end < static_cast<int32_t>(s.size());) {
        const unsigned char c = static_cast<unsigned char>(s[static_cast<size_t>(end)]);
        if (c == kTxReturn) break;
        // Format codes are stepped over without counting, while an object counts as one character.
        // The step is at least 1, so the loop ends even on a code of length 0.
        if (c == kTxCodeOpen || c == kTxObjOpen) {
            const int32_t len = txCodeLen(s.c_str() + end);
            if (c == kTxObjOpen) ++n;
            end += std::max<int32_t>(1, len);
            continue;
        }
        end += IsDBCSLeadByte(c) && end + 1 < static_cast<int32_t>(s.size()) ? 2 : 1;
        ++n;
    }
    if (end == at) return;
    TxPos keep;
    txGetCaretPos(&keep);
    // The closing bracket goes in first so that the opening place stays valid. With the end marker
    // at 20 and two single-byte characters to cover, at is 25 and end is 27; inserting at 25 first
    // would shift the second place.
    txSetCaret(b.line, end);
    const std::string off = markCode(kTxSkipOff);
    txInsertAtCaret(off.data(), static_cast<int32_t>(off.size()));
    txSetCaret(b.line, at);
    const std::string on = markCode(kTxSkipOn);
    txInsertAtCaret(on.data(), static_cast<int32_t>(on.size()));
    txSetCaret(keep.line, keep.offset);
}

// The text between the markers becomes the string.
void replaceComposition(HWND window, const std::string& text)
{
    txBeginChange();
    if (!txIsInsertMode()) markOverwritten(charCount(text));
    TxPos a, b;
    // The markers are looked up again because the bracketing above has edited the text.
    if (!findMarks(&a, &b)) return;
    txAddDirtyLines(a.line, nullptr);
    // The caret is set on the line txDeleteRange answers rather than on a.line, as the deletion
    // may span lines.
    GmHandle line = txDeleteRange(a, b);
    txSetCaret(line, a.offset);
    if (!text.empty()) txInsertRich(window, text.c_str(), nullptr, nullptr);
    if (txIsFixedFrameEdit()) txAddDirtyLines(txReflowRange(txParaFirstLine(txGetCaretLine()), txGetCaretLine()), nullptr);
    txMeasureEditLines(txGetFirstLine(), nullptr, nullptr);
    txMarkModified(window);
    txDropUndo(window, 1);
    txRepaintChanged(window);
    txShowEditCaret(window);
}

// The caret to the character at the cursor position after the start marker.
void caretToCursor(int32_t cursor)
{
    TxPos a, b;
    if (!findMarks(&a, &b)) return;
    std::string s = lineText(a.line);
    int32_t at = a.offset;
    // Codes are skipped before the count is compared, so the caret lands directly before a
    // character. With the text starting at 10 and holding two single-byte characters, cursor 1
    // gives 11, and cursor 2 stops at the end marker, 12.
    for (int32_t n = 0; at < static_cast<int32_t>(s.size());) {
        const unsigned char c = static_cast<unsigned char>(s[static_cast<size_t>(at)]);
        if (c == kTxCodeOpen) {
            if (txCodeKind(s.c_str() + at) == kTxTempOff) break;
            at += std::max<int32_t>(1, txCodeLen(s.c_str() + at));
            continue;
        }
        if (n == cursor) break;
        if (c == kTxObjOpen) at += std::max<int32_t>(1, txCodeLen(s.c_str() + at));
        else at += IsDBCSLeadByte(c) && at + 1 < static_cast<int32_t>(s.size()) ? 2 : 1;
        ++n;
    }
    txSetCaret(a.line, at);
}

void setCompositionFont(HIMC context)
{
    TxFmtState st;
    txFmtStateAt(txGetCaretLine(), txGetCaretOffset(), &st);
    // The state's font is in page units, while the input method draws in device units, so a copy
    // is converted.
    LOGFONTA lf = st.font;
    lf.lfHeight = dcPageToDevCY(lf.lfHeight);
    lf.lfWidth = dcPageToDevCX(lf.lfWidth);
    txImm().setCompositionFont(context, &lf);
}

int onStart(HWND window)
{
    TxImmContext context(window);
    if (!context) return 1;
    txImeBegin();
    setFlag(kImeStarted);
    // The step is recorded before the selection is deleted and the markers go in, so that undoing
    // it brings back the text as it was before both.
    txUndoRecord(kTxUndoPaste, nullptr);
    txHoldUndo();
    txBeginChange();
    if (txHasSelection()) {
        setFlag(kImeSelReplaced);
        txDeleteSel(window);
    }
    setCompositionFont(context.get());
    TxPos caret;
    txGetCaretPos(&caret);
    const std::string marks = markCode(kTxTempOn) + markCode(kTxTempOff);
    txInsertAtCaret(marks.data(), static_cast<int32_t>(marks.size()));
    // Both markers went in at once, and the caret goes between them: from offset 12, the start
    // marker fills 12 to 16 and the caret stands at 17, where the end marker begins.
    txSetCaret(caret.line, caret.offset + kMarkLen);
    txMeasureEditLines(caret.line, nullptr, caret.line);
    txRepaintChanged(window);
    txShowEditCaret(window);
    return 1;
}

void onResult(HWND window, HIMC context)
{
    const std::string result = readString(context, GCS_RESULTSTR);
    if (!txImeIsComposing()) {
        // A result without a composition: pasted as text.
        GmHandle block = gmFromBytes(result.c_str(), static_cast<int32_t>(result.size() + 1));
        if (!block) return;
        // The block travels in the message and is not freed here afterwards.
        SendMessageA(window, WM_COMMAND, kCmdPasteBlock, reinterpret_cast<LPARAM>(block));
        return;
    }
    GmHandle kept = gmFromBytes(result.c_str(), static_cast<int32_t>(result.size() + 1));
    // The text is replaced even when no copy could be allocated; it is left alone only when
    // txImeSetCompStr answers 0.
    if (!kept || txImeSetCompStr(kept)) replaceComposition(window, result);
    setFlag(kImeResult);
}

int onComposition(HWND window, LPARAM lp)
{
    if (lp & CS_INSERTCHAR) return 1;
    TxImmContext context(window);
    if (!context) return 1;
    if (lp & GCS_RESULTSTR) {
        onResult(window, context.get());
        return 1;
    }
    if (!(lp & (GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS)) || !txImeIsComposing()) return 1;
    const std::string comp = readString(context.get(), GCS_COMPSTR);
    GmHandle kept = gmFromBytes(comp.c_str(), static_cast<int32_t>(comp.size() + 1));
    if (!kept || txImeSetCompStr(kept)) replaceComposition(window, comp);
    if (lp & GCS_CURSORPOS) {
        const LONG cursor = txImm().getCompositionString(context.get(), GCS_CURSORPOS, nullptr, 0);
        txImeSetCursor(cursor);
        // A cursor equal to the character count is valid and means the end of the string. A
        // negative value is an error code and leaves the caret alone.
        if (cursor >= 0 && charCount(comp) >= cursor) caretToCursor(cursor);
    }
    if (flagSet(kImeStarted)) {
        txImeSetFlag(txImeGetFlag() & ~kImeStarted);
        txShowEditCaret(window);
    }
    return 1;
}

// The markers go; the caret keeps its place in the text.
void removeMarks(HWND window)
{
    GmHandle first = paraStart();
    // Both loops search afresh from the paragraph's first line after each removal, because
    // removing a code shifts the offsets behind it.
    TxPos at;
    while (first && (at = TxPos{first, 0}, txFindCodeFwd(&at, kTxTempOn))) txRemoveCodeAt(at);
    while (first && (at = TxPos{first, 0}, txFindCodeFwd(&at, kTxTempOff))) txRemoveCodeAt(at);
    if (txIsFixedFrameEdit()) txReflowRange(first, txGetCaretLine());
    txMeasureEditLines(txGetFirstLine(), nullptr, nullptr);
    txAddDirtyLines(first, nullptr);
    txRepaintChanged(window);
    txShowEditCaret(window);
}

int onEnd(HWND window)
{
    TxImmContext context(window);
    if (!context) return 0;
    const bool was = txImeIsComposing();
    bool cancelled = false;
    if (was) {
        // Cancelled means that no result came although a selection was deleted at the start.
        // Taking the markers out would not bring that text back, so the undo command below does.
        cancelled = !flagSet(kImeResult) && flagSet(kImeSelReplaced);
        txBeginChange();
        // On a finished composition in overwrite mode, the bracketed characters are deleted along
        // with their brackets. Otherwise only the brackets go and the characters show again.
        if (!cancelled && !txIsInsertMode()) {
            txDeleteMarked(window, paraStart(), nullptr, kTxSkipOn, kTxSkipOff, nullptr);
        } else {
            txRemoveCodeKindInLines(paraStart(), nullptr, kTxSkipOn, nullptr);
            txRemoveCodeKindInLines(paraStart(), nullptr, kTxSkipOff, nullptr);
        }
        removeMarks(window);
    }
    txImeEnd();
    txReleaseUndo();
    if (was) txHostEnableUndo(txCanUndo() != 0);
    // The undo command is sent last, once the composition has ended and the hold on its step is
    // released.
    if (cancelled) SendMessageA(window, WM_COMMAND, kCmdUndo, 0);
    return was ? 1 : 0;
}
}  // namespace

int txImeProc(HWND window, UINT msg, WPARAM, LPARAM lp)
{
    if (!editOn(window)) return 0;
    switch (msg) {
    case WM_IME_STARTCOMPOSITION: return onStart(window);
    case WM_IME_COMPOSITION: return onComposition(window, lp);
    case WM_IME_ENDCOMPOSITION: return onEnd(window);
    // While composing, the character messages are swallowed, since onResult has already put the
    // result into the text.
    case WM_IME_CHAR: return txImeIsComposing() ? 1 : 0;
    default: return 0;
    }
}

void txImeComplete(HWND window)
{
    // Nothing composed here: nothing to complete, and the window is left alone.
    if (!window || !txImeIsComposing()) return;
    {
        // The inner scope gives the context back before the status window is told to close.
        TxImmContext context(window);
        if (context) txImm().notify(context.get(), NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
    }
    SendMessageA(window, WM_IME_CONTROL, IMC_CLOSESTATUSWINDOW, 0);
}

int txImeCompleteOutside(HWND window, const TxPos* pos)
{
    if (!txImeIsComposing()) return 1;
    if (pos) {
        TxPos a, b;
        // Both ends count as inside, so a click right behind the start marker or at the end marker
        // leaves the composition running. If the markers are not found, it is completed.
        if (findMarks(&a, &b) && txComparePos(*pos, a) >= 0 && txComparePos(*pos, b) <= 0) return 0;
    }
    txImeComplete(window);
    return 1;
}
