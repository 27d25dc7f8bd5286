// The field property dialog's life: opening, retargeting, pointing at an
// object, applying, reloading, the names combo and the two dialog
// procedures.
#include "editing/fldsheet.h"
#include <cctype>
#include <cstdlib>
#include <cstring>
#include "editing/edrename.h"
#include "editing/fldsheetint.h"
#include "foundation/dlg.h"
#include "foundation/msg.h"
#include "formlogic/fldpropwnd.h"
#include "model/obdraw.h"
#include "model/objtypes.h"
#include "workspace/pgcmd.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
FieldPropSheet g_sheet;
const char kNameDelim = '\n';

bool isSheetType(int16_t type)
{
    return type == kObtEntry || type == kObtListField || type == kObtEquationField || type == kObtCounter;
}

const char* templateOf(int16_t type)
{
    switch (type) {
    case kObtEntry: return "entd_prop_main";
    case kObtListField: return "entdd_prop_main";
    case kObtEquationField: return "enteq_prop_main";
    default: return "entcounter_prop_main";
    }
}

void fldSheetForget()
{
    gmFree(g_sheet.saved);
    g_sheet = FieldPropSheet{};
}

// The names box chooses which field the dialog shows; it is no place to type
// a name (Rename... does that). Letters typed on it would pick the first
// name they begin with and turn the dialog to that field unseen (a list
// dropped down closes on the first letter with its choice taken): they are
// refused with a beep. The mouse and the arrow keys choose.
WNDPROC g_namesProc = nullptr;

LRESULT CALLBACK namesBoxProc(HWND box, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CHAR && wp >= 0x20) {
        MessageBeep(MB_OK);
        return 0;
    }
    return CallWindowProcA(g_namesProc, box, msg, wp, lp);
}

void hookNamesBox(HWND dlg)
{
    HWND box = GetDlgItem(dlg, kFpsNames);
    if (!box) return;
    WNDPROC old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(namesBoxProc)));
    if (old != namesBoxProc) g_namesProc = old;
}

// The names box's notices: a change on the closed box (its arrow keys) and a
// name taken from the open list turn the dialog; moving through the open
// list does not, and a list closed without a choice shows the field's name
// again.
void onNamesNotice(HWND dlg, int code)
{
    HWND box = GetDlgItem(dlg, kFpsNames);
    switch (code) {
    case CBN_SELCHANGE:
        if (!SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0)) fpsChooseName(dlg);
        return;
    case CBN_SELENDOK: fpsChooseName(dlg); return;
    case CBN_SELENDCANCEL: {
        char name[kObMaxNameLen] = "";
        obGetName(g_sheet.obj, name);
        if (!name[0] || cbSelectExact(box, name) < 0) cbClearSel(box);
        return;
    }
    default: return;
    }
}

void fldSheetOnInit(HWND dlg, GmHandle obj)
{
    g_sheet.dlg = dlg;
    g_sheet.type = obGetType(obj);
    fldPropSetWnd(dlg);
    RECT place;
    if (fldPropGetPos(&place))
        SetWindowPos(dlg, nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    dlgFillHAlign(dlg, kFpsAlignH, 0);
    dlgFillVAlign(dlg, kFpsAlignV, 4);
    hookNamesBox(dlg);
    fldPropNames(dlg);
    fldPropLoad(dlg, obj);
}

// Ending: everything applied, the place remembered (a counter only with
// valid numbers), the state forgotten.
void onDestroy(HWND dlg)
{
    if (g_sheet.dlg != dlg) return;
    const bool valid = fldPropApplyAll(dlg);
    RECT r;
    if (valid && GetWindowRect(dlg, &r)) fldPropSetPos(&r);
    if (fldPropWnd() == dlg) fldPropSetWnd(nullptr);
    fldSheetForget();
}

void onClose(HWND dlg)
{
    // A counter's numbers are checked aloud here; on destruction quietly.
    const bool valid = g_sheet.type == kObtCounter && g_sheet.obj ? cpsApply(dlg, false) : fldPropApplyAll(dlg);
    if (!valid) return;
    DestroyWindow(dlg);
}

// Every control but the counter's own, for both procedures.
bool commonCommand(HWND dlg, int id, int code)
{
    switch (id) {
    case IDOK:
    case IDCANCEL: onClose(dlg); return true;
    case kFpsNames: onNamesNotice(dlg, code); return true;
    case kFpsAlignH:
    case kFpsAlignV: if (code == CBN_SELCHANGE) fpsOnAlign(dlg); return true;
    case kFpsRename: fpsRename(dlg); return true;
    case kFpsReload: fldPropReload(dlg); return true;
    default: return false;
    }
}

bool isClick(int code) { return code == BN_CLICKED || code == BN_DBLCLK || code == 5; }

void fieldCommand(HWND dlg, int id, int code)
{
    if (g_sheet.filling || commonCommand(dlg, id, code)) return;
    switch (id) {
    case kFpsDataType:
        if (code == CBN_SELCHANGE && fldPropSetDataType(dlg)) fpsChanged(true);
        return;
    case kFpsSetFocus:
    case kFpsRequired:
    case kFpsSelectAll:
    case kFpsMultiline:
    case kFpsRestrict:
    case kFpsDropDown:
        if (isClick(code)) fpsOnCheck(dlg, id);
        return;
    case kFpsRuled: if (isClick(code)) fldPropSetRuled(dlg); return;
    case kFpsVertical: if (isClick(code)) fpsOnVertical(dlg); return;
    case kFpsSize:
    case kFpsDefault:
    case kFpsHelpMsg:
        if (code == EN_CHANGE) fpsOnEditChange(dlg, id);
        return;
    case kFpsSpacing: if (code == EN_CHANGE) fpsOnSpacing(dlg); return;
    case kFpsEquation: if (code == EN_KILLFOCUS) fpsOnEditChange(dlg, id); return;
    case kFpsEditList: fldPropEditList(dlg); return;
    case kFpsToList: fpsConvert(dlg, true); return;
    case kFpsToEntry: fpsConvert(dlg, false); return;
    case kFpsHelp: hlpShowKeyword(dlg, fpsHelpKeyword(g_sheet.type)); return;
    default: fpsOnButton(dlg, id); return;
    }
}
}  // namespace

FieldPropSheet& fpsState() { return g_sheet; }

GmHandle fldPropObject() { return fldPropWnd() ? g_sheet.obj : nullptr; }

HWND fldPropOpen(HWND view, GmHandle obj)
{
    const int16_t type = obGetType(obj);
    if (!view || !isSheetType(type)) return nullptr;
    if (HWND open = fldPropWnd()) {
        if (g_sheet.type == type && g_sheet.view == view) {
            fldPropNames(open);
            fldPropLoad(open, obj);
            return open;
        }
        fldPropClose();
    }
    fldSheetForget();
    g_sheet.view = view;
    DLGPROC proc = type == kObtCounter ? cntPropDlgProc : fldPropDlgProc;
    HWND dlg = CreateDialogParamA(GetModuleHandleA(nullptr), templateOf(type), view, proc,
                                  reinterpret_cast<LPARAM>(obj));
    if (!dlg) {
        fldSheetForget();
        return nullptr;
    }
    ShowWindow(dlg, SW_SHOWNORMAL);
    return dlg;
}

void fldPropRetarget(HWND view, GmHandle obj)
{
    if (isSheetType(obGetType(obj)))
        fldPropOpen(view, obj);
    else
        fldPropClose();
}

void fldPropLoad(HWND dlg, GmHandle obj)
{
    if (g_sheet.obj && g_sheet.obj != obj) fldPropApplyAll(dlg);
    g_sheet.obj = obj;
    g_sheet.type = obGetType(obj);
    gmFree(g_sheet.saved);
    g_sheet.saved = gmPrefixDup(obj);
    g_sheet.filling = true;
    char name[kObMaxNameLen];
    obGetName(obj, name);
    HWND names = GetDlgItem(dlg, kFpsNames);
    if (!name[0] || cbSelectExact(names, name) < 0) cbClearSel(names);
    if (g_sheet.type == kObtCounter)
        cpsLoad(dlg, obj);
    else
        fpsLoadField(dlg, obj);
    g_sheet.filling = false;
}

bool fldPropApplyAll(HWND dlg)
{
    if (!g_sheet.obj || g_sheet.dlg != dlg) return true;
    if (g_sheet.type == kObtCounter) return cpsApply(dlg, true);
    fpsApplyField(dlg);
    return true;
}

void fldPropNames(HWND dlg)
{
    HWND names = GetDlgItem(dlg, kFpsNames);
    cbReset(names);
    GmHandle list = wsCollectNames(g_sheet.view, kNameDelim, kPgFilterEntryCounter);
    cbFillFromList(names, list, kNameDelim);
    gmFree(list);
    char name[kObMaxNameLen];
    obGetName(g_sheet.obj, name);
    if (name[0]) cbSelectExact(names, name);
}

void fpsChooseName(HWND dlg)
{
    GmHandle chosen = cbGetSelTextItem(dlg, kFpsNames);
    GmHandle target = nullptr;
    {
        GmLock<char> name(chosen);
        if (name && name.get()[0]) target = obFindByName(wsGetFirstObj(g_sheet.view), name.get());
    }
    gmFree(chosen);
    if (!target || target == g_sheet.obj) return;
    // What is typed so far goes to the field being left; the selection
    // then points the dialog at the chosen one.
    fldPropApplyAll(dlg);
    g_sheet.obj = nullptr;
    SendMessageA(g_sheet.view, WM_COMMAND, 396, reinterpret_cast<LPARAM>(target));
    PostMessageA(g_sheet.view, WM_COMMAND, 399, reinterpret_cast<LPARAM>(target));
}

void fpsRename(HWND dlg)
{
    GmHandle obj = g_sheet.obj;
    if (!obj) return;
    RECT r;
    GetWindowRect(dlg, &r);
    bool renamed;
    {
        FpsModal modal;
        renamed = edRenameObj(g_sheet.view, obj, &r);
    }
    if (!renamed || fldPropWnd() != dlg) return;
    fldPropNames(dlg);
}

void fldPropReload(HWND dlg)
{
    GmHandle live = g_sheet.obj;
    if (!live || !g_sheet.saved) return;
    // The saved copy's link slots may name neighbours, members or an owned
    // fill block that have changed since: the record comes back but for
    // them, so that the page list and the tree stay whole.
    ObjRec links;
    {
        GmLock<ObjRec> r(live);
        if (!r) return;
        links = *r.get();
    }
    GmHandle restored = gmPrefixCopy(live, g_sheet.saved);
    if (!restored) return;
    {
        GmLock<ObjRec> r(restored);
        r->extra = links.extra;
        r->prev = links.prev;
        r->next = links.next;
        r->parent = links.parent;
        r->firstChild = links.firstChild;
        r->nextSibling = links.nextSibling;
        r->attached = links.attached;
    }
    if (restored != live) wsReplaceObj(g_sheet.view, live, restored);
    g_sheet.obj = restored;
    fldPropNames(dlg);
    fldPropLoad(dlg, restored);
    fpsChanged(true);
}

const char* fpsHelpKeyword(int16_t type)
{
    switch (type) {
    case kObtEntry: return "Entry Field Dialog Box";
    case kObtListField: return "List Field";
    case kObtEquationField: return "Equation field";
    default: return "Counter Object";
    }
}

INT_PTR CALLBACK fldPropDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: fldSheetOnInit(dlg, reinterpret_cast<GmHandle>(lp)); return TRUE;
    case WM_COMMAND: fieldCommand(dlg, LOWORD(wp), HIWORD(wp)); return TRUE;
    case WM_CLOSE: onClose(dlg); return TRUE;
    case WM_DESTROY: onDestroy(dlg); return FALSE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK cntPropDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: fldSheetOnInit(dlg, reinterpret_cast<GmHandle>(lp)); return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wp), code = HIWORD(wp);
        if (g_sheet.filling || commonCommand(dlg, id, code)) return TRUE;
        cpsCommand(dlg, id, code);
        return TRUE;
    }
    case WM_CLOSE: onClose(dlg); return TRUE;
    case WM_DESTROY: onDestroy(dlg); return FALSE;
    default: return FALSE;
    }
}
