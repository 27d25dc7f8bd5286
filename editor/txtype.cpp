// Typing, deleting and inserting in the edited text.
#include "editor/txtype.h"
#include "editor/txcaret.h"
#include "editor/txeditstate.h"
#include "editor/txframe.h"
#include "editor/txgeom.h"
#include "editor/txhost.h"
#include "editor/txlineunit.h"
#include "editor/txpara.h"
#include "editor/txredraw.h"
#include "editor/txreflow.h"
#include "editor/txsel.h"
#include "editor/txundo.h"
#include "editor/txword.h"
#include "foundation/geo.h"
#include "richtext/txcode.h"
#include "richtext/txlineinfo.h"
#include "richtext/txnorm.h"
#include "richtext/txplain.h"
#include "richtext/txstate.h"
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

// Carries out the edits made at the caret of the open text: typing, Enter, deleting, inserting
// rich text and rewriting paragraph or size codes. The typing and deleting keys record undo first,
// then delete a selection if there is one, change a copy of the line's bytes, store it with
// putLine, and last move the caret and measure or re-wrap. Range deletions meet in txDeleteRange,
// while Delete and Backspace share deleteNextChar. Offsets count bytes, format codes included, so
// text has to be stepped through in whole units. The caret line is shared editor state and is
// fetched again after steps that may change it.
const char kTxMustBeNumber[] = "Must be a number";

namespace {
// The edit's end message asks the owner to end the edit (1, 1) or to move
// to the next (1) or previous (2) cell.
constexpr UINT kTxEndMsg = WM_USER + 1;
// Sent as WM_COMMAND when a refused character has already cost the selection, to bring the
// selected text back.
constexpr WPARAM kTxCmdUndo = 200;

// Takes info.n bytes rather than stopping at a zero byte; a line that cannot be locked reads as
// empty.
std::string typeLineBytes(GmHandle line)
{
    GmLock<TxLine> l(line);
    if (!l) return std::string();
    return std::string(txLineBytes(l.get()), static_cast<size_t>(l->info.n));
}

// The line's text replaced (its block grows as needed); false without memory.
bool putLine(GmHandle line, const std::string& s)
{
    // A longer string is cut at kTxMaxLineBytes and the answer is still true, so code that joins
    // lines tests the size before it calls this.
    const int32_t n = static_cast<int32_t>(std::min<size_t>(s.size(), kTxMaxLineBytes));
    if (!txGrowLine(line, n)) return false;
    GmLock<TxLine> l(line);
    memcpy(txLineBytes(l.get()), s.data(), n);
    txLineBytes(l.get())[n] = 0;
    const int16_t c = static_cast<int16_t>(n);
    memcpy(&l->info.n, &c, 2);
    return true;
}

bool endsInCr(const std::string& s) { return !s.empty() && static_cast<unsigned char>(s.back()) == kTxReturn; }

void beep() { MessageBeep(0); }

// The length of the character unit at i: an attribute code, an object code,
// a double-byte pair in the code page of the format there, or one byte.
int32_t typeUnitAt(GmHandle line, const std::string& s, int32_t i)
{
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b == kTxCodeOpen) return std::max<int32_t>(1, txCodeLen(s.c_str() + i));
    if (b == kTxObjOpen) return std::max<int32_t>(1, txObjCodeLen(s.c_str() + i));
    if (i + 1 < static_cast<int32_t>(s.size())) {
        // The code page depends on the font in force at i, so the format is worked out there. A
        // last byte has no partner and counts as one.
        TxFmtState st;
        txFmtStateAt(line, i, &st);
        if (txIsLeadByte(st.codePage, s.c_str() + i)) return 2;
    }
    return 1;
}

// The start of the last character (not a code) before the offset; -1 when
// only codes lie before it.
int32_t prevCharStart(GmHandle line, const std::string& s, int32_t offset)
{
    // Scans from the line's start, since codes and double-byte pairs cannot be told apart reading
    // backwards. With "a", a 5-byte code and "b", offset 7 gives 6 and offset 6 gives 0. An object
    // code counts as a character.
    int32_t last = -1;
    for (int32_t i = 0; i < offset && i < static_cast<int32_t>(s.size());) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        const int32_t u = typeUnitAt(line, s, i);
        if (b != kTxCodeOpen) last = i;
        i += u;
    }
    return last;
}

bool isPlainOnly() { return txIsPlainEdit(); }

// Plain characters of the whole text (multi-line) or of the caret line.
int32_t typePlainCount()
{
    if (txIsMultiLineEdit()) {
        int32_t n = 0;
        for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) n += txCountVisible(typeLineBytes(h).c_str(), false);
        return n;
    }
    return txCountVisible(typeLineBytes(txGetCaretLine()).c_str(), false);
}

// The hanging indent of a format: the tab stop of its indent level.
int32_t hangingIndent(const TxFmtState& st)
{
    if (!st.indentLevel) return 0;
    TxTabsLock tabs;
    if (tabs.count() <= 0) return 0;
    // A level past the table takes the last stop: with stops 0, 720, 1440 and 2160, level 2 gives
    // 1440 and level 9 gives 2160.
    return tabs.stops()[std::min<int>(st.indentLevel, tabs.count() - 1)];
}

int32_t lineExtentWithIndent(GmHandle line)
{
    TxFmtState st;
    txLineFmt(line, &st);
    return txLineWidth(line) + hangingIndent(st);
}

// Leaves the caret where it is; typeBytes steps it on by n afterwards. An insertion that takes
// fewer than n bytes counts as failed.
bool insertOrOverwrite(const char* bytes, int32_t n, bool insert)
{
    const int32_t before = txGetCaretLineLen();
    if (insert) {
        if (txInsertAtCaret(bytes, n) != n) return false;
    } else if (n == 2) {
        txOverwriteDbcsAtCaret(bytes);
    } else {
        txOverwriteCharAtCaret(bytes[0]);
    }
    (void)before;
    return true;
}

// Writes codes that take `from` to `to` at the position; the count written.
int32_t insertDiff(TxPos pos, const TxFmtState& from, const TxFmtState& to)
{
    // The caret is not adjusted, so a caller with the caret on this line has to add the returned
    // count. 0 stands for no difference as well as for a line that could not be stored.
    const int32_t size = txDiffCodesSize(&from, &to);
    if (size <= 0) return 0;
    std::vector<char> buf(size + kTxMaxCode);
    const int32_t n = txPutDiffCodes(buf.data(), &from, &to);
    if (n <= 0) return 0;
    std::string s = typeLineBytes(pos.line);
    const int32_t at = std::max(0, std::min<int32_t>(pos.offset, static_cast<int32_t>(s.size())));
    s.insert(at, buf.data(), n);
    return putLine(pos.line, s) ? n : 0;
}

// The paragraph attributes of a state made impossible, so that a difference
// to a real state writes every one of them.
TxFmtState unsetPara(TxFmtState st, int kind)
{
    if (kind == kTxAlign || kind == 28) st.align = 0x7FFF;
    if (kind == kTxSpacing || kind == 28) st.lineSpacing = 0xFF;
    if (kind == 28) st.justify = 0xFF;
    return st;
}

// Kind 28 takes in the whole family of paragraph codes; another kind matches only itself.
bool codeOfFamily(int codeKind, int kind)
{
    if (kind == 28) return txIsParaKind(codeKind);
    return codeKind == kind;
}

// The next character after the caret deleted; false when none was.
bool deleteNextChar(HWND window)
{
    // Two passes at most: the second runs on the next line when the caret line holds nothing but
    // codes after the caret.
    for (int guard = 0; guard < 2; ++guard) {
        GmHandle line = txGetCaretLine();
        if (!line) return false;
        std::string s = typeLineBytes(line);
        const int32_t len = static_cast<int32_t>(s.size());
        if (len == 0) return false;
        int32_t at = std::max(0, std::min(txGetCaretOffset(), len));
        // A caret behind the return is put back onto it, so that deleting there joins the next
        // line.
        if (at >= len && endsInCr(s)) at = len - 1;
        // Codes between the caret and the character are skipped and stay in the line; the
        // character behind them is the one deleted.
        at = std::min<int32_t>(txSkipCodes(s.c_str(), at), len);
        if (at >= len) {
            // Nothing after the codes: on to the next line's start.
            GmHandle next = txNextLineRec(line);
            if (!next) return false;
            txSetCaret(next, 0);
            continue;
        }
        const unsigned char b = static_cast<unsigned char>(s[at]);
        if (b == kTxReturn) {
            GmHandle next = txNextLineRec(line);
            if (next) {
                // The paragraph after the joined one keeps its own
                // attributes; the joined one takes the first's.
                GmHandle after = txNextPara(next);
                // Stamped before the join, while the attributes this paragraph takes from the text
                // before it can still be read.
                if (after) txStampPara(after, 28);
                for (GmHandle h = next; h && h != after; h = txNextLineRec(h)) {
                    std::string t = typeLineBytes(h);
                    for (int32_t i = 0; i < static_cast<int32_t>(t.size());) {
                        const int32_t u = std::max<int32_t>(1, txUnitLen(t.c_str() + i));
                        if (static_cast<unsigned char>(t[i]) == kTxCodeOpen && txIsParaKind(txCodeKind(t.c_str() + i)))
                            t.erase(i, u);
                        else i += u;
                    }
                    putLine(h, t);
                }
                // The return at the caret is dropped and the next line's bytes follow. The next
                // line is deleted only once the joined bytes fit and are stored, so its text is
                // not lost.
                const std::string joined = s.substr(0, at) + typeLineBytes(next);
                if (static_cast<int32_t>(joined.size()) > kTxMaxLineBytes || !putLine(line, joined)) return false;
                txDeleteLine(next);
                txSetCaret(line, at);
                txMeasureEditLines(line, nullptr, nullptr);
                return true;
            }
            // A return with no line after it is simply erased.
            s.erase(at, 1);
        } else {
            s.erase(at, typeUnitAt(line, s, at));
        }
        putLine(line, s);
        txSetCaret(line, at);
        txMeasureEditLines(line, nullptr, nullptr);
        if (b == kTxIndent) txAddDirtyScope(kTxScopeToEnd);
        (void)window;
        return true;
    }
    return false;
}

void afterChange(HWND window)
{
    // txReflowCaretPara answers null when the frame is not fixed; the lines are then measured
    // without being wrapped again.
    if (!txReflowCaretPara()) txMeasureEditLines(txGetCaretLine(), nullptr, nullptr);
    txAddDirtyScope(kTxScopeToEnd);
    txMarkModified(window);
}

// Soft line ends removed, codes stepped over whole.
std::string withoutSoftEnds(const char* rich)
{
    std::string out;
    for (int32_t i = 0; rich[i];) {
        const unsigned char b = static_cast<unsigned char>(rich[i]);
        int32_t u = 1;
        // Codes are copied whole, so a parameter byte equal to kTxSoftEol is not dropped from
        // inside one.
        if (b == kTxCodeOpen || b == kTxObjOpen) u = std::max<int32_t>(1, txUnitLen(rich + i));
        if (b != kTxSoftEol) out.append(rich + i, u);
        i += u;
    }
    return out;
}

}  // namespace

// ---- the number filter ----

int txApplyNumFilter(const TxNumFilter& f, const std::string& text, int32_t caret, char ch, bool insert,
                     std::string* out, int32_t* newCaret)
{
    // Tries the character on a copy. The output text and caret are written only when it is
    // accepted, so after a 0 they must not be used.
    std::string s = text;
    caret = std::max(0, std::min<int32_t>(caret, static_cast<int32_t>(s.size())));
    if (ch == '.' && !f.decimalPoint) return 0;
    bool atEnd;
    if (insert) {
        if (ch == '.' && s.find('.') != std::string::npos) return 0;
        atEnd = caret >= static_cast<int32_t>(s.size());
        s.insert(s.begin() + caret, ch);
    } else {
        // When overwriting, a second point is refused unless it lands on the first: in "1.5" a
        // point is taken at caret 1 and refused at caret 0.
        if (ch == '.' && s.find('.') != std::string::npos && (caret >= static_cast<int32_t>(s.size()) || s[caret] != '.'))
            return 0;
        // When overwriting, the last character counts as the end too, as the typed one takes its
        // place there.
        atEnd = caret >= static_cast<int32_t>(s.size()) - 1;
        if (caret < static_cast<int32_t>(s.size())) s[caret] = ch;
        else s.push_back(ch);
    }
    size_t lead = 0;
    while (lead < s.size() && s[lead] == ' ') ++lead;
    // Leading blanks are left out, so "first" below means the first character that is not a blank.
    std::string value = s.substr(lead);
    const auto count = [&](char c) { return std::count(value.begin(), value.end(), c); };
    if (ch >= '0' && ch <= '9') {
        const size_t point = value.find('.');
        if (insert && point != std::string::npos && f.decimals >= 0) {
            const int32_t after = static_cast<int32_t>(value.size() - point - 1);
            if (after > f.decimals) {
                if (atEnd) return 0;
                // A digit typed among full decimals pushes the last one out: with 2 decimals,
                // "1.25" and a 7 at caret 2 give "1.725", cut at 4 to "1.72". At the end of the
                // text the digit is refused instead. Negative decimals set no limit.
                const size_t cut = lead + point + 1 + f.decimals;
                s.erase(cut);
            }
        }
    } else if (ch == ' ') {
        // Blanks may stand in front of the number but not within or after it.
        if (value.find(' ') != std::string::npos) return 0;
    } else if (ch == '.') {
        if (!f.decimalPoint || count('.') > 1) return 0;
    } else if (ch == ',') {
        if (!f.separator) return 0;
    } else if (ch == '-' || ch == '+') {
        // A sign must be the first character of the value, and there may be just one sign of
        // either sort.
        if (value.empty() || value[0] != ch || count('-') + count('+') > 1) return 0;
    } else if (f.leading && ch == f.leading) {
        if (value.empty() || value[0] != ch || count(ch) > 1) return 0;
    } else if (f.trailing && ch == f.trailing) {
        if (!atEnd || count(ch) > 1) return 0;
    } else {
        return 0;
    }
    *out = s;
    *newCaret = std::min<int32_t>(caret + 1, static_cast<int32_t>(s.size()));
    return 1;
}

// Tests the length, at most 48 bytes, and the set of characters, but not their order or count.
// Empty text is accepted.
int txNumPasteOk(HWND, const char* text)
{
    if (!text) return 0;
    TxNumFilter f;
    txGetNumFilter(&f);
    if (static_cast<int32_t>(strlen(text)) >= 49) return 0;
    const char* p = text;
    while (*p == ' ') ++p;
    for (; *p; ++p) {
        const char c = *p;
        const bool ok = (c >= '0' && c <= '9') || c == ' ' || c == '+' || c == ',' || c == '-' ||
                        (c == '.' && f.decimalPoint) || (f.leading && c == f.leading) ||
                        (f.trailing && c == f.trailing);
        if (!ok) return 0;
    }
    return 1;
}

// ---- typing ----

void txFitCaretLine(HWND window)
{
    GmHandle line = txGetCaretLine();
    if (!line) return;
    if (txIsFixedFrameEdit()) {
        txReflowCaretPara();
        return;
    }
    txMeasureEditLines(line, nullptr, nullptr);
    const int32_t extent = lineExtentWithIndent(line);
    // A frame that is not fixed only gets larger here: with left at 100, a line of 900 and a frame
    // of 600, right moves to 1000. A shorter line leaves the frame as it is.
    if (extent <= txGetFrameExtent()) return;
    RECT f;
    txGetFrameRect(&f);
    if (txIsVerticalEdit()) f.bottom = f.top + extent;
    else f.right = f.left + extent;
    txApplyFrameRect(window, &f);
}

namespace {
// Puts in one character of n bytes, 1 or 2, in place of the selection if there is one. Returns 0
// when it is refused. Three ways follow: the number filter, a frame that wraps or grows, and a
// frame the line must fit.
int16_t typeBytes(HWND window, const char* bytes, int32_t n, bool numeric)
{
    GmHandle line = txGetCaretLine();
    if (!line || !txGetEditObj()) return 0;
    const bool hasSel = txHasSelection() != 0;
    const bool insert = txIsInsertMode();
    const int32_t limit = txGetMaxChars();
    TxMsgCallback cb = txGetMsgCallback();
    TxNumFilter f;
    txGetNumFilter(&f);
    // A selection is let through because the character replaces it, and overwriting adds to the
    // count only at the end of the text.
    if (limit > 0 && isPlainOnly() && !hasSel && (insert || txIsCaretAtTextEnd()) && typePlainCount() >= limit) {
        beep();
        return 0;
    }
    // Recorded before the selection is deleted, so the step starts from the text as it was before
    // both changes.
    txUndoRecord(insert ? kTxUndoTyping : kTxUndoOverwrite, nullptr);
    txBeginChange();
    const bool deleted = txDeleteSel(window) != 0;
    if (numeric && f.on) {
        std::string out;
        int32_t caret = 0;
        if (!txApplyNumFilter(f, typeLineBytes(txGetCaretLine()), txGetCaretOffset(), bytes[0], insert, &out, &caret)) {
            beep();
            // SendMessage returns after the command has been handled, so the selected text is
            // dealt with before the callback is told. Without a deletion the recorded step has
            // nothing to undo and is cleared.
            if (deleted) SendMessageA(window, WM_COMMAND, kTxCmdUndo, 0);
            else txClearUndo();
            if (cb) cb(window, 0, 0, kTxMustBeNumber);
            return 0;
        }
        // The callback gets null after an accepted character and the message text after a refused
        // one.
        if (cb) cb(window, 0, 0, nullptr);
        putLine(txGetCaretLine(), out);
        txSetCaret(txGetCaretLine(), caret);
        txFitCaretLine(window);
    } else if (txIsFixedFrameEdit() || txEditFrameGrows()) {
        if (!insertOrOverwrite(bytes, n, insert)) {
            beep();
            return 0;
        }
        txSetCaret(txGetCaretLine(), txGetCaretOffset() + n);
        txFitCaretLine(window);
    } else {
        // A frame that may not grow: the line must still fit.
        line = txGetCaretLine();
        // The temporary lock lasts until the end of the full expression, so the pointer holds
        // while the block is copied.
        GmHandle copy = gmFromBytes(GmLock<char>(line).get(), static_cast<int32_t>(gmSize(line)));
        if (!copy) {
            beep();
            return 0;
        }
        const int32_t at = txGetCaretOffset();
        if (!insertOrOverwrite(bytes, n, insert)) {
            gmFree(copy);
            beep();
            return 0;
        }
        txMeasureEditLines(line, nullptr, line);
        // The fit is known only after the character is in and measured. A line that is too wide is
        // put back from the copy, with the caret where it stood.
        if (lineExtentWithIndent(line) > txGetFrameExtent()) {
            txCopyLineRec(line, copy);
            gmFree(copy);
            txSetCaret(line, at);
            beep();
            txResetRedraw();
            return 0;
        }
        gmFree(copy);
        txSetCaret(line, txGetCaretOffset() + n);
        txAddDirtyLines(line, line);
    }
    txMarkModified(window);
    return 1;
}
}  // namespace

int16_t txTypeChar(HWND window, int16_t ch)
{
    const char b = static_cast<char>(ch & 0xFF);
    return typeBytes(window, &b, 1, true);
}

// The pair passes numeric as false, so it does not go through the number filter.
int16_t txTypeDbcs(HWND window, const char* two)
{
    if (!two) return 0;
    return typeBytes(window, two, 2, false);
}

int txIndentKey(HWND window)
{
    if (txIsCellEdit()) return 1;
    txTypeChar(window, kTxIndent);
    txAddDirtyScope(kTxScopeToEnd);
    return 1;
}

// ---- Enter ----

int txEnterKey(HWND window)
{
    if (!txIsMultiLineEdit()) {
        // Posted rather than sent, so the key is finished before the edit is asked to end.
        PostMessageA(window, kTxEndMsg, 1, 1);
        return 1;
    }
    txUndoRecord(kTxUndoTyping, nullptr);
    txBeginChange();
    txDeleteSel(window);
    // Fetched after the deletion, which may have moved the caret to another line.
    GmHandle line = txGetCaretLine();
    if (!line) return 1;
    txAddDirtyLines(line, nullptr);
    const std::string s = typeLineBytes(line);
    const int32_t at = std::max(0, std::min<int32_t>(txGetCaretOffset(), static_cast<int32_t>(s.size())));
    TxFmtState st;
    const TxPos caret = {line, at};
    txFmtStateAtPos(&caret, &st);
    // A hard return ends the hanging indent.
    st.indentLevel = 0;
    st.indentCompanion = 0;
    const std::string rest = s.substr(at);
    // The new line is made before the old one is cut, so a failure leaves the line whole. Until
    // txInsertLineAfter links it, it belongs to this function and is freed on failure. "ab" and
    // "cd" around the caret become "ab" with a return, and "cd".
    GmHandle next = txNewLine(rest.c_str(), static_cast<int32_t>(rest.size()), &st);
    if (!next) {
        beep();
        return 1;
    }
    if (!putLine(line, s.substr(0, at) + "\r")) {
        gmFree(next);
        beep();
        return 1;
    }
    // Asked before the new line is linked in. If the line does not open its paragraph, the
    // shortened line may fit with those above it, so the paragraph is wrapped again from its
    // start.
    const bool wasParaStart = txParaFirstLine(line) == line;
    txInsertLineAfter(line, next);
    txMeasureEditLines(line, nullptr, line);
    txMeasureEditLines(next, &st, next);
    txSetCaret(next, 0);
    if (txIsFixedFrameEdit()) {
        if (!wasParaStart) txReflowRange(txParaFirstLine(line), line);
        txReflowRange(next, next);
    }
    // Text that is not anchored at the top may shift above the new line as well, so everything is
    // redrawn.
    txAddDirtyScope(txIsTopAnchored() ? kTxScopeToEnd : kTxScopeAll);
    txMarkModified(window);
    return 1;
}

// ---- deleting ----

int txDeleteKey(HWND window)
{
    txUndoRecord(kTxUndoDelete, nullptr);
    txBeginChange();
    if (txDeleteSel(window)) return 1;
    if (!deleteNextChar(window)) {
        // Nothing was deleted, so the step recorded above must not stay behind as an empty one.
        txDropUndo(window, 1);
        return 1;
    }
    afterChange(window);
    return 1;
}

int txBackspace(HWND window)
{
    txUndoRecord(kTxUndoBackspace, nullptr);
    txBeginChange();
    if (txDeleteSel(window)) return 1;
    GmHandle line = txGetCaretLine();
    if (!line) return 0;
    std::string s = typeLineBytes(line);
    const int32_t at = std::max(0, std::min<int32_t>(txGetCaretOffset(), static_cast<int32_t>(s.size())));
    // Backspace is a step back followed by a forward delete through deleteNextChar, which leaves
    // joins and paragraph codes to one place.
    const int32_t back = prevCharStart(line, s, at);
    if (back >= 0) {
        txSetCaret(line, back);
    } else {
        GmHandle prev = txPrevLineRec(line);
        if (!prev) {
            beep();
            return 0;
        }
        const std::string p = typeLineBytes(prev);
        const int32_t len = static_cast<int32_t>(p.size());
        // After a hard return the caret goes in front of it, so the delete joins the lines: 3 in
        // "abc" with its return. After a wrapped line it goes to that line's last character, which
        // is the one deleted.
        txSetCaret(prev, endsInCr(p) ? len - 1 : std::max<int32_t>(0, prevCharStart(prev, p, len)));
    }
    // Remembered because the caret's old line may end up empty. A join may already have deleted
    // it, so below it has to be live before its length is asked.
    GmHandle left = txGetCaretLine() != line ? line : nullptr;
    if (!deleteNextChar(window)) {
        txDropUndo(window, 1);
        return 1;
    }
    // An empty line the caret left goes, except in a fixed frame.
    if (left && gmIsLive(left) && !txIsFixedFrameEdit() && left != txGetFirstLine() && txLineLen(left) == 0 &&
        left != txGetCaretLine())
        txDeleteLine(left);
    afterChange(window);
    return 1;
}

int txDeleteWord(HWND window)
{
    if (txHasSelection()) return txDeleteKey(window);
    TxPos caret, end;
    txGetCaretPos(&caret);
    if (!caret.line) return 0;
    end = caret;
    // With no next word this returns before undo is recorded, and the text is untouched.
    if (!txNextWordPos(&end)) return 0;
    txUndoRecord(kTxUndoDelWord, nullptr);
    txNoteLineGeom(caret.line);
    txDeleteRange(caret, end);
    // The caret's line is still there, as the deletion keeps the line of the earlier position and
    // removes the later ones.
    txSetCaret(caret.line, caret.offset);
    afterChange(window);
    return 1;
}

// ---- inserting ----

int txInsertRich(HWND window, const char* rich, TxPos* start, TxPos* end)
{
    if (!rich || !*rich) return 0;
    GmHandle line = txGetCaretLine();
    if (!line) return 0;
    const std::string s = typeLineBytes(line);
    const int32_t at = std::max(0, std::min<int32_t>(txGetCaretOffset(), static_cast<int32_t>(s.size())));
    // The inserted range is kept as text offsets rather than by the marker
    // codes 96 and 97: the line builder checks its text and takes no
    // marker codes, and the rebuilt lines keep every byte, so the offsets
    // stay true through the rebuild and the re-wrap.
    const std::string inserted = withoutSoftEnds(rich);
    if (inserted.empty()) return 0;
    // With the caret at text offset 50 and 12 bytes inserted, the range is 50 to 62, whichever
    // lines those bytes end up in.
    const int32_t startAbs = txPosToOffset(TxPos{line, at});
    const int32_t endAbs = startAbs + static_cast<int32_t>(inserted.size());
    const std::string all = s.substr(0, at) + inserted + s.substr(at);
    TxFmtState st;
    txLineFmt(line, &st);
    RECT oldRect;
    txGetLinesRect(line, &oldRect);
    // Taken before the rebuild, so the area the old lines covered is repainted even if the new
    // ones are shorter.
    txAddDirtyRect(&oldRect);
    // The new lines are built after the caret line, and the first of them
    // is copied into the caret line's own record, so that line keeps its
    // handle.
    GmHandle after = txNextLineRec(line);
    GmHandle last = txBuildLines(all.c_str(), line, &st);
    GmHandle built = txNextLineRec(line);
    if (last == line || !built || built == after || !txCopyLineRec(line, built)) {
        // Without memory: the text stays as it was.
        for (GmHandle h = built; h && h != after;) {
            GmHandle next = txNextLineRec(h);
            txDeleteLine(h);
            h = next;
        }
        return 0;
    }
    // If a single line was built, last names the record deleted next; its text now lives in the
    // caret line.
    if (last == built) last = line;
    txDeleteLine(built);
    GmHandle first = line;
    if (txIsFixedFrameEdit()) txReflowRange(txParaFirstLine(first), last);
    TxPos a = {first, 0}, b = {first, 0};
    txOffsetToPos(startAbs, &a);
    txOffsetToPos(endAbs, &b);
    if (a.line == b.line) txNormalizeBetween(&a, &b);
    txMeasureEditLines(first, nullptr, nullptr);
    if (start) *start = a;
    if (end) *end = b;
    // A caller that asks only for the start gets the caret in front of the inserted text;
    // otherwise it ends up behind it.
    const TxPos caret = (start && !end) ? a : b;
    txSetCaret(caret.line, caret.offset);
    txAddDirtyLines(first, nullptr);
    txMarkModified(window);
    return 1;
}

// Takes the positions in either order and returns the line of the earlier one, which holds the
// joined text. That line also comes back when nothing was deleted, so the result does not tell
// success from failure. Recording undo is left to the caller.
GmHandle txDeleteRange(TxPos a, TxPos b)
{
    if (!a.line || !b.line) return a.line;
    if (txComparePos(a, b) > 0) std::swap(a, b);
    if (a.line == b.line && a.offset == b.offset) return a.line;
    TxFmtState stA, stB;
    // Both formats are read before any bytes go, since the codes that set the second may lie
    // within the range.
    txFmtStateAtPos(&a, &stA);
    txFmtStateAtPos(&b, &stB);
    GmHandle after = txNextPara(b.line);
    if (after) txStampPara(after, 28);
    const std::string sa = typeLineBytes(a.line);
    const int32_t offA = std::max(0, std::min<int32_t>(a.offset, static_cast<int32_t>(sa.size())));
    std::string joined;
    if (a.line == b.line) {
        const int32_t offB = std::max(offA, std::min<int32_t>(b.offset, static_cast<int32_t>(sa.size())));
        joined = sa.substr(0, offA) + sa.substr(offB);
    } else {
        const std::string sb = typeLineBytes(b.line);
        const int32_t offB = std::max(0, std::min<int32_t>(b.offset, static_cast<int32_t>(sb.size())));
        joined = sa.substr(0, offA) + sb.substr(offB);
    }
    // A join longer than a line may hold keeps the text as it was.
    if (static_cast<int32_t>(joined.size()) > kTxMaxLineBytes || !putLine(a.line, joined)) return a.line;
    if (a.line != b.line) {
        GmHandle caretLine = txGetCaretLine();
        // The indexes are taken before the deletion, after which the removed lines can no longer
        // be placed. A caret on one of them goes to the join.
        const int32_t ia = txLineIndex(a.line), ib = txLineIndex(b.line), ic = txLineIndex(caretLine);
        txDeleteLines(txNextLineRec(a.line), b.line);
        if (caretLine && ic > ia && ic <= ib) txSetCaret(a.line, offA);
    }
    // The text after the join keeps its format: only character attributes
    // are written.
    TxFmtState to = stB;
    to.align = stA.align;
    to.lineSpacing = stA.lineSpacing;
    to.justify = stA.justify;
    to.indentLevel = stA.indentLevel;
    to.indentCompanion = stA.indentCompanion;
    // If bold was switched on inside the deleted range, its code went too; the difference written
    // here switches it on again for the text that follows.
    insertDiff(TxPos{a.line, offA}, stA, to);
    txMeasureEditLines(a.line, nullptr, nullptr);
    return a.line;
}

int txDeleteSel(HWND window)
{
    TxPos a, b;
    if (!txGetSelRange(&a, &b)) return 0;
    txEraseSelOverhang(window, nullptr);
    // The selection is dropped before the deletion, so it does not point into lines that are gone.
    txClearSel();
    txAddDirtyLines(a.line, b.line);
    GmHandle line = txDeleteRange(a, b);
    txSetCaret(line, a.offset);
    if (txIsFixedFrameEdit()) {
        GmHandle first = txReflowRange(txParaFirstLine(line), line);
        txAddDirtyLines(first, nullptr);
    }
    txMarkModified(window);
    return 1;
}

// Deletes from the first code of kindA to the next code of kindB, both included. If last is given,
// neither may lie beyond it. Returns 0 with the text unchanged when one is not found; out gets the
// place where the range stood.
int txDeleteMarked(HWND window, GmHandle first, GmHandle last, int16_t kindA, int16_t kindB, TxPos* out)
{
    if (!first) return 0;
    TxPos a = {first, 0};
    if (!txFindCodeFwd(&a, kindA)) return 0;
    if (last && txLineIndex(a.line) > txLineIndex(last)) return 0;
    TxPos b = a;
    if (!txFindCodeFwd(&b, kindB)) return 0;
    if (last && txLineIndex(b.line) > txLineIndex(last)) return 0;
    {
        const std::string s = typeLineBytes(b.line);
        // Moves the end past the closing code, so that code is deleted with the rest.
        b.offset += std::max<int32_t>(1, txCodeLen(s.c_str() + b.offset));
    }
    GmHandle line = txDeleteRange(a, b);
    if (out) *out = {line, a.offset};
    txAddDirtyLines(line, nullptr);
    txMarkModified(window);
    return 1;
}

void txClearText(HWND window)
{
    GmHandle first = txGetFirstLine();
    if (!first) return;
    txUndoRecord(kTxUndoClear, nullptr);
    txInvalidateEdit(window, true);
    txClearSel();
    // The first line's record is kept and only emptied, so the edit still has a line for the
    // caret.
    if (txNextLineRec(first)) txDeleteLines(txNextLineRec(first), txGetLastLine());
    putLine(first, std::string());
    txMeasureEditLines(first, nullptr, first);
    txSetCaret(first, 0);
    txMarkModified(window);
}

// ---- paragraphs and sizes ----

GmHandle txReflowCaretPara()
{
    GmHandle line = txGetCaretLine();
    if (!line || !txIsFixedFrameEdit()) return nullptr;
    GmHandle first = txReflowRange(txParaFirstLine(line), line);
    // The caret line is asked for again, because wrapping may have moved the caret to another
    // line.
    txAddDirtyLines(first, txParaLastLine(txGetCaretLine()));
    return first;
}

// Writes the paragraph's own attributes as codes at its start, so a change to the text before it
// does not alter them. Older codes of the kind are removed from all its lines, and the caret keeps
// its place in the text.
void txStampPara(GmHandle line, int kind)
{
    GmHandle first = txParaFirstLine(line);
    if (!first) return;
    GmHandle end = txNextPara(first);
    // The paragraph's own value: its start format with its opening codes.
    TxFmtState now;
    {
        TxPos p = {first, txParaCodesLen(first)};
        txFmtStateAtPos(&p, &now);
    }
    TxPos caret;
    txGetCaretPos(&caret);
    int32_t removedOnFirst = 0;
    for (GmHandle h = first; h && h != end; h = txNextLineRec(h)) {
        std::string s = typeLineBytes(h);
        for (int32_t i = 0; i < static_cast<int32_t>(s.size());) {
            const int32_t u = std::max<int32_t>(1, txUnitLen(s.c_str() + i));
            if (static_cast<unsigned char>(s[i]) == kTxCodeOpen && codeOfFamily(txCodeKind(s.c_str() + i), kind)) {
                s.erase(i, u);
                // With a 4-byte code removed at 3, a caret at 12 goes to 8, and one at 5 inside
                // the code goes to 3.
                if (h == caret.line && caret.offset > i) caret.offset = std::max(i, caret.offset - u);
                if (h == first) removedOnFirst += u;
            } else {
                i += u;
            }
        }
        putLine(h, s);
    }
    // Starting from impossible values writes the attributes out even where they equal the
    // inherited ones, which a plain difference would leave out.
    const int32_t n = insertDiff(TxPos{first, 0}, unsetPara(now, kind), now);
    if (caret.line == first) caret.offset += n;
    if (caret.line) txSetCaret(caret.line, caret.offset);
    (void)removedOnFirst;
    txMeasureEditLines(first, nullptr, nullptr);
}

void txScaleSizeCodes(char* rich, double horizontal, double vertical)
{
    if (!rich) return;
    for (int32_t i = 0; rich[i];) {
        const unsigned char b = static_cast<unsigned char>(rich[i]);
        if (b == kTxObjOpen) {
            i += std::max<int32_t>(1, txObjCodeLen(rich + i));
            continue;
        }
        if (b != kTxCodeOpen) {
            ++i;
            continue;
        }
        const int32_t len = std::max<int32_t>(1, txCodeLen(rich + i));
        const int kind = txCodeKind(rich + i);
        // Widths follow the horizontal factor, heights and character spacing the vertical one. 0
        // marks the codes that are left alone.
        const double factor = kind == kTxWidth ? horizontal : (kind == kTxHeight || kind == kTxCharSpacing) ? vertical : 0;
        if (factor != 0 && len >= 7) {
            int16_t v;
            // The value is the 16-bit number at byte 3 of the code. It is rewritten in place, so
            // the code keeps its length: 240 by 1.5 becomes 360, and 30000 by 2 is held at 32767.
            memcpy(&v, rich + i + 3, 2);
            // A size scaled past 16 bits is held at the limit.
            const double d = std::max<double>(SHRT_MIN, std::min<double>(SHRT_MAX, v * factor));
            v = static_cast<int16_t>(geoRound(d));
            memcpy(rich + i + 3, &v, 2);
        }
        i += len;
    }
}
