// Paste and the paste path: text from the clipboard, and strings that other
// commands insert (stamps, field values, input-method results), go into the
// open edit as one undoable step, held to the edit's text limit, to one line
// in a one-line text, and to the frame and the page.
#include "editor/txclip.h"
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "editor/txcaret.h"
#include "editor/txeditstate.h"
#include "editor/txedittext.h"
#include "editor/txgeom.h"
#include "editor/txredraw.h"
#include "editor/txsel.h"
#include "editor/txtype.h"
#include "editor/txundo.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "richtext/txcode.h"
#include "richtext/txnorm.h"
#include "richtext/txplain.h"

const char kTxPasteTrim[] = "Text too long to be pasted in. Trim text to fit?";
const char kTxPasteTooLongArea[] = "Can not paste because text is too long for the text area.";
const char kTxPasteTooLongPage[] = "The pasted text is too long to fit into the page.  Paste will be cancelled";

namespace {
inline unsigned char pasteByteAt(const char* p, size_t i) { return static_cast<unsigned char>(p[i]); }

// How far a text that may not grow may run past its frame (page units).
const int32_t kTxPasteOverrun = 80;

enum { kPasteOk = 0, kPasteTooLongArea = 1, kPasteTooLongPage = 2 };

TxPos g_pasteStart = {nullptr, 0};
TxPos g_pasteEnd = {nullptr, 0};

size_t unitLen(const std::string& s, size_t i)
{
    const unsigned char b = pasteByteAt(s.c_str(), i);
    return (b == kTxCodeOpen || b == kTxObjOpen) ? pasteByteAt(s.c_str(), i + 1) + 2u : 1u;
}

// The text before its first hard return or line feed (codes stepped over).
void keepFirstLine(std::string* s)
{
    for (size_t i = 0; i < s->size(); i += unitLen(*s, i)) {
        const unsigned char b = pasteByteAt(s->c_str(), i);
        if (b == kTxReturn || b == kTxSoftEol) {
            s->resize(i);
            return;
        }
    }
}

// The first bytes of rich text, cut between units, that fit in `room`.
void cutToBytes(std::string* s, int32_t room)
{
    size_t end = 0;
    for (size_t i = 0; i < s->size();) {
        const size_t u = unitLen(*s, i);
        if (i + u > static_cast<size_t>(std::max(0, room))) break;
        i += u;
        end = i;
    }
    s->resize(end);
}

int32_t plainCount(const std::string& s) { return txCharCountAll(s.c_str()); }

// The room the edit's text limit leaves: plain characters in a plain-only
// text, bytes with the line-info codes otherwise.
int32_t roomLeft(bool plainOnly)
{
    return txGetMaxChars() - (plainOnly ? txGetPlainLength() : txGetRichLength());
}

int fitError()
{
    const int32_t height = txLinesHeight(txGetFirstLine());
    RECT f;
    txGetFrameRect(&f);
    const int32_t frame = txIsVerticalEdit() ? f.right - f.left : f.bottom - f.top;
    int lines = 0;
    for (GmHandle h = txGetFirstLine(); h && lines < 2; h = txNextLineRec(h)) ++lines;
    if (!txEditFrameGrows() && lines >= 2 && height > frame + kTxPasteOverrun) return kPasteTooLongArea;
    if (txGetMaxExtent() > 0 && height > txGetMaxExtent()) return kPasteTooLongPage;
    return kPasteOk;
}

// Codes of the text that repeat the format at the caret go.
void normalizeAtCaret(std::string* s)
{
    if (s->empty()) return;
    TxPos caret;
    txGetCaretPos(&caret);
    TxFmtState here;
    txFmtStateAtPos(&caret, &here);
    std::vector<char> work(s->begin(), s->end());
    work.push_back('\0');
    const int32_t n = txNormalizeCodes(work.data(), &here);
    s->assign(work.data(), static_cast<size_t>(std::max<int32_t>(0, n)));
}

// The shared insertion of pasted rich text.
int insertPasted(HWND window, std::string s, bool privateData)
{
    if (!txGetEditObj()) return 0;
    const bool plainOnly = txIsPlainEdit();
    // A one-line text is cut before anything else, so the limit is asked
    // about what will go in and the codes appended below are kept.
    if (!txIsMultiLineEdit()) keepFirstLine(&s);
    const int32_t firstIndex = std::max<int32_t>(0, txCaretLineIndex());
    const bool wasModified = txIsModified();
    txUndoRecord(kTxUndoPaste, nullptr);
    txBeginChange();
    TxFmtState st;
    bool deleted = false;
    TxPos a, b;
    if (txGetSelRange(&a, &b)) {
        txFmtStateAtPos(&b, &st);
        deleted = txDeleteSel(window) != 0;
    } else {
        TxPos caret;
        txGetCaretPos(&caret);
        txFmtStateAtPos(&caret, &st);
    }
    normalizeAtCaret(&s);
    const int32_t limit = txGetMaxChars();
    if (limit > 0) {
        const int32_t room = roomLeft(plainOnly);
        const int32_t need = plainOnly ? plainCount(s) : static_cast<int32_t>(s.size());
        if (need > room) {
            const int16_t answer = msgMessage(window, kTxPasteTrim, MB_OKCANCEL | MB_ICONQUESTION);
            // The box ran a message loop: the edit may have ended meanwhile.
            if (!txGetEditObj()) return 0;
            if (answer != IDOK) {
                // Cancel leaves the text as it was, a replaced selection
                // brought back, so that nothing is lost for a paste not made.
                if (deleted) txUndo(window);
                return 0;
            }
            if (plainOnly) {
                if (room <= 0) s.clear();
                else if (txTruncate(&s[0], room)) s.resize(static_cast<size_t>(txstrlen(s.c_str())));
            } else {
                cutToBytes(&s, room);
            }
        }
    }
    // The codes of the format at the paste point go after pasted private
    // data, so the text after the paste keeps its own format.
    if (privateData && !plainOnly && !s.empty()) {
        std::string codes(static_cast<size_t>(txStateCodesSize(&st)), '\0');
        codes.resize(static_cast<size_t>(txPutStateCodes(&codes[0], &st)));
        s += codes;
    }
    normalizeAtCaret(&s);
    TxPos start = {nullptr, 0}, end = {nullptr, 0};
    if (s.empty() || !txInsertRich(window, s.c_str(), &start, &end)) {
        txAddDirtyLines(txLineAt(firstIndex), nullptr);
        txRepaintChanged(window);
        return deleted ? 1 : 0;
    }
    g_pasteStart = start;
    g_pasteEnd = end;
    const int error = fitError();
    if (error == kPasteOk) {
        txMarkModified(window);
        txCheckGrowth(window);
    }
    txAddDirtyLines(txLineAt(firstIndex), nullptr);
    txRepaintChanged(window);
    if (error == kPasteOk) {
        txPlaceCaret(window);
        return 1;
    }
    txUndo(window);
    if (!wasModified) txClearModified();
    if (error == kPasteTooLongArea) msgWarning(window, kTxPasteTooLongArea);
    else msgMessage(window, kTxPasteTooLongPage, MB_OK | MB_ICONINFORMATION);
    return 0;
}

// The text under the format on the open clipboard, as a string; empty
// when absent or refused.
std::string dataOut(UINT format)
{
    GmHandle block = txClipDataOut(format);
    std::string s;
    if (GmLock<char> p{block}) s.assign(p.get(), static_cast<size_t>(txstrlen(p.get())));
    gmFree(block);
    return s;
}
}  // namespace

void txGetPasteRange(TxPos* start, TxPos* end)
{
    if (start) *start = g_pasteStart;
    if (end) *end = g_pasteEnd;
}

int txPaste(HWND window)
{
    if (!txGetEditObj() || !txCanPaste()) return 0;
    const bool plainOnly = txIsPlainEdit();
    // Registered (or its failure told) before the clipboard is opened.
    const UINT format = plainOnly ? 0 : static_cast<UINT>(txRegClipFormat());
    // The data is copied out and the clipboard closed at once: the trim
    // question and the insertion that follow may take their time, and the
    // clipboard is every program's.
    if (!wndOpenClipboard(window)) return 0;
    std::string text = dataOut(format);
    const bool privateData = !text.empty();
    if (!privateData) text = dataOut(CF_TEXT);
    CloseClipboard();
    if (text.empty()) return 0;
    if (txIsNumFilterOn()) {
        std::string plain(static_cast<size_t>(txCountVisible(text.c_str(), false)) + 1, '\0');
        txToVisible(&plain[0], static_cast<int32_t>(plain.size()), text.c_str(), false);
        if (!txNumPasteOk(window, plain.c_str())) {
            msgBeep();
            return 0;
        }
    }
    if (privateData && txIsVerticalEdit()) {
        GmHandle upright = txVerticalClipText(text.c_str());
        if (GmLock<char> p{upright}) text.assign(p.get(), static_cast<size_t>(txstrlen(p.get())));
        gmFree(upright);
    }
    return insertPasted(window, text, privateData);
}

int txPasteText(HWND window, GmHandle block)
{
    std::string text;
    {
        GmLock<char> p(block);
        const uint32_t held = gmSize(block);
        // Only well-formed text within its block goes in.
        if (p && held > 0 && strnlen(p.get(), held) < held && txCheckText(p.get(), static_cast<int32_t>(held)) >= 0)
            text.assign(p.get(), static_cast<size_t>(txstrlen(p.get())));
    }
    gmFree(block);
    return text.empty() ? 0 : insertPasted(window, text, false);
}
