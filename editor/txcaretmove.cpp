// The caret moves of the navigation keys: by character, by line, by word,
// to the line and text ends, and by page.
#include "editor/txcaretmove.h"
#include "editor/txcaret.h"
#include "editor/txeditstate.h"
#include "editor/txframe.h"
#include "editor/txgeom.h"
#include "editor/txhost.h"
#include "editor/txlineunit.h"
#include "editor/txsel.h"
#include "editor/txtabs.h"
#include "editor/txundo.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include <string>
#include <vector>

namespace {
std::string lineBytes(GmHandle line)
{
    GmLock<TxLine> l(line);
    if (!l || l->info.n <= 0) return std::string();
    // The answer is a copy, so the line is not locked while the caret functions work on it. It
    // must be taken after any tidying or trimming, which would shift the offsets found in it.
    return std::string(txLineBytes(l.get()), static_cast<size_t>(l->info.n));
}

// The caret to a position, its line made the caret line.
void moveTo(GmHandle line, int32_t offset)
{
    txSetCaret(line, offset);
    txSetCaretLine(line);
}

// The line's end before a final hard return.
int32_t endBeforeReturn(GmHandle line)
{
    const std::string s = lineBytes(line);
    // "abc" with a hard return has 4 bytes and gives 3; without the return it gives 3 as well, and
    // an empty line gives 0.
    return static_cast<int32_t>(s.size()) - (!s.empty() && s.back() == static_cast<char>(kTxReturn) ? 1 : 0);
}

// Offsets where the line's units (codes whole, other bytes alone) start.
std::vector<int32_t> unitStarts(const std::string& s)
{
    // For "a", a 5-byte code and "b" the starts are 0, 1 and 6. Searching these instead of the raw
    // bytes keeps a blank or tab value inside a code from being taken for text.
    std::vector<int32_t> out;
    const int32_t n = static_cast<int32_t>(s.size());
    for (int32_t i = 0; i < n;) {
        out.push_back(i);
        const int32_t u = txUnitLen(s.c_str() + i);
        i += u > 0 ? u : 1;
    }
    return out;
}

bool isCode(const std::string& s, int32_t at)
{
    const unsigned char b = txByteAt(s.c_str(), at);
    // Object codes do not count here: the caret can stand before an object, while attribute codes
    // are passed over.
    return b == kTxCodeOpen;
}

// Past a run of attribute codes starting at the offset.
int32_t pastCodes(const std::string& s, int32_t at)
{
    const int32_t n = static_cast<int32_t>(s.size());
    while (at < n && isCode(s, at)) {
        const int32_t u = txUnitLen(s.c_str() + at);
        at += u > 0 ? u : 1;
    }
    return at;
}

bool isStep(unsigned char b) { return b == kTxTab || b == kTxIndent; }

void dropSel(HWND window, bool trim)
{
    txHideSel(window);
    // Trimming has to happen while the caret still stands at the end of the text, so it comes
    // before the move. Moves back through the text ask for it; moves forward leave the trailing
    // codes in place.
    if (trim) txTrimTrailingCodes();
    txNormalizeCaretLine();
}

// With the flag: the page view scrolls by exactly what brings the line's
// edge into the client area.
void bringLineIn(HWND window, GmHandle line)
{
    PageRect c = {0, 0, 0, 0};
    dcPushMapping();
    txHostSelectMapping(window);
    wndGetClientPage(window, &c);
    dcPopMapping();
    if (!txIsVerticalEdit()) {
        // With the client area ending at 500 and the line at 530, the view scrolls by 30; a line
        // starting 20 units above the client area gives -20. A line already in view causes no
        // scroll.
        const int32_t top = txLineTop(line), bottom = txLineBottom(line);
        if (top < c.top) txScrollV(window, top - c.top);
        else if (bottom > c.bottom) txScrollV(window, bottom - c.bottom);
    } else {
        const int32_t left = txLineLeft(line), right = txLineRight(line);
        if (left < c.left) txScrollH(window, left - c.left);
        else if (right > c.right) txScrollH(window, right - c.right);
    }
}

int toNeighbour(HWND window, int drop, bool up)
{
    if (drop) dropSel(window, up);
    GmHandle line = txGetCaretLine();
    GmHandle to = up ? txPrevLineRec(line) : txNextLineRec(line);
    // Without a neighbouring line, or in a single-line edit, the caret stays and the key answers
    // with a beep and 0.
    if (!line || !to || !txIsMultiLineEdit()) {
        msgBeep();
        return 0;
    }
    // The distance along the old line is measured before the move, so that the caret lands at
    // about the same place across the page and not at the same byte offset.
    const int32_t along = txOffsetX(line, txGetCaretOffset());
    moveTo(to, txHitLine(to, along));
    if (drop && window) bringLineIn(window, to);
    return 1;
}
}  // namespace

int txCaretLeft(HWND window, int drop)
{
    if (!txGetCaretLine()) return 0;
    if (drop) dropSel(window, true);
    GmHandle line = txGetCaretLine();
    txCaretPrevChar();
    // A step back may have crossed into the previous line. That line is then made the caret line
    // in full, as the other moves do.
    if (txGetCaretLine() != line) txSetCaretLine(txGetCaretLine());
    return 1;
}

int txCaretRight(HWND window, int drop)
{
    GmHandle line = txGetCaretLine();
    if (!line) return 0;
    if (drop) dropSel(window, false);
    // The line and its caret offset are read after the selection is dropped, since tidying can
    // shift the offset that the test below compares with.
    line = txGetCaretLine();
    const int32_t before = txGetCaretOffset();
    txCaretNextChar();
    if (txGetCaretOffset() >= txLineLen(line)) {
        GmHandle next = txNextLineRec(line);
        if (txIsMultiLineEdit() && next) {
            txCaretToNextLine(window);
        } else {
            const int32_t end = txCaretToLineEnd();
            // The beep tells that the caret had nowhere to go. In a last line "abc" with a hard
            // return and the caret at 3, the step reaches 4, txCaretToLineEnd brings it back to 3,
            // and this equals the offset before. From 2 the caret simply goes to 3.
            if (end == before) msgBeep();
        }
    }
    return 1;
}

int txCaretUp(HWND window, int drop) { return toNeighbour(window, drop, true); }
int txCaretDown(HWND window, int drop) { return toNeighbour(window, drop, false); }

int txCaretLineEnd(HWND window, int drop)
{
    if (!txGetCaretLine()) return 0;
    if (drop) dropSel(window, false);
    txCaretToLineEnd();
    return 1;
}

int txCaretLineStart(HWND window, int drop)
{
    GmHandle line = txGetCaretLine();
    if (!line) return 0;
    if (drop) dropSel(window, true);
    line = txGetCaretLine();
    const std::string s = lineBytes(line);
    // Stopping after the codes that open the line lets typed text follow them, and so take their
    // format.
    txSetCaret(line, pastCodes(s, 0));
    return 1;
}

int txCaretWordLeft(HWND window)
{
    if (!txGetCaretLine()) return 0;
    txHideSel(window);
    txTrimTrailingCodes();
    GmHandle line = txGetCaretLine();
    const int32_t off = txGetCaretOffset();
    if (off <= 0) {
        GmHandle prev = txPrevLineRec(line);
        if (!prev || !txIsMultiLineEdit()) {
            msgBeep();
            return 0;
        }
        // From the start of a line the move goes to the end of the line before, ahead of its hard
        // return, and does not look for a word there.
        moveTo(prev, endBeforeReturn(prev));
        return 1;
    }
    if (off == 2) {
        txSetCaret(line, 0);
        return 1;
    }
    const std::string s = lineBytes(line);
    const std::vector<int32_t> units = unitStarts(s);
    // The unit just before the caret, then back over a blank run.
    int k = static_cast<int>(units.size()) - 1;
    while (k >= 0 && units[k] >= off) --k;
    // No unit starts before the caret, so the line start is all that is left.
    if (k < 0) {
        txSetCaret(line, 0);
        return 1;
    }
    while (k > 0 && s[units[k]] == ' ') --k;
    if (isStep(txByteAt(s.c_str(), units[k]))) {
        // A tab or an indent is one step of its own.
        txSetCaret(line, units[k]);
        return 1;
    }
    // The search begins one unit further back and stops at the nearest blank or tab. In "one two"
    // with the caret at 7 it finds the blank at 3 and goes to 4. From 4 the blank itself is
    // skipped first, no other is found, and the caret goes to 0.
    for (int j = k - 1; j >= 0; --j) {
        const unsigned char b = txByteAt(s.c_str(), units[j]);
        if (b == ' ' || b == kTxTab) {
            // Codes between the blank and the word are passed, so the caret stands directly before
            // the word's first character.
            txSetCaret(line, pastCodes(s, units[j] + 1));
            return 1;
        }
    }
    txSetCaret(line, 0);
    return 1;
}

int txCaretWordRight(HWND window)
{
    GmHandle line = txGetCaretLine();
    if (!line) return 0;
    txHideSel(window);
    const std::string s = lineBytes(line);
    const int32_t n = static_cast<int32_t>(s.size());
    int32_t at = txGetCaretOffset();
    const bool onReturn = at < n && txByteAt(s.c_str(), at) == kTxReturn;
    // At the text end of the line, or on a hard return, the next line's start counts as the next
    // stop.
    if (at >= endBeforeReturn(line) || onReturn) {
        GmHandle next = txNextLineRec(line);
        if (!next || !txIsMultiLineEdit()) {
            msgBeep();
            return 0;
        }
        moveTo(next, 0);
        return 1;
    }
    while (at < n) {
        const unsigned char b = txByteAt(s.c_str(), at);
        if (b == kTxReturn) break;
        // A tab or an indent is a stop of its own, so blanks after it are not skipped in the same
        // move.
        if (isStep(b)) {
            txSetCaret(line, at + 1);
            return 1;
        }
        // The whole blank run is passed, then any codes before the next word. In "one  two" with
        // two blanks and the caret at 1, the run starts at 3 and the caret goes to 5.
        if (b == ' ') {
            while (at < n && s[at] == ' ') ++at;
            txSetCaret(line, pastCodes(s, at));
            return 1;
        }
        // Codes are stepped over whole, so their inner bytes are not tested as blanks or tabs.
        const int32_t u = txUnitLen(s.c_str() + at);
        at += u > 0 ? u : 1;
    }
    txCaretToLineEnd();
    return 1;
}

int txCaretTextStart(HWND window)
{
    if (!txGetCaretLine()) return 0;
    // The selection and trailing codes are dealt with while the caret is still in its old place;
    // hence the flag of 0 in the call that ends the move, which just passes the opening codes.
    dropSel(window, true);
    moveTo(txGetFirstLine(), 0);
    return txCaretLineStart(window, 0);
}

int txCaretTextEnd(HWND window)
{
    if (!txGetCaretLine()) return 0;
    dropSel(window, false);
    GmHandle last = txGetLastLine();
    moveTo(last, endBeforeReturn(last));
    return 1;
}

int txCaretPage(HWND window, int key, int drop)
{
    if (!txGetCaretLine()) return 0;
    txDropUndo(window, 1);
    POINT at = {0, 0};
    // The caret's place on the screen is noted before scrolling and looked up again afterwards, so
    // it keeps its place in the window while the text moves under it.
    GetCaretPos(&at);
    if (drop) {
        txHideSel(window);
        txTrimTrailingCodes();
    }
    // The message is sent, not posted, so the scroll is finished before the hit test below. Any
    // key other than VK_PRIOR pages down.
    SendMessageA(window, WM_VSCROLL, key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
    TxPos p;
    // One pixel is added so that the point falls inside the line and not on its upper edge. When
    // nothing is hit the caret keeps its old place in the text, and txPlaceCaret then shows it
    // there.
    if (txHitTest(window, MAKELPARAM(at.x, at.y + 1), &p)) txSetCaretAt(&p);
    txPlaceCaret(window);
    return 1;
}
