// The text commands on whole objects and on the page's default text format.
#include "editing/edtxcmd.h"
#include <cstring>
#include "editing/edstatus.h"
#include "editing/note.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "formlogic/fldrec.h"
#include "formlogic/propfont.h"
#include "formlogic/stydlg.h"
#include "foundation/fnt.h"
#include "foundation/msg.h"
#include "foundation/valdlg.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "richtext/txattr.h"
#include "richtext/txcode.h"
#include "richtext/txfit.h"
#include "richtext/txformat.h"
#include "richtext/txplain.h"
#include "richtext/txrelayout.h"
#include "richtext/txtext.h"
#include "workspace/wsobj.h"
#include "workspace/wsrelink.h"
#include "workspace/wsview.h"

namespace {
const char kCurvedAsk[] =
    "Font for curved text can not be changed directly.  Select OK if you want to change it anyway (text will be "
    "straighted automatically).";

bool isStyled(int16_t t)
{
    // getStyle and setStyle rely on this list: their default branch serves the check box, radio
    // button and group box, so a type added here lands there unless it gets its own case.
    return t == kObtText || t == kObtButton || t == kObtCheckbox || t == kObtRadioButton || t == kObtGroupBox ||
           t == kObtLabel;
}

// A curved text is straightened after the author agrees; false when not.
bool straightenCurved(HWND ws, GmHandle* obj)
{
    if (obGetType(*obj) != kObtText || !txIsCurved(*obj)) return true;
    if (msgMessage(ws, kCurvedAsk, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return false;
    *obj = txUnfit(*obj);
    // The caller's handle is replaced, so from here on it may differ from the selected one.
    // Callers keep the selected handle and pass both to changed().
    return true;
}

bool getStyle(GmHandle obj, int kind)
{
    switch (obGetType(obj)) {
    case kObtText: return txGetAttr(obj, kind);
    case kObtButton: return btnGetFontAttr(obj, kind);
    case kObtLabel: return txGetSimpleAttr(obj, kind);
    default: return ctlGetFontAttr(obj, kind);
    }
}

// Answers the handle to go on with: the text and label setters return one of their own, while
// buttons and controls are changed under the handle they came with.
GmHandle setStyle(HWND ws, GmHandle obj, int kind, bool on)
{
    switch (obGetType(obj)) {
    case kObtText: return txSetAttr(ws, obj, kind, on);
    case kObtButton: btnSetFontAttr(ws, obj, kind, on); return obj;
    case kObtLabel: return txSetSimpleAttr(ws, obj, kind, on);
    default: ctlSetFontAttr(ws, obj, kind, on); return obj;
    }
}

// After a change to the selected object: the moved handle re-linked and
// selected, its area repainted, the form marked modified.
void changed(HWND ws, GmHandle before, GmHandle after)
{
    // A null result means the object kept its handle. Links are renewed only when the handle
    // differs, and this comes before the selection is set on the new one.
    if (!after) after = before;
    if (after != before) wsRelinkObj(ws, after);
    wsSelectMapping(ws);
    obInvalidate(ws, after);
    selSelectObj(ws, after);
    wsSetModified(ws);
}

// The page's default text format changed and stored back.
template <class Change>
int onDefaultFormat(HWND ws, Change change)
{
    // The change works on a local copy. When it answers false, as after a cancelled dialog,
    // nothing is stored and the form is not marked modified.
    TxFormat f = {};
    if (!wsGetPageProp(ws, kPgaTextFormat, &f)) return 0;
    if (!change(&f)) return 0;
    if (!wsSetPageProp(ws, kPgaTextFormat, &f)) return 0;
    wsSetModified(ws);
    return 1;
}

// Records the undo step of a text object and lets the change run on it.
template <class Change>
int onText(HWND ws, GmHandle sel, Change change)
{
    // The undo step and the repaint of the old area must come before the change, while the object
    // still has its former content and extent. A null handle from the change means failure or
    // Cancel, and the step just recorded is dropped again.
    udRecordDelete(ws, sel);
    wsSelectMapping(ws);
    obInvalidate(ws, sel);
    GmHandle out = change(sel);
    if (!out) {
        udClear(ws);
        return 0;
    }
    changed(ws, sel, out);
    return 1;
}

// The default text font and the default field font take the change where
// theirs differs.
template <class Change>
int onDefaultFonts(HWND ws, Change change)
{
    // The two defaults are independent: one being stored is enough for the answer 1. The change
    // can run twice, once on each font, so it must not depend on an earlier call; answering false
    // skips the store for that font only.
    int done = 0;
    TxFormat f = {};
    if (wsGetPageProp(ws, kPgaTextFormat, &f) && change(&f.font) && wsSetPageProp(ws, kPgaTextFormat, &f)) done = 1;
    EntryFieldData d = {};
    if (wsGetPageProp(ws, kPgaFieldProps, &d) && change(&d.font) && wsSetPageProp(ws, kPgaFieldProps, &d)) done = 1;
    if (done) wsSetModified(ws);
    return done;
}

bool txCmdIsGroupLike(int16_t t) { return t == kObtGroup || t == kObtChain; }
}  // namespace

int edTextStyleOf(int id)
{
    switch (id) {
    case kEdCmdTxNormal: return kEdTxStyleNormal;
    case kEdCmdTxItalic: return kEdTxStyleItalic;
    case kEdCmdTxUnderline: return kEdTxStyleUnderline;
    case kEdCmdTxBold: return kEdTxStyleBold;
    case kEdCmdTxStrike: return kEdTxStyleStrike;
    default: return 0;
    }
}

int edTextStyleCmd(HWND ws, GmHandle sel, int kind)
{
    // Clearing comes before the checks, so even a command that then refuses leaves no earlier undo
    // step behind.
    udClear(ws);
    if (!sel || !isStyled(obGetType(sel))) return 0;
    GmHandle obj = sel;
    if (!straightenCurved(ws, &obj)) return 0;
    udRecordDelete(ws, obj);
    wsSelectMapping(ws);
    obInvalidate(ws, obj);
    GmHandle out = obj;
    // Normal on a text object is a single plain attribute. The other types have the four styles
    // switched off one after another, each call working on the handle the previous one returned.
    if (kind == kEdTxStyleNormal) {
        if (obGetType(obj) == kObtText) {
            out = txSetAttr(ws, obj, kTxAttrPlain, true);
        } else {
            const int all[4] = {kEdTxStyleBold, kEdTxStyleItalic, kEdTxStyleUnderline, kEdTxStyleStrike};
            for (int k : all)
                if (out) out = setStyle(ws, out, k, false);
        }
    } else {
        // A toggle: the present state is read first and its opposite is set, so a bold object
        // loses bold and any other gains it.
        out = setStyle(ws, obj, kind, !getStyle(obj, kind));
    }
    // The selected handle is passed as the old one, not obj, so that a replacement made by
    // straightening is noticed and re-linked too.
    changed(ws, sel, out ? out : obj);
    return 1;
}

int edTextBackground(HWND ws, GmHandle sel)
{
    udClear(ws);
    // The result is 1 or 2 whatever the byte held: 2 gives 1, while 0 and 1 both give 2.
    auto toggle = [](uint8_t b) -> uint8_t { return b == 2 ? 1 : 2; };
    if (!sel) {
        return onDefaultFormat(ws, [&](TxFormat* f) {
            f->background = toggle(f->background);
            return true;
        });
    }
    if (obGetType(sel) != kObtText) return 0;
    return onText(ws, sel, [&](GmHandle obj) -> GmHandle {
        TxFormat* f = txLockFormat(obj);
        if (!f) return nullptr;
        f->background = toggle(f->background);
        gmUnlock(obj);
        return obj;
    });
}

int edParagraphAlign(HWND ws, GmHandle sel, uint16_t align)
{
    udClear(ws);
    // A selected object of another type does not stop the command; it falls through to the page
    // default, unlike in edTextBackground, which does nothing then.
    if (sel && obGetType(sel) == kObtText) {
        return onText(ws, sel, [&](GmHandle obj) -> GmHandle { return txSetAlign(ws, obj, align) ? obj : nullptr; });
    }
    return onDefaultFormat(ws, [&](TxFormat* f) {
        // Only the bits of 0x103 are replaced and the rest of the word is kept: 0x0012 with a
        // requested 0x0101 becomes 0x0010 | 0x0101 = 0x0111.
        f->align = static_cast<uint16_t>((f->align & ~0x103u) | (align & 0x103u));
        return true;
    });
}

int edTextWrap(HWND ws, GmHandle sel)
{
    udClear(ws);
    if (!sel) {
        return onDefaultFormat(ws, [](TxFormat* f) {
            // Flips one flag bit and leaves the others alone. The default format has no lines to
            // lay out, whereas a selected text must be refitted after its toggle.
            f->flags ^= 0x8;
            return true;
        });
    }
    if (obGetType(sel) != kObtText) return 0;
    return onText(ws, sel, [&](GmHandle obj) -> GmHandle {
        txToggleFrameWrap(obj);
        txRelayoutFit(ws, obj);
        return obj;
    });
}

int edTextCase(HWND ws, GmHandle sel, int id)
{
    udClear(ws);
    if (!sel || obGetType(sel) != kObtText) return 0;
    return onText(ws, sel, [&](GmHandle obj) -> GmHandle {
        char* text = txLockText(obj);
        if (text) {
            // The letters are changed in place under the lock, which is released before the layout
            // runs. Any id other than upper and lower capitalises words.
            if (id == kEdCmdTxUpper) txstrupr(text);
            else if (id == kEdCmdTxLower) txstrlwr(text);
            else txstrcapwords(text);
            gmUnlock(obj);
        }
        // Capitals and small letters differ in width, so the line breaks must be worked out again.
        if (txIsFixedFrame(obj)) return txRelayoutFit(ws, obj);
        txRelayout(obj, true, true);
        return obj;
    });
}

namespace {
int toOrientation(HWND ws, GmHandle sel, bool vertical)
{
    udClear(ws);
    if (!sel || obGetType(sel) != kObtText) {
        msgError(ws, "tx270/vertx command is for text object only.");
        return 0;
    }
    // An object already in the wanted orientation is refused before onText, so no undo step is
    // recorded for it.
    if (txIsVertical(sel) == vertical) {
        msgError(ws, vertical ? "The object is already a vertical text.  Command ignored."
                              : "The object is already a horizontal text.  Command ignored.");
        return 0;
    }
    return onText(ws, sel, [&](GmHandle obj) -> GmHandle {
        const bool ok = vertical ? txMakeVertical(ws, obj) : txMakeHorizontal(ws, obj);
        return ok ? obj : nullptr;
    });
}
}  // namespace

int edToVertical(HWND ws, GmHandle sel) { return toOrientation(ws, sel, true); }
int edToHorizontal(HWND ws, GmHandle sel) { return toOrientation(ws, sel, false); }

int edToggleOrientation(HWND ws, GmHandle sel)
{
    if (!sel || obGetType(sel) != kObtText) {
        udClear(ws);
        msgError(ws, "This command is for text object only.");
        return 0;
    }
    // Asking for the opposite of the present orientation means the "already" messages cannot come
    // up on this path.
    return toOrientation(ws, sel, !txIsVertical(sel));
}

int edSetFontFace(HWND ws, GmHandle sel, const char* face)
{
    udClear(ws);
    // LF_FACESIZE counts the terminating zero, so with its value of 32 a name of 31 characters
    // passes and one of 32 is refused. Both strcpy calls below depend on this check.
    if (!face || !*face || strlen(face) >= LF_FACESIZE) return 0;
    LOGFONTA lf = {};
    if (sel && propFindFont(sel, &lf)) {
        const bool group = txCmdIsGroupLike(obGetType(sel));
        // lf holds a single font, so an equal face settles the matter for one object but not for a
        // group or chain, which is always worked through.
        if (!group && lstrcmpiA(lf.lfFaceName, face) == 0) return 0;
        GmHandle obj = sel;
        if (!straightenCurved(ws, &obj)) return 0;
        udRecordDelete(ws, obj);
        wsSelectMapping(ws);
        obInvalidate(ws, obj);
        strcpy(lf.lfFaceName, face);
        propSetFontTree(ws, obj, &lf);
        changed(ws, sel, obj);
        return 1;
    }
    return onDefaultFonts(ws, [&](LOGFONTA* f) {
        if (lstrcmpiA(f->lfFaceName, face) == 0) return false;
        strcpy(f->lfFaceName, face);
        return true;
    });
}

int edSetFontSize(HWND ws, GmHandle sel, const char* size)
{
    udClear(ws);
    const int32_t height = txParsePointSize(size);
    // An empty or unreadable size is no size at all.
    if (height <= 0) return 0;
    LOGFONTA lf = {};
    if (sel && propFindFont(sel, &lf)) {
        const bool group = txCmdIsGroupLike(obGetType(sel));
        // Heights are compared without their sign, so -240 and 240 count as the same size and
        // neither leads to a change.
        if (!group && (lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight) == height) return 0;
        GmHandle obj = sel;
        if (!straightenCurved(ws, &obj)) return 0;
        udRecordDelete(ws, obj);
        wsSelectMapping(ws);
        obInvalidate(ws, obj);
        // The height goes in negative, which in a LOGFONT means character height rather than cell
        // height. Only the size is passed, not the font found above.
        propSetFontSizeTree(ws, obj, -height);
        changed(ws, sel, obj);
        return 1;
    }
    return onDefaultFonts(ws, [&](LOGFONTA* f) {
        if ((f->lfHeight < 0 ? -f->lfHeight : f->lfHeight) == height) return false;
        f->lfHeight = -height;
        return true;
    });
}

int edTextFontCmd(HWND ws, GmHandle sel, bool size)
{
    udClear(ws);
    LOGFONTA lf = {};
    GmHandle obj = sel;
    // This decides the target for the whole command: the object when it bears a font, otherwise
    // the page defaults, with the chooser opening on the default text font.
    const bool onObj = sel && propFindFont(sel, &lf);
    if (!onObj) {
        TxFormat f = {};
        if (!wsGetPageProp(ws, kPgaTextFormat, &f)) return 0;
        lf = f.font;
    } else if (!straightenCurved(ws, &obj)) {
        return 0;
    }
    // The question comes before any undo step is recorded, so Cancel has nothing to take back.
    if (!edAskFont(ws, &lf, size)) return 0;
    // Only a change of font on a text object asks about font codes inside the text; a change of
    // size goes ahead without the question. The lock is released before the message appears.
    if (!size && onObj && obGetType(obj) == kObtText) {
        char* text = txLockText(obj);
        const bool codes = text && txHasFontCodes(text);
        if (text) gmUnlock(obj);
        if (codes && msgMessageId(ws, 930, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return 0;
    }
    if (!onObj) {
        const int done = onDefaultFonts(ws, [&](LOGFONTA* f) {
            *f = lf;
            return true;
        });
        // The font boxes show what new texts will get.
        if (done) edStatusShowFont(&lf);
        return done;
    }
    udRecordDelete(ws, obj);
    wsSelectMapping(ws);
    obInvalidate(ws, obj);
    // Notes are tested first, so they take the whole font even for a size command, and the handle
    // they return is the one passed to changed().
    if (obGetType(obj) == kObtNote) obj = noteSetFont(ws, obj, &lf);
    else if (size) propSetFontSizeTree(ws, obj, lf.lfHeight);
    else propSetFontTree(ws, obj, &lf);
    changed(ws, sel, obj);
    return 1;
}

int edLineSpacing(HWND ws, GmHandle sel)
{
    udClear(ws);
    if (!sel) {
        return onDefaultFormat(ws, [&](TxFormat* f) {
            // A stored 0 is shown as 4 quarter lines, which is single spacing; 6 would be one and
            // a half.
            uint8_t spacing = f->lineSpacing ? f->lineSpacing : 4;
            if (!dlgLineSpacing(ws, &spacing)) return false;
            f->lineSpacing = spacing;
            return true;
        });
    }
    if (obGetType(sel) != kObtText) return 0;
    TxFormat* f = txLockFormat(sel);
    if (!f) return 0;
    uint8_t spacing = f->lineSpacing ? f->lineSpacing : 4;
    gmUnlock(sel);
    return onText(ws, sel, [&](GmHandle obj) -> GmHandle {
        // The undo step is already recorded when the dialog opens; Cancel returns null, and onText
        // then drops the step.
        if (!dlgLineSpacing(ws, &spacing)) return nullptr;
        return txSetSpacing(ws, obj, spacing) ? obj : nullptr;
    });
}

int edTextFrameStyle(HWND ws, GmHandle sel)
{
    udClear(ws);
    const char caption[] = "Text Frame Style";
    if (!sel || obGetType(sel) != kObtText) {
        return onDefaultFormat(ws, [&](TxFormat* f) {
            int16_t style = f->frameStyle;
            uint32_t corner = static_cast<uint32_t>(f->frameCorner);
            if (!styFrameDlg(ws, caption, &style, &corner)) return false;
            f->frameStyle = style;
            f->frameCorner = static_cast<int32_t>(corner);
            return true;
        });
    }
    return onText(ws, sel, [&](GmHandle obj) -> GmHandle {
        TxFormat* f = txLockFormat(obj);
        if (!f) return nullptr;
        int16_t style = f->frameStyle;
        uint32_t corner = static_cast<uint32_t>(f->frameCorner);
        // The block is not kept locked while the dialog is open. The pointer is not valid after
        // unlocking, so the format is locked and fetched afresh before the answers are written.
        gmUnlock(obj);
        if (!styFrameDlg(ws, caption, &style, &corner)) return nullptr;
        f = txLockFormat(obj);
        if (!f) return nullptr;
        f->frameStyle = style;
        f->frameCorner = static_cast<int32_t>(corner);
        gmUnlock(obj);
        return obj;
    });
}

bool edAskFont(HWND ws, LOGFONTA* lf, bool size)
{
    if (size) {
        // The size box works on a copy of the height, so on Cancel the caller's font is unchanged.
        int32_t height = lf->lfHeight;
        if (!fntSelectSize(ws, lf->lfFaceName, &height)) return false;
        lf->lfHeight = height;
        return true;
    }
    int32_t what = 0;
    return fntChooseFont(ws, lf, &what) != 0;
}
