// The "Text, Special Effect" commands: the checks every command shares, the
// fitting commands, spacing and fonts. Flowing and cutting live in
// txfxflow.cpp, merging in txfxmerge.cpp.
#include "editing/txfx.h"
#include <vector>
#include "editing/edtxflow.h"
#include "editing/msel.h"
#include "editing/udstep.h"
#include "foundation/fnt.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/obgroup.h"
#include "model/obpack.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "richtext/txcode.h"
#include "richtext/txfit.h"
#include "richtext/txrelayout.h"
#include "richtext/txtext.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {

const char kNeedText[] = "Must select a text object in order to use this command.";

// The lock ends on return, so callers may lock or change the object straight afterwards. When no
// record can be had the answer is 0.
int16_t typeOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? r->type : 0;
}

void say(HWND ws, const char* text) { msgMessage(ws, text, MB_OK | MB_ICONINFORMATION); }

// A column count of 0 or 1 both mean a single column; only 2 and up answer true.
bool isMultiColumn(GmHandle h)
{
    if (typeOf(h) != kObtText) return false;
    GmLock<ObjRec> r(h);
    const TxFormat* f = txFormatOf(r.get());
    return f && f->columnCount > 1;
}

// Declared ahead because straighten calls it before its definition.
bool textAndPath(GmHandle sel, bool curve, GmHandle* text, GmHandle* path);

// Works on a lone text or on the text of a group or chain. The curve flag is true here, so the
// text's partner must be a Bezier; a text paired with a polyline or polygon gets the refusal
// message.
int straighten(HWND ws, GmHandle sel)
{
    GmHandle text = sel, path = nullptr;
    const bool grouped = typeOf(sel) != kObtText;
    if (grouped && !textAndPath(sel, true, &text, &path)) {
        say(ws, "Must select a text object in order to use this function");
        return 0;
    }
    // The undo step covers the whole selection and must be taken before txUnfit changes the text.
    if (!udRecord(ws, sel, nullptr, kUdChange, 0)) return 0;
    obInvalidate(ws, sel);
    txUnfit(text);
    // The group's rectangle is worked out again from its changed text, so that the invalidation
    // after it covers the new extent; the one before txUnfit covered the old.
    if (grouped) obGetGroupRect(nullptr, sel);
    obInvalidate(ws, sel);
    wsSetModified(ws);
    return 1;
}

// A group or chain whose first two members are a text and a path of the
// kinds asked, in either order.
bool textAndPath(GmHandle sel, bool curve, GmHandle* text, GmHandle* path)
{
    const int16_t t = typeOf(sel);
    if (t != kObtGroup && t != kObtChain) return false;
    // Only the first two members are looked at; a text or path further down the group does not
    // count.
    GmHandle a = obGetFirstChild(sel), b = a ? obGetNextSibling(a) : nullptr;
    auto isPath = [curve](GmHandle h) {
        const int16_t k = typeOf(h);
        return curve ? k == kObtBezier : (k == kObtPolyline || k == kObtPolygon);
    };
    // The outputs are written only on a match, so a caller's handles stay as they were when the
    // answer is false.
    if (typeOf(a) == kObtText && isPath(b)) *text = a, *path = b;
    else if (typeOf(b) == kObtText && isPath(a)) *text = b, *path = a;
    else return false;
    return true;
}

// A lone text is passed on to the flow functions. A text and path already grouped or chained are
// fitted to each other here, with the undo step stored only once the fit has worked.
int fit(HWND ws, GmHandle sel, bool curve)
{
    if (typeOf(sel) == kObtText) {
        if (txIsCurved(sel)) {
            say(ws, "The object is already curved.  To recurve, you need to straighten it first.");
            return 0;
        }
        return curve ? txFlowOnCurve(ws, sel) : txFlowOnNodes(ws, sel);
    }
    GmHandle text = nullptr, path = nullptr;
    if (!textAndPath(sel, curve, &text, &path)) {
        say(ws, curve ? "Must select a text object, or group or chain object that contains a text and a curve."
                      : "Must select a text object, or group or chain object that contains a text and a node "
                        "(polyline or polygon) object.");
        return 0;
    }
    // The state before the fit has to be packed now, since the undo record is made afterwards. A
    // group is packed whole, a chain by its text alone.
    GmHandle packed = obPackTree(typeOf(sel) == kObtGroup ? sel : text);
    if (!packed) return 0;
    obInvalidate(ws, sel);
    GmHandle fitted = text;
    const int ok = curve ? txFitToCurve(ws, &fitted, path) : txFitToNodes(ws, &fitted, path);
    obInvalidate(ws, sel);
    if (!ok) {
        // No undo step was made yet, so the unused copy is released here; on success it goes to
        // udRecord instead.
        gmFree(packed);
        return 0;
    }
    obGetGroupRect(nullptr, sel);
    obInvalidate(ws, sel);
    udRecord(ws, sel, packed, kUdObjMenu, 0);
    wsSetModified(ws);
    return 1;
}

int spacing(HWND ws, GmHandle sel)
{
    int16_t tenths = txGetCharSpacing(sel);
    // The dialog runs before udRecord, so a cancel leaves neither an undo step nor a change.
    if (!txCharSpacingDlg(ws, &tenths)) return 0;
    if (!udRecord(ws, sel, nullptr, kUdChange, 0)) return 0;
    obInvalidate(ws, sel);
    txSetCharSpacing(ws, sel, tenths);
    obInvalidate(ws, sel);
    wsSetModified(ws);
    return 1;
}

// The text with the codes of the kinds removed and stored again; false
// (the text as it was) without memory.
template <class Pred>
bool removeKinds(HWND ws, GmHandle h, Pred kindGoes)
{
    // An object without text has no codes to remove and counts as success.
    GmHandle text = txGetText(h);
    if (!text) return true;
    std::vector<char> buf;
    {
        GmLock<char> t(text);
        const int32_t n = t ? txCheckText(t.get(), static_cast<int32_t>(gmSize(text))) : -1;
        if (n >= 0) buf.assign(t.get(), t.get() + n);
    }
    gmFree(text);
    // The calls below get no length, so the buffer must end with a NUL.
    buf.push_back(0);
    for (int kind = 1; kind < 256; ++kind)
        if (kindGoes(kind)) txRemoveCodes(buf.data(), kind);
    // Removing codes shortens the text, so its length is taken anew before storing. The lines are
    // then measured again before the layout that depends on them.
    const int32_t len = txCheckText(buf.data());
    if (len < 0 || !txStoreText(h, buf.data(), len)) return false;
    txRemeasureLines(h);
    txRelayoutFit(ws, h);
    return true;
}

int uniformFont(HWND ws, GmHandle sel, bool noSpacing)
{
    if (!udRecord(ws, sel, nullptr, kUdChange, 0)) return 0;
    obInvalidate(ws, sel);
    if (!removeKinds(ws, sel, [](int k) { return txIsFontKind(k) || txIsAttrKind(k); })) {
        // The text was not replaced, so the step recorded above is dropped.
        udClear(ws);
        return 0;
    }
    if (noSpacing) txSetCharSpacing(ws, sel, 0);
    obInvalidate(ws, sel);
    wsSetModified(ws);
    return 1;
}

// The weight lives in two places: the object's base font and codes inside the text, and both are
// brought into line. For example, going from 400 to 700 records the undo step, writes 700 to the
// base font and strips the bold and weight codes; choosing 400 again returns 0 with nothing
// recorded.
int fontWeight(HWND ws, GmHandle sel)
{
    int32_t weight = 0;
    if (TxFormat* f = txLockFormat(sel)) {
        weight = f->font.lfWeight;
        // Each successful txLockFormat needs its own gmUnlock. The format is not kept locked while
        // the dialog is open, hence the second lock further down.
        gmUnlock(sel);
    }
    const int32_t before = weight;
    if (!fntSelectWeight(ws, &weight) || weight == before) return 0;
    if (!udRecord(ws, sel, nullptr, kUdChange, 0)) return 0;
    obInvalidate(ws, sel);
    if (TxFormat* f = txLockFormat(sel)) {
        f->font.lfWeight = weight;
        gmUnlock(sel);
    }
    // Codes left in the text would keep their own weight for the stretches they govern.
    removeKinds(ws, sel, [](int k) { return k == kTxBoldOn || k == kTxBoldOff || k == kTxWeight; });
    obInvalidate(ws, sel);
    wsSetModified(ws);
    return 1;
}

int merge(HWND ws, GmHandle sel)
{
    const int16_t t = typeOf(sel);
    if (t == kObtGroup || t == kObtChain) return txfxMergeGroup(ws, sel);
    // Without a group or chain, the merge is first tried on the multiple selection; the hint
    // appears only when that fails.
    if (msMergeText(ws)) return 1;
    say(ws, "To merge text objects, you must group or chain text objects first before selecting the command.");
    return 0;
}

} // namespace

int txfxCommand(HWND ws, GmHandle sel, int id)
{
    if (id == kTxfxHelp) {
        hlpShowKeyword(ws, "Text, Special Effect");
        return 1;
    }
    // Tested before the command is looked at, so everything except help is refused on a
    // multi-column text, even spacing and font commands.
    if (isMultiColumn(sel)) {
        say(ws, "Sorry, multi-column text flow/cut functions not supported yet.");
        return 0;
    }
    const int16_t mode = wsGetMode(ws);
    // Merge is the one command also allowed in kMsMode, because msMergeText serves a multiple
    // selection.
    if (mode != 0 && mode != 2 && !(mode == kMsMode && id == kTxfxMerge)) {
        msgError(ws, "Special text functions can only be used in Select mode");
        return 0;
    }
    if (id != kTxfxMerge) udClear(ws);
    const bool text = typeOf(sel) == kObtText;
    // Relies on the ids from kTxfxSpacing to kTxfxWeight being consecutive text-only commands; a
    // new id inside that range inherits this check.
    if (id >= kTxfxSpacing && id <= kTxfxWeight && !text) {
        say(ws, kNeedText);
        return 0;
    }
    switch (id) {
    case kTxfxStraighten: return straighten(ws, sel);
    case kTxfxFlowCurve: return fit(ws, sel, true);
    case kTxfxFlowNodes: return fit(ws, sel, false);
    case kTxfxFlowNext:
    case kTxfxFlowPages:
    case kTxfxCut:
        if (!text) {
            say(ws, "You must select a text object in order to use the Flow to Next function.");
            return 0;
        }
        if (id == kTxfxFlowPages) return txfxFlowPages(ws, sel);
        return txfxFlowNext(ws, sel, id == kTxfxCut) != nullptr;
    case kTxfxMerge: return merge(ws, sel);
    case kTxfxSpacing: return spacing(ws, sel);
    case kTxfxUniform: return uniformFont(ws, sel, false);
    case kTxfxUniformPlain: return uniformFont(ws, sel, true);
    case kTxfxWeight: return fontWeight(ws, sel);
    default: return 0;
    }
}
