// The menu state's fillers and dispatcher: each reads the page view, sets
// its popup's positions and then checks and relabels by command id.
#include <cstring>
#include "designer/menustate.h"
#include "designer/mwframe.h"
#include "designer/mwtoolpop.h"
#include "designer/mwtxmenu.h"
#include "editing/clipfmt.h"
#include "editing/ctxmenu.h"
#include "editing/selhit.h"
#include "editing/edlinepair.h"
#include "editing/epcmd.h"
#include "editing/note.h"
#include "editing/hatchmenu.h"
#include "editing/msel.h"
#include "editing/udstep.h"
#include "editor/txmode.h"
#include "formlogic/fldpropwnd.h"
#include "formlogic/fldquery.h"
#include "formlogic/fldrec.h"
#include "formlogic/fldvaluetype.h"
#include "foundation/fax.h"
#include "foundation/mnu.h"
#include "foundation/mru.h"
#include "foundation/mwrec.h"
#include "foundation/str.h"
#include "graphics/grfill.h"
#include "graphics/imgfile.h"
#include "designer/bpcmd.h"
#include "editing/edbrush.h"
#include "model/envsetup.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "richtext/txattr.h"
#include "richtext/txtext.h"
#include "shell/mwtoolflags.h"
#include "designer/tbmenuinit.h"
#include "tables/tbops.h"
#include "workspace/docframe.h"
#include "workspace/drvcmd.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
// Bits of an object's flags: the first chooses between the checks on 510 and 511, the second puts
// the check on 258.
const uint32_t kObfBitmapAnd = 0x20000, kObfAllNodes = 0x40000;
const uint32_t kPasswordRes = 0x2000;

// Tests the object, then its members and attached objects at every level below it, and stops at
// the first match. The depth limit ends the recursion on a tree nested too deep, and what lies
// beyond it counts as not found.
bool treeAny(GmHandle h, bool (*test)(int16_t), int depth = 0)
{
    for (; h && depth < kObMaxTreeDepth; h = obGetNextSibling(h)) {
        if (test(obGetType(h))) return true;
        if (treeAny(obGetFirstChild(h), test, depth + 1)) return true;
        if (treeAny(obGetAttached(h), test, depth + 1)) return true;
        // Siblings are followed only from depth 1 on, where they are members of the same parent.
        if (depth == 0) break;   // the selection alone, not its list neighbours
    }
    return false;
}
bool isFormCtl(int16_t t)
{
    return (t >= 41 && t <= 45) || t == 51 || t == 54 || t == 57 || t == 58 || t == 96 || t == 116 || t == 124;
}
bool isTextHolder(int16_t t)
{
    return (t >= 40 && t <= 45) || t == 51 || t == 54 || t == 57 || t == 58 || t == 116 || t == 124 || t == 138 ||
           t == 210 || t == 297;
}
bool isEntryKind(int16_t t) { return t == 41 || t == 42 || t == 124; }
bool isLabelNote(int16_t t) { return t == kObtLabel || t == kObtNote; }
bool isArc(int16_t t) { return t == kObtArc; }
// These types let a group have both Line and Ends in the Attribute popup; arcs are tested apart
// because they give only Line.
bool isSimpleLine(int16_t t) { return t == 2 || t == 4 || t == 5 || t == 14 || t == 18; }

// The second 16-bit word of the type data, read only inside the record.
int typeDataWord1(GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (!r) return 0;
    // The word sits 2 bytes into the type data, which follows the header and the name: a name
    // length of 10 puts it at the header size plus 12.
    const int32_t at = kObHeaderSize + r->nameLen + 2;
    // Both the record's stated length and the block's real size must cover the two bytes; a
    // shorter record answers 0.
    if (r->length < at + 2 || gmSize(h) < at + 2) return 0;
    int16_t w;
    // The name length can make the offset odd, so the word is copied out and not read through a
    // pointer.
    memcpy(&w, reinterpret_cast<const char*>(r.get()) + at, 2);
    return w;
}

// Takes the judged object, which for a composite is its attached one. The style byte is read for
// every type, the rest only for the three entry types.
void readField(GmHandle sel, int16_t t, MenuView& v)
{
    v.frameStyle = typeDataWord1(sel) & 0xFF;
    if (t == 41 || t == 42 || t == 124) {
        GmLock<ObjRec> r(sel);
        // When the record can't be locked or has no field data, numeric and focusSetting keep
        // their defaults.
        if (EntryFieldData* d = r ? fldDataOf(r.get()) : nullptr) {
            v.numeric = fldIsNumericType(d->dataType);
            v.focusSetting = d->fillMode;
        }
    }
    v.singleLine = (t == 41 || t == 42 || t == 124) && fldIsSingleLine(sel);
}

// The text state comes from the text object itself, from a label's font, or, with nothing
// selected, from the page's text format.
void readText(HWND view, GmHandle sel, int16_t t, MenuView& v)
{
    TxFormat f = {};
    bool have = false;
    if (t == kObtText) {
        // The format is copied out so the lock can be released before the attribute calls that
        // follow.
        if (TxFormat* p = txLockFormat(sel)) {
            f = *p;
            gmUnlock(sel);
            have = true;
        }
        v.bold = txGetAttr(sel, 1);
        v.italic = txGetAttr(sel, 3);
        v.underline = txGetAttr(sel, 5);
        v.strikeout = txGetAttr(sel, 7);
        v.txVertical = txIsVertical(sel);
    } else if (t == kObtLabel || t == 43 || t == 44 || t == 57 || t == 58) {
        // The font pointer taken below points into this record, so the lock has to last until its
        // four styles are read.
        GmLock<ObjRec> r(sel);
        const LOGFONTA* lf = nullptr;
        if (t == kObtLabel) {
            if (TxSimpleBlock* s = r ? txSimpleOf(r.get()) : nullptr) lf = &s->font;
        }
        if (lf) {
            // FW_BOLD is 700, so a weight of 600 does not count as bold.
            v.bold = lf->lfWeight >= FW_BOLD;
            v.italic = lf->lfItalic != 0;
            v.underline = lf->lfUnderline != 0;
            v.strikeout = lf->lfStrikeOut != 0;
        }
    } else if (!sel && view) {
        have = wsGetPageProp(view, kPgaTextFormat, &f) != 0;
    }
    // Only a text object or the page supplies a whole format; otherwise the background, flags,
    // frame and alignment keep their defaults.
    if (have) {
        v.txBackground = f.background;
        v.txFlags = f.flags;
        v.txFrame = f.frameStyle;
        v.txAlign = f.align;
    }
}
}  // namespace

// Collects in one pass what the flag functions test, so that they need no window. Anything but a
// page view returns the defaults with view false, which the fillers pass on as the state without a
// form. canPaste is not filled here; menuInitEdit adds it.
MenuView menuReadView(HWND view)
{
    MenuView v;
    if (!view || !wsIsPageView(view)) return v;
    v.view = true;
    HWND doc = wsGetDocWnd(view);
    v.minimised = doc && IsIconic(doc);
    v.mode = wsGetMode(view);
    if (v.mode == kBlnToolMode) {
        int a = 0, b = 0, c = 0, d = 0;
        blnQueryMenuState(view, &a, &b, &c, &d);
        v.brushSegSelected = a != 0;
    }
    v.canUndo = udCheck(view);
    v.multiCount = msCount();
    v.pageCount = wsGetPageCount(view);
    v.pageIndex = wsGetCurPageIndex(view);
    // A negative page index means the base page is on show.
    v.baseShown = v.pageIndex < 0;
    v.faxReady = faxIsReady();
    v.fieldSheetOpen = fldPropWnd() != nullptr;
    if (GmHandle form = wsGetForm(view)) {
        int16_t n = frmGetResLen(form, kPasswordRes);
        // A stored password entry is not enough: its first byte must be non-zero, so an empty
        // password counts as none. If the entry can't be read, its length decides.
        v.hasPassword = n > 0;
        if (v.hasPassword) {
            unsigned char* p = frmGetRes(form, kPasswordRes);
            if (p) {
                v.hasPassword = p[0] != 0;
                // The lock belongs to the form's handle, and is released only when frmGetRes gave
                // a pointer.
                gmUnlock(form);
            }
        }
    }
    GmHandle first = wsGetFirstObj(view), last = wsGetLastObj(view);
    // The count stops at 2, meaning two or more, which is all the flag functions ask and saves
    // walking the page.
    v.objCount = first ? (obGetNext(first) ? 2 : 1) : 0;
    GmHandle sel = wsGetSelObj(view);
    // A selection that is not among this view's objects is treated as no selection.
    if (sel && !wsHasObj(view, sel)) sel = nullptr;
    v.firstIsOther = first && first != sel;
    v.lastIsOther = last && last != sel;
    // For a composite, the type, fill, file name, field and text state are read from its attached
    // object, while flags, order and the tree tests stay with the composite. One with nothing
    // attached is judged as itself.
    GmHandle judged = sel;
    if (sel && obGetType(sel) == kObtComposite) {
        v.composite = true;
        if (GmHandle a = obGetAttached(sel)) judged = a;
    }
    uint32_t pageFlags = 0;
    // Without a selection the page's own flags stand in, so the Display popup shows the page's
    // settings.
    if (!sel) wsGetPageProp(view, kPgaFlags, &pageFlags);
    v.selFlags = pageFlags;
    if (sel) {
        v.selType = obGetType(judged);
        {
            // The inner block releases the record before the calls below go through the same
            // object.
            GmLock<ObjRec> r(sel);
            if (r) v.selFlags = r->flags;
        }
        v.selEditable = obIsEditable(sel);
        v.selIsFirst = sel == first;
        v.selIsLast = sel == last;
        v.selHasPrev = obGetPrev(sel) != nullptr;
        v.selHasNext = obGetNext(sel) != nullptr;
        v.plainGraphic = obTreeIsPlainGraphic(sel);
        v.hasFormCtl = treeAny(sel, isFormCtl);
        v.linePair = obIsLinePair(sel);
        v.treeHasLine = treeAny(sel, isSimpleLine);
        v.treeHasArea = obTreeHasArea(sel);
        v.treeHasArc = treeAny(sel, isArc);
        v.treeHasText = treeAny(sel, isTextHolder);
        v.treeHasEntry = treeAny(sel, isEntryKind);
        v.treeHasLabelNote = treeAny(sel, isLabelNote);
        v.fillKind = obGetFillKind(judged);
        if (v.selType == kObtImageFile) {
            char path[MAX_PATH] = "";
            imgGetFileName(judged, path);
            // The last dot decides and case is ignored, so PLAN.DWG counts. A name without a dot
            // gives null and is not a drawing.
            const char* dot = strrchr(path, '.');
            v.dwgFile = dot && lstrcmpiA(dot, ".dwg") == 0;
        }
        readField(judged, v.selType, v);
        menuReadTable(judged, v);
    } else {
        EntryFieldData d = {};
        // With nothing selected the focus check shows the page's field default.
        if (wsGetPageProp(view, kPgaFieldProps, &d)) v.focusSetting = d.fillMode;
    }
    readText(view, sel ? judged : nullptr, v.selType, v);
    return v;
}

namespace {
void applyPopupFlags(HMENU popup, const std::vector<int16_t>& f)
{
    mnuEnableByPos(popup, f.data(), static_cast<int16_t>(f.size()));
}

void check(HMENU popup, int id, bool on)
{
    CheckMenuItem(popup, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

// Call this after the flags are applied: ModifyMenuW replaces the item's state, so the grey and
// check bits are read first and passed back in. The wide call shows the label whatever the ANSI
// code page.
void relabel(HMENU popup, int id, const char* utf8)
{
    wchar_t w[64];
    // A label that does not fit in 64 wide characters with its terminator fails here, and the item
    // keeps its old text.
    if (!MultiByteToWideChar(CP_UTF8, 0, utf8, -1, w, 64)) return;
    const UINT state = GetMenuState(popup, static_cast<UINT>(id), MF_BYCOMMAND);
    // GetMenuState answers -1 when the popup has no such item.
    if (state == static_cast<UINT>(-1)) return;
    ModifyMenuW(popup, static_cast<UINT>(id), MF_BYCOMMAND | MF_STRING | (state & (MF_GRAYED | MF_CHECKED)),
                static_cast<UINT_PTR>(id), w);
}

bool selectMode(int mode) { return mode == 2 || mode == 5; }

// In table edit mode what an earlier opening greyed comes back before the
// table's own state is set.
void initTableEditPopup(HWND view, HMENU popup)
{
    mnuEnableAll(popup);
    tbMenuInit(view, popup);
}

// The Field popup on a table selected as an object: its items after the
// first twelve do not apply to tables; the table's state sets the rest.
void initFieldOnTable(HWND view, HMENU popup)
{
    mnuEnableByPos(popup, nullptr, 0);
    tbMenuInit(view, popup);
}
}  // namespace

void menuInitFile(HWND view, HMENU popup)
{
    if (!popup) return;
    // The popup is kept between openings, so what was added after item 109 last time is removed
    // before it is added again.
    mnuRemoveAfterId(popup, 109);
    HWND frame = mwGetFrame();
    prnDriverCommand(frame, popup, 1958, 114);
    // Counted after the driver's command is added and before the recent files are: menuFileFlags
    // takes the surplus for the custom command, and the recent files must not be counted in it.
    const int count = GetMenuItemCount(popup);
    mruAppendFileMenu(popup);
    applyPopupFlags(popup, menuFileFlags(menuReadView(view), count));
}

void menuInitPage(HWND view, HMENU popup) { applyPopupFlags(popup, menuPageFlags(menuReadView(view))); }

void menuInitEdit(HWND view, HMENU popup)
{
    MenuView v = menuReadView(view);
    // The clipboard is asked only in the modes where menuEditFlags reads the answer.
    if (v.view && selectMode(v.mode)) v.canPaste = clipCanPasteQuiet(view);
    applyPopupFlags(popup, menuEditFlags(v));
}

void menuInitModify(HWND view, HMENU popup)
{
    const MenuView v = menuReadView(view);
    const std::vector<int16_t> f = menuModifyFlags(v);
    applyPopupFlags(popup, f);
    // The same modes and selection in which menuModifyFlags can enable the item; otherwise it is
    // grey and keeps its last label.
    if ((v.mode == 0 || v.mode == 2) && v.selType)
        relabel(popup, 405, v.selType == kObtChain ? "&Unchain" : "&Ungroup");
    // The object's bit counts only where the command applies, so a greyed item never shows a
    // check.
    check(popup, 258, f[14] && (v.selFlags & kObfAllNodes));
}

void menuInitAttribute(HWND view, HMENU popup) { applyPopupFlags(popup, menuAttributeFlags(menuReadView(view))); }

void menuInitText(HWND view, HMENU popup)
{
    const MenuView v = menuReadView(view);
    // Text and table editing set the whole popup themselves, so they take over before any flags
    // are applied.
    if (v.mode == 20) return menuInitTxStyle(view, popup);
    if (v.mode == 21) return initTableEditPopup(view, popup);
    applyPopupFlags(popup, menuTextFlags(v));
    const int t = v.selType;
    // Types outside this list get their style checks cleared, so none remain from an earlier
    // opening.
    const bool styled = t == kObtText || t == kObtLabel || t == 43 || t == 57 || t == 44 || t == 58;
    check(popup, 463, styled && v.bold);
    check(popup, 461, styled && v.italic);
    check(popup, 462, styled && v.underline);
    check(popup, 468, styled && v.strikeout);
}

void menuInitField(HWND view, HMENU popup)
{
    const MenuView v = menuReadView(view);
    const std::vector<int16_t> f = menuFieldFlags(v);
    applyPopupFlags(popup, f);
    // The check needs Set Focus to be enabled and the setting to be exactly 1.
    check(popup, 523, f[6] && v.focusSetting == 1);
}

void menuInitGoTo(HWND view, HMENU popup) { applyPopupFlags(popup, menuGoToFlags(menuReadView(view))); }
void menuInitOrder(HWND view, HMENU popup) { applyPopupFlags(popup, menuOrderFlags(menuReadView(view))); }

void menuInitTextOption(HWND view, HMENU popup)
{
    const MenuView v = menuReadView(view);
    const std::vector<int16_t> f = menuTextOptionFlags(v);
    applyPopupFlags(popup, f);
    check(popup, 475, v.txBackground == 2);
    check(popup, 491, (v.txFlags & 0x8) != 0);
    check(popup, 474, (v.txFrame & 0x1) != 0);
    // The orientation item is relabelled only for a text object; for others it is grey and its
    // label does not matter.
    if (f[3]) relabel(popup, 2226, menuOrientationLabel(v.txVertical, mwGetMenuLangId()));
}

void menuInitGradient(HWND view, HMENU popup) { applyPopupFlags(popup, menuGradientFlags(menuReadView(view))); }

void menuInitParagraph(HWND view, HMENU popup)
{
    const MenuView v = menuReadView(view);
    if (v.mode == 20) return menuInitTxPara(view, popup);
    if (v.mode == 21) return initTableEditPopup(view, popup);
    const std::vector<int16_t> f = menuParagraphFlags(v);
    applyPopupFlags(popup, f);
    // The first flag tells whether the paragraph commands apply at all. When they don't, the
    // checks left by an earlier opening still have to be cleared.
    if (f[0])
        menuCheckAlign(popup, v.txAlign);
    else
        for (int id : {464, 465, 466, 483}) check(popup, id, false);
}

void menuCheckAlign(HMENU popup, int code)
{
    // The four alignments exclude each other, so all are cleared before one is checked: code 2
    // leaves only 466 checked.
    for (int id : {464, 465, 466, 483}) check(popup, id, false);
    check(popup, menuAlignCmd(code), true);
}

void menuInitDisplay(HWND view, HMENU popup)
{
    const MenuView v = menuReadView(view);
    applyPopupFlags(popup, menuDisplayFlags(v));
    for (int id : {416, 417, 419, 740, 418}) check(popup, id, menuDisplayChecked(v.selFlags, id));
}

void menuInitPassword(HWND view, HMENU popup) { applyPopupFlags(popup, menuPasswordFlags(menuReadView(view))); }

void menuInitBitmap(HWND view, HMENU popup)
{
    const MenuView v = menuReadView(view);
    applyPopupFlags(popup, menuBitmapFlags(v));
    const bool bmp = v.selType == kObtBitmap || v.selType == kObtImageFile;
    // 510 and 511 are the two states of one bit, so a bitmap or image file has exactly one of them
    // checked and any other selection neither.
    check(popup, 510, bmp && !(v.selFlags & kObfBitmapAnd));
    check(popup, 511, bmp && (v.selFlags & kObfBitmapAnd));
}

void menuInitPreference(HWND view, HMENU popup) { check(popup, 608, wsIsSnapOn(view)); }

// These checks describe the frame's windows, not the form, so the view is not used.
void menuInitToolWindows(HWND, HMENU popup)
{
    HWND frame = mwGetFrame();
    FrameData d;
    const bool have = mwGetFrameData(frame, &d);
    check(popup, 607, mwIsToolShown(frame, kMwToolStatus));
    check(popup, 750, mwIsToolShown(frame, kMwToolRight));
    // The frame data is looked at only when mwGetFrameData succeeded.
    check(popup, 919, have && d.cmdLine != nullptr);
    check(popup, 749, mwIsTextToolShown());
}

void menuInitScroll(HWND view, HMENU popup)
{
    if (!popup) return;
    for (int i = 0; i < 2; ++i) CheckMenuItem(popup, static_cast<UINT>(i), MF_BYPOSITION | MF_UNCHECKED);
    // Without a view the setting of the environment is shown. Zero checks 1226, any other value
    // 1228.
    const int16_t style = view ? wsGetScrollStyle(view) : envGetScrollStyle();
    check(popup, style ? 1228 : 1226, true);
}

void menuInitScale(HWND view, HMENU popup)
{
    if (!popup) return;
    // Any item may carry the check from the last opening, so all are cleared, even when there is
    // no view to check a new one for.
    for (int i = 0, n = GetMenuItemCount(popup); i < n; ++i)
        CheckMenuItem(popup, static_cast<UINT>(i), MF_BYPOSITION | MF_UNCHECKED);
    if (!view) return;
    const int cmd = envZoomToCmd(wsGetZoomCode(view));
    // A zoom that matches no command gives 0 and leaves every item unchecked.
    if (cmd) check(popup, cmd, true);
}

// Makes the hatch items owner-drawn, then checks the one in use. The checks come last because
// ModifyMenuA resets an item's state.
void menuInitHatch(HWND view, HMENU popup)
{
    if (!popup) return;
    for (int id = kHatchCmdFirst; id <= kHatchCmdLast; ++id) {
        const UINT state = GetMenuState(popup, static_cast<UINT>(id), MF_BYCOMMAND);
        if (state == static_cast<UINT>(-1)) continue;
        // For an owner-drawn item the last argument is its item data, so the drawing messages
        // carry the command id.
        ModifyMenuA(popup, static_cast<UINT>(id), MF_BYCOMMAND | MF_OWNERDRAW, static_cast<UINT_PTR>(id),
                    reinterpret_cast<LPCSTR>(static_cast<INT_PTR>(id)));
    }
    int hatch = -1;
    GmHandle sel = view ? wsGetSelObj(view) : nullptr;
    if (sel && obGetType(sel) == kObtComposite && obGetAttached(sel)) sel = obGetAttached(sel);
    // A selected object with another kind of fill falls through to the page's hatch.
    if (sel && obGetFillKind(sel) == kFillHatch) {
        GmLock<ObjRec> r(sel);
        if (r) hatch = r->hatch;
    } else if (view) {
        uint8_t b = 0;
        if (wsGetPageProp(view, kPgaHatch, &b)) hatch = b;
    }
    const int style = hatch >= 0 ? shpHatchStyle(static_cast<uint8_t>(hatch)) : -1;
    // Commands run in style order from 535, so style 2 checks 537. With no hatch the style is -1
    // and all are unchecked.
    for (int id = kHatchCmdFirst; id <= kHatchCmdLast; ++id) check(popup, id, style >= 0 && id == 535 + style);
}

void menuInitName(HWND view, HMENU popup) { applyPopupFlags(popup, menuNameFlags(menuReadView(view))); }
void menuInitMakeBitmap(HWND view, HMENU popup) { applyPopupFlags(popup, menuMakeBitmapFlags(menuReadView(view))); }

// A popup is known by the id of its first item, so changing that item in the menu resource means
// changing the case here. The order of tests matters: the scroll popup, then no usable view, then
// the modes that take over whole popups, and only then the single popups.
void menuOnInitPopup(HMENU popup)
{
    if (!popup || GetMenuItemCount(popup) <= 0) return;
    HWND view = mwGetActiveWs();
    const int first = static_cast<int>(GetMenuItemID(popup, 0));
    // Handled first because it also works without a view, from the environment's setting.
    if (first == 1226) return menuInitScroll(view, popup);
    HWND doc = view ? wsGetDocWnd(view) : nullptr;
    // A minimised form is treated much like no form: only these popups are set, and Field is given
    // a null view so that all its items grey.
    if (!view || (doc && IsIconic(doc))) {
        if (menuIsTablePopup(first)) return menuInitTable(nullptr, popup);
        switch (first) {
        case 100: return menuInitFile(view, popup);
        case 601: return menuInitPage(view, popup);
        case 608: return menuInitPreference(view, popup);
        case 522: return menuInitField(nullptr, popup);
        case 200:
        case 403:
        case 460:
        case 464:
        case 501: mnuEnableByPos(popup, nullptr, 0); return;
        default: return;
        }
    }
    const int mode = wsGetMode(view);
    // Mode 19 takes every popup that reaches this point.
    if (mode == 19) return txmInitMenu(view, popup);
    // Here the note code may decline by answering 0, and the popup then goes on to its usual
    // filler.
    if (mode == 25 && noteMenuState(view, popup)) return;
    if (menuIsTablePopup(first)) return menuInitTable(view, popup);
    switch (first) {
    case 100: return menuInitFile(view, popup);
    case 181: return menuInitScale(view, popup);
    case 200:
        if (mode == 20) return menuInitTxEditPopup(view, popup);
        if (mode == 21) return initTableEditPopup(view, popup);
        // Modes 40 to 42 have their own state for the Edit and Attribute popups; the other popups
        // go to the same fillers as ever.
        if (mode >= 40 && mode <= 42) return epMenuState(view, popup);
        return menuInitEdit(view, popup);
    case 215: return tbMenuInit(view, popup);
    case 403: return menuInitModify(view, popup);
    case 406: return menuInitOrder(view, popup);
    case 416: return menuInitDisplay(view, popup);
    case 460: return menuInitText(view, popup);
    case 464: return menuInitParagraph(view, popup);
    case 475: return menuInitTextOption(view, popup);
    case 501:
        if (mode >= 40 && mode <= 42) return epAttributeMenuState(view, popup);
        return menuInitAttribute(view, popup);
    case 503: return menuInitGradient(view, popup);
    case 510: return menuInitBitmap(view, popup);
    case 514: return menuInitName(view, popup);
    case 517: return menuInitMakeBitmap(view, popup);
    case 522:
        if (mode == 21) return initTableEditPopup(view, popup);
        // Tested after mode 21, so this is a table selected as an object and not one being edited.
        if (tbIsTable(wsGetSelObj(view))) return initFieldOnTable(view, popup);
        return menuInitField(view, popup);
    case 531: return ctxFillPopupInit(view, popup);
    case 535: return menuInitHatch(view, popup);
    case 560: return menuInitGoTo(view, popup);
    // The popup travels as the command's LPARAM, so the receiver can set its items.
    case 594: bpCommand(view, 1194, reinterpret_cast<LPARAM>(popup)); return;
    case 601: return menuInitPage(view, popup);
    case 607: return menuInitToolWindows(view, popup);
    case 608: return menuInitPreference(view, popup);
    case 611: return menuInitPassword(view, popup);
    default: return;
    }
}
