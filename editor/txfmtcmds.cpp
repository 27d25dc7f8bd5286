// Character format commands of the open edit: styles, font, size, face,
// spacing and colours. A change over the selection goes through the span
// service; without a selection the codes are written at the caret so that
// only what is typed next takes the new format.
#include "editor/txfmtcmds.h"
#include "editor/txeditstate.h"
#include "editor/txeditlife.h"
#include "editor/txeditpos.h"
#include "editor/txhost.h"
#include "editor/txpara.h"
#include "editor/txredraw.h"
#include "editor/txsel.h"
#include "editor/txspan.h"
#include "editor/txundo.h"
#include "foundation/fnt.h"
#include "model/obj.h"
#include "richtext/txcode.h"
#include "richtext/txplain.h"
#include "richtext/txtext.h"
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The format the change starts from: at the selection start, else the
// caret's format.
void oldFormat(TxFmtState* out)
{
    // Only the format at the selection's first position is read; a selection of mixed formats is
    // therefore judged by its start, and callers that care about the rest check it themselves.
    TxPos a, b;
    if (txGetSelRange(&a, &b)) txStateAt(&a, out);
    else txGetFmtState(out, kTxFmtCaret);
    // A weight left to the font (0) draws as 400: so it is written back.
    if (out->font.lfWeight == 0) out->font.lfWeight = 400;
}

bool caretAtTextEnd()
{
    TxPos c;
    txGetCaretPos(&c);
    // A line with a successor is never the end of the text, even with the caret behind its last
    // byte.
    if (!c.line || txNextLineRec(c.line)) return false;
    return c.offset >= txLineLen(c.line);
}

void showFormat(const TxFmtState& st)
{
    txHostShowFont(&st.font);
    txHostShowColours(st.textColor, st.backColor);
}

int applyToSelection(HWND window, const TxFmtState* oldSt, const TxFmtState* newSt, int kind)
{
    TxPos a, b;
    txGetSelRange(&a, &b);
    txBeginChange();
    if (!txApplyFormatSpan(window, oldSt, newSt, kind)) return 0;
    // The range is read again because writing codes into the lines can shift the positions taken
    // before the change.
    txGetSelRange(&a, &b);
    // The dirty range runs on to the last line of the paragraph where the selection ends, since a
    // changed width can move the line breaks behind the selection.
    txAddDirtyLines(a.line, txParaLastLine(b.line));
    RECT r;
    txGetSelBounds(window, &r);
    txAddDirtyRect(&r);
    txAddLinesRect(a.line);
    txMarkModified(window);
    return 1;
}

// Writes the codes that lead from the old format to the new one and, unless the caret is at the
// end of the text, the codes that lead back, then puts the caret between the two groups. What is
// typed there takes the new format while the text behind keeps its own. With 6 bytes on and 6 off
// at offset 10, 12 bytes go in and the caret lands at 16.
int applyAtCaret(HWND window, const TxFmtState* oldSt, const TxFmtState* newSt)
{
    TxPos caret;
    txGetCaretPos(&caret);
    if (!caret.line) return 0;
    const int32_t on = txDiffCodesSize(oldSt, newSt);
    // No codes means the two formats do not differ, so nothing is recorded for undo and the text
    // stays unmodified.
    if (on <= 0) return 0;
    // At the end of the text nothing follows that would need the old format back, so the closing
    // codes are left out.
    const bool closing = !caretAtTextEnd();
    const int32_t off = closing ? txDiffCodesSize(newSt, oldSt) : 0;
    std::vector<char> codes(on + off + 2 * kTxMaxCode);
    const int32_t n1 = txPutDiffCodes(codes.data(), oldSt, newSt);
    const int32_t n2 = closing ? txPutDiffCodes(codes.data() + n1, newSt, oldSt) : 0;
    txUndoRecord(kTxUndoCaretFmt, nullptr);
    txNoteLineGeom(caret.line);
    // The change depends on its undo snapshot: without one the insertion is not even tried, and a
    // failed insertion drops the record again.
    if (!txGetUndoData() || !txLineInsert(caret.line, caret.offset, codes.data(), n1 + n2)) {
        txDropUndo(window, 1);
        return 0;
    }
    txRefreshLines(caret.line, caret.line);
    txSetCaret(caret.line, caret.offset + n1);
    // oldFormat reads this state when there is no selection, so the next command at the caret
    // builds on the format just chosen.
    txSetFmtState(newSt, kTxFmtCaret);
    showFormat(*newSt);
    txAddDirtyLines(caret.line, caret.line);
    txMarkModified(window);
    return 1;
}

// The chosen colour of a swatch applied to the text.
int colourOfSwatch(HWND window, int16_t swatch) { return txColorCmd(window, txHostSwatchColour(swatch), swatch); }

}  // namespace

int txApplyFormat(HWND window, const TxFmtState* oldSt, const TxFmtState* newSt, int16_t kind)
{
    if (!txGetEditObj() || !oldSt || !newSt) return 0;
    // The kind matters only for a selection, where it goes to the span service; at the caret the
    // difference between the two states alone decides which codes are written.
    if (txHasSelection()) return applyToSelection(window, oldSt, newSt, kind);
    return applyAtCaret(window, oldSt, newSt);
}

// Copies the current format, changes the attribute the command stands for and hands both states
// on. The kind is the same for switching on and off; the direction lies in the new state.
int txStyleCmd(HWND window, int id, int on)
{
    if (!txGetEditObj()) return 0;
    TxFmtState oldSt, newSt;
    oldFormat(&oldSt);
    newSt = oldSt;
    LOGFONTA& f = newSt.font;
    int kind = 0;
    switch (id) {
    // Resets the style attributes whatever the value of on; face, height, spacing and colours are
    // kept.
    case 459:
        f.lfWeight = 400;
        f.lfItalic = f.lfUnderline = f.lfStrikeOut = 0;
        newSt.subscript = newSt.superscript = newSt.inverse = 0;
        newSt.bkMode = 1;
        kind = kTxClassAttr;
        break;
    case 461: f.lfItalic = on ? 1 : 0; kind = kTxItalicOn; break;
    case 462: f.lfUnderline = on ? 1 : 0; kind = kTxUnderOn; break;
    case 463: f.lfWeight = on ? 700 : 400; kind = kTxBoldOn; break;
    case 468: f.lfStrikeOut = on ? 1 : 0; kind = kTxStrikeOn; break;
    // Subscript and superscript exclude each other: switching one on clears the other, switching
    // it off leaves the other as it is. The kind covers the pair, because both fields may change:
    // with superscript set, 457 gives subscript 1 and superscript 0.
    case 456:
        newSt.superscript = on ? 1 : 0;
        if (on) newSt.subscript = 0;
        kind = kTxClassSubSup;
        break;
    case 457:
        newSt.subscript = on ? 1 : 0;
        if (on) newSt.superscript = 0;
        kind = kTxClassSubSup;
        break;
    case 477: newSt.inverse = on ? 1 : 0; kind = kTxInverseOn; break;
    // These are the GDI background modes, 2 for OPAQUE and 1 for TRANSPARENT.
    case 478: newSt.bkMode = on ? 2 : 1; kind = kTxOpaqueOn; break;
    default: return 0;
    }
    return txApplyFormat(window, &oldSt, &newSt, static_cast<int16_t>(kind));
}

int txFontCmd(HWND window)
{
    if (!txGetEditObj()) return 0;
    TxFmtState oldSt, newSt;
    oldFormat(&oldSt);
    newSt = oldSt;
    int32_t changed = 0;
    if (!fntChooseFont(window, &newSt.font, &changed)) return 0;
    return txApplyFormat(window, &oldSt, &newSt, kTxClassFont);
}

int txSizeCmd(HWND window)
{
    if (!txGetEditObj()) return 0;
    TxFmtState oldSt, newSt;
    oldFormat(&oldSt);
    newSt = oldSt;
    int32_t height = oldSt.font.lfHeight;
    if (!fntSelectSize(window, oldSt.font.lfFaceName, &height)) return 0;
    // The height is stored negative, which GDI takes as character height instead of cell height;
    // 240 and -240 both become -240.
    newSt.font.lfHeight = -std::abs(height);
    return txApplyFormat(window, &oldSt, &newSt, kTxHeight);
}

int txSpacingCmd(HWND window)
{
    if (!txGetEditObj()) return 0;
    TxFmtState oldSt, newSt;
    oldFormat(&oldSt);
    newSt = oldSt;
    int16_t spacing = oldSt.charSpacing;
    if (!txCharSpacingDlg(window, &spacing)) return 0;
    newSt.charSpacing = spacing;
    return txApplyFormat(window, &oldSt, &newSt, kTxCharSpacing);
}

namespace {
// The status window's boxes run with the edit parked in the view: the
// parked state comes back for the change and is parked again after it.
struct ParkedEdit {
    HWND window;
    bool parked;
    // Whether the edit was parked is remembered at the start, so an edit that was already active
    // is neither activated here nor parked by the destructor.
    explicit ParkedEdit(HWND w) : window(w), parked(w && txHostGetEditSave(w) != nullptr)
    {
        if (parked) txActivateEdit(window, true);
    }
    ~ParkedEdit()
    {
        if (parked) txActivateEdit(window, false);
    }
};
}  // namespace

int txSetFaceCmd(HWND window, const char* face)
{
    if (!txGetEditObj() || !face || !*face) return 0;
    // Stands before the format and selection are read, so both come from the reactivated state;
    // its destructor parks the edit again on every return below.
    ParkedEdit park(window);
    TxFmtState oldSt, newSt;
    oldFormat(&oldSt);
    TxPos a, b;
    const bool other = txGetSelRange(&a, &b) && txSelHasOtherFace(a, b);
    // A matching face at the selection start is not enough to stop: if the selection begins in the
    // chosen face and another one follows, the command still has to apply it. Case is ignored in
    // the comparison.
    if (!other && lstrcmpiA(oldSt.font.lfFaceName, face) == 0) return 0;
    newSt = oldSt;
    // Longer names are cut to 31 characters and a NUL, the room a LOGFONT has.
    lstrcpynA(newSt.font.lfFaceName, face, LF_FACESIZE);
    return txApplyFormat(window, &oldSt, &newSt, kTxClassFont);
}

int txSetSizeCmd(HWND window, const char* text)
{
    if (!txGetEditObj() || !text) return 0;
    const int32_t height = txParsePointSize(text);
    if (height <= 0 || height > 32767) return 0;
    ParkedEdit park(window);
    TxFmtState oldSt, newSt;
    oldFormat(&oldSt);
    TxPos a, b;
    const bool other = txGetSelRange(&a, &b) && txSelHasOtherSize(a, b);
    // The stored height is normally negative, so its absolute value is compared with the positive
    // one parsed from the text.
    if (!other && std::abs(oldSt.font.lfHeight) == height) return 0;
    newSt = oldSt;
    newSt.font.lfHeight = -height;
    return txApplyFormat(window, &oldSt, &newSt, kTxClassFont);
}

int txColorCmd(HWND window, uint32_t colour, int16_t swatch)
{
    if (!txGetEditObj()) return 0;
    TxFmtState oldSt, newSt;
    oldFormat(&oldSt);
    newSt = oldSt;
    int kind = 0;
    // Swatch 6 stands for the text colour and 10 for the background; with another number the text
    // is left alone.
    if (swatch == 6) {
        newSt.textColor = colour;
        kind = kTxColor;
    } else if (swatch == 10) {
        newSt.backColor = colour;
        kind = kTxBackColor;
    } else {
        return 0;
    }
    return txApplyFormat(window, &oldSt, &newSt, static_cast<int16_t>(kind));
}

int txSwatchColorCmd(HWND window) { return colourOfSwatch(window, txHostActiveSwatch()); }

int txColorBarCmd(HWND window, int id)
{
    switch (id) {
    case 22: return colourOfSwatch(window, 6);
    case 23: return colourOfSwatch(window, 10);
    case 24: return colourOfSwatch(window, 14);
    // Switches the colour style in the host and changes no text, hence the 0.
    case 25: txHostSwitchColourStyle(); return 0;
    default: return 0;
    }
}

int txObjColorCmd(HWND window, int id)
{
    GmHandle obj = txGetEditObj();
    if (!obj || id < 350 || id > 352) return 0;
    static const char* const kTitles[] = {"Object Foreground", "Object Background", "Object Frame"};
    uint32_t colour = 0;
    {
        // The lock ends with this block, so the object is not held locked while the colour dialog
        // is open.
        GmLock<ObjRec> o(obj);
        if (!o) return 0;
        colour = static_cast<uint32_t>(id == 350 ? o->fillColor : id == 351 ? o->backColor : o->lineColor);
    }
    txUndoRecord(kTxUndoColours, nullptr);
    // The undo record is taken before the dialog so that it holds the old colours; a cancelled
    // dialog drops it again and leaves the object unchanged.
    if (!txGetUndoData() || !txHostColorDlg(window, kTitles[id - 350], &colour)) {
        txDropUndo(window, 1);
        return 0;
    }
    {
        GmLock<ObjRec> o(obj);
        const int32_t c = static_cast<int32_t>(colour);
        if (id == 350) o->fillColor = c;
        else if (id == 351) o->backColor = c;
        else o->lineColor = c;
    }
    txAddDirtyScope(kTxScopeAll);
    txMarkModified(window);
    return 1;
}

int txStubCmds(HWND, int) { return 0; }
