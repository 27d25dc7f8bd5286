// The keys of the open edit: characters are typed, navigation keys move the
// caret or extend the selection, and a few keys are handed back to the
// owner of the edit through message 1025.
#include "editor/txkeys.h"
#include "editor/txanywnd.h"
#include "editor/txcaret.h"
#include "editor/txcaretmove.h"
#include "editor/txeditstate.h"
#include "editor/txfmtcmds.h"
#include "editor/txredraw.h"
#include "editor/txsel.h"
#include "editor/txtabs.h"
#include "editor/txtype.h"
#include "editor/txundo.h"
#include "foundation/msg.h"
#include "richtext/txcode.h"

namespace {
bool held(int key) { return GetKeyState(key) < 0; }

void postEnd(HWND window, WPARAM request) { PostMessageA(window, kTxMsgEndEdit, request, 0); }
void postCommand(HWND window, int id) { PostMessageA(window, WM_COMMAND, static_cast<WPARAM>(id), 0); }

enum Block { kBack, kForward, kPrevLine, kNextLine };

int runBlock(HWND window, Block b)
{
    const bool ctrl = held(VK_CONTROL), shift = held(VK_SHIFT);
    switch (b) {
    case kBack:
        if (ctrl) return txCaretWordLeft(window);
        if (shift) {
            txExtendSel(window, VK_LEFT);
            return 1;
        }
        return txCaretLeft(window, 1);
    case kForward:
        if (ctrl) return txCaretWordRight(window);
        if (shift) {
            txExtendSel(window, VK_RIGHT);
            return 1;
        }
        return txCaretRight(window, 1);
    case kPrevLine:
    case kNextLine:
        if (shift) {
            txExtendSel(window, b == kPrevLine ? VK_UP : VK_DOWN);
            return 1;
        }
        if (ctrl && txIsCellEdit()) {
            // The table moves to the cell above or below; the caret stays.
            postEnd(window, b == kPrevLine ? 5 : 6);
            return 0;
        }
        return b == kPrevLine ? txCaretUp(window, 1) : txCaretDown(window, 1);
    }
    return 0;
}

// The block an arrow key runs: vertical text turns the keys a quarter, and
// right-to-left columns swap Left and Right.
Block arrowBlock(WPARAM key)
{
    if (!txIsVerticalEdit()) {
        switch (key) {
        case VK_LEFT: return kBack;
        case VK_RIGHT: return kForward;
        case VK_UP: return kPrevLine;
        default: return kNextLine;
        }
    }
    const bool rtl = txIsRtlEdit();
    switch (key) {
    case VK_LEFT: return rtl ? kNextLine : kPrevLine;
    case VK_RIGHT: return rtl ? kPrevLine : kNextLine;
    case VK_UP: return kBack;
    default: return kForward;
    }
}

// The final step of the keys that take it.
void finish(HWND window, int answer)
{
    if (answer) txRedrawChanged(window);
    txScrollToCaret(window);
}

// A lead byte in the caret format's code page and its trail byte taken from
// the next WM_CHAR in the queue make one character.
bool takeTrailByte(HWND window, unsigned char lead, char two[2])
{
    TxFmtState st;
    txGetFmtState(&st, kTxFmtCaret);
    const char probe[3] = {static_cast<char>(lead), 'A', 0};
    if (!txIsLeadByte(st.codePage, probe)) return false;
    MSG next;
    if (!PeekMessageA(&next, window, WM_CHAR, WM_CHAR, PM_REMOVE)) return false;
    two[0] = static_cast<char>(lead);
    two[1] = static_cast<char>(next.wParam & 0xFF);
    return true;
}
}  // namespace

LRESULT txOnKey(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    if (!txGetEditObj()) return 0;
    switch (msg) {
    case WM_KEYDOWN: txOnKeyDown(window, wp, lp); break;
    case WM_KEYUP: txRedrawLines(window); break;
    case WM_CHAR: txOnChar(window, wp, lp); break;
    default: break;
    }
    return 0;
}

int txOnKeyDown(HWND window, WPARAM key, LPARAM)
{
    if (!txGetEditObj()) return 0;
    const bool ctrl = held(VK_CONTROL), shift = held(VK_SHIFT);
    int answer = 0;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        txClearUndo();
        answer = runBlock(window, arrowBlock(key));
        break;
    case VK_END:
        txClearUndo();
        if (ctrl) answer = txCaretTextEnd(window);
        else if (shift) txExtendSel(window, VK_END), answer = 1;
        else answer = txCaretLineEnd(window, 1);
        break;
    case VK_HOME:
        txClearUndo();
        if (ctrl) answer = txCaretTextStart(window);
        else if (shift) txExtendSel(window, VK_HOME), answer = 1;
        else answer = txCaretLineStart(window, 1);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (shift) txExtendSel(window, static_cast<int>(key));
        else if (ctrl) postCommand(window, key == VK_PRIOR ? 617 : 618);
        else txCaretPage(window, static_cast<int>(key), 1);
        return 0;
    case VK_INSERT:
        txSetInsertMode(txIsInsertMode() ? 0 : 1);
        // Tool windows and the status window show the mode.
        postCommand(window, 910);
        break;
    case VK_DELETE:
        if (ctrl) txDeleteWord(window);
        else txDeleteKey(window);
        answer = 1;
        break;
    case VK_F5: postCommand(window, 237); return 1;
    case VK_F6: postCommand(window, 476); return 1;
    case VK_F7: txIndentKey(window); answer = 1; break;
    case VK_F8: txSelectParagraph(window); return 0;
    case VK_F11:
    case VK_F12:
        if (txGetFieldKeys()) {
            postEnd(window, key == VK_F11 ? 2 : 1);
            break;
        }
        return 0;
    default: return 0;
    }
    finish(window, answer);
    return answer;
}

int txOnChar(HWND window, WPARAM ch, LPARAM)
{
    if (!txGetEditObj()) return 0;
    const unsigned char c = static_cast<unsigned char>(ch & 0xFF);
    if (c < 32) {
        switch (c) {
        case 4: txDeleteWord(window); break;
        case 8: txBackspace(window); break;
        case 9: txTabKey(window); break;
        case 13: txEnterKey(window); break;
        case 27: postEnd(window, 1); return 1;
        default: msgBeep(); return 0;
        }
    } else {
        char two[2];
        const int16_t typed = takeTrailByte(window, c, two) ? txTypeDbcs(window, two)
                                                           : txTypeChar(window, static_cast<int16_t>(c));
        if (!typed) return 0;
    }
    txRedrawChanged(window);
    txScrollToCaret(window);
    return 1;
}
