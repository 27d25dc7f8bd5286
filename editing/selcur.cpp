// The current selection and what a change of it updates.
#include "editing/selcur.h"
#include "editing/shpundo.h"
#include "editing/edlayer.h"
#include "editing/edalign.h"
#include "editing/edcmds.h"
#include <cstdio>
#include "editing/fldsheet.h"
#include "editing/clipfmt.h"
#include "editing/edhandle.h"
#include "editing/edstatus.h"
#include "editing/msel.h"
#include "editing/selhit.h"
#include "editing/selmode.h"
#include "editing/udstep.h"
#include "formlogic/fldpropwnd.h"
#include "foundation/cfg.h"
#include "foundation/map.h"
#include "foundation/mnu.h"
#include "foundation/msg.h"
#include "foundation/mwrec.h"
#include "model/envsetup.h"
#include "model/layer.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "workspace/bl.h"
#include "workspace/clr.h"
#include "workspace/tooltables.h"
#include "workspace/wsedithooks.h"
#include "workspace/wshooks.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"

namespace {
const int kSelCurCmdStatusRefresh = 910;
const int kLangTaiwan = 2;

bool isChain(GmHandle h) { return obGetType(h) == kObtChain; }

// Colours and layer of the object, or the page defaults for none.
struct Look {
    // The initial values hold when neither the object nor the page supplies one: black, type 0 and
    // layer 1.
    int32_t line = 0, fill = 0, back = 0;
    int16_t type = 0;
    int16_t layer = 1;
};

Look lookOf(HWND ws, GmHandle obj)
{
    Look k;
    if (GmLock<ObjRec> r{obj}) {
        k.line = r->lineColor;
        k.fill = r->fillColor;
        k.back = r->backColor;
        k.type = r->type;
        k.layer = r->layer;
        return k;
    }
    int32_t colours[3] = {0, 0, 0};
    if (wsGetPageProp(ws, kPgaColors, colours)) {
        k.line = colours[0];
        k.fill = colours[1];
        k.back = colours[2];
    }
    uint8_t layer = 0;
    // Layer 0 from the page counts as not set and leaves the default of 1.
    if (wsGetPageProp(ws, kPgaLayer, &layer) && layer) k.layer = layer;
    return k;
}

void showColours(const Look& k)
{
    if (!clrGetWnd()) return;
    // For line types and dimension spans the frame swatch is made the chosen one, since the line
    // colour is what shows on them.
    if (obIsLineType(k.type) || k.type == kObtDimensionSpan) clrSelectSwatch(kClrSwatchFrame);
    clrSetFgColor(static_cast<COLORREF>(k.fill));
    clrSetBkColor(static_cast<COLORREF>(k.back));
    clrSetFrameColor(static_cast<COLORREF>(k.line));
}

void updateToolBar(HWND ws, GmHandle obj)
{
    const int16_t mode = wsGetMode(ws);
    // In these two modes the buttons stay as they are; they are neither enabled nor disabled here.
    if (mode == 47 || mode == 48) return;
    if (mode == 0 || mode == kSelMode || mode == 5) {
        // Cutting needs an object that may be edited, copying needs just an object, and pasting
        // depends on the clipboard and not on the selection. Modes outside this group switch all
        // of them off, Undo included.
        wsShellEnableCutCopyPaste(obj && obIsEditable(ws, obj), obj != nullptr, clipCanPasteQuiet(ws));
        wsShellEnableUndo(udCheck(ws));
        return;
    }
    wsShellEnableCutCopyPaste(false, false, false);
    wsShellEnableUndo(false);
}

void updateMenus(int16_t type)
{
    HWND frame = mwGetFrame();
    if (!frame) return;
    // Read again at each selection change, so a new menu language takes effect at the next one.
    const int language = cfgGetInt("MenuLanguage_id");
    mnuRenamePopup(frame, kSelFieldMenuFirst, selFieldMenuTitle(type, language));
    mnuRenamePopup(frame, kSelTableMenuFirst, selTableMenuTitle(type, language));
}

// Sets the tools that depend on the current object. With no object, obj is null and type is 0,
// which switches them off: 401 and 217 test obj, 403 wants a chain, and 405 a group or a chain.
void updateEditTools(HWND ws, GmHandle obj, int16_t type)
{
    tboxEnableTool(401, obj && obHasEditCommand(type) && obIsEditable(ws, obj));
    tboxEnableTool(217, obj && obCanRotate(obj));
    tboxEnableTool(403, type == kObtChain);
    tboxEnableTool(405, type == kObtGroup || type == kObtChain);
}

void updateFieldSheet(HWND ws, GmHandle obj, int16_t type)
{
    // An open sheet moves on to the newly selected field or counter; selecting one never opens the
    // sheet. Any other selection, or none, closes it.
    if ((obIsFieldType(type) || type == kObtCounter) && fldPropWnd())
        fldPropRetarget(ws, obj);
    else
        fldPropClose();
}

// The drawing tools' palettes show no chosen tool in selection mode.
void clearDrawingTools()
{
    HWND frame = mwGetFrame();
    if (HWND draw = frame ? mwGetToolBox(frame) : nullptr) blClearSel(draw);
    DWORD thread = GetCurrentThreadId();
    // These palettes are top-level windows found by class and title, so another running copy of
    // the program may own some of them. The thread check leaves those alone. Passing the last
    // window found makes the search go on behind it.
    for (HWND w = FindWindowExA(nullptr, nullptr, "qz_btnlist", "More Objects"); w;
         w = FindWindowExA(nullptr, w, "qz_btnlist", "More Objects"))
        if (GetWindowThreadProcessId(w, nullptr) == thread) blClearSel(w);
}

void hookSetCurrent(HWND ws, GmHandle obj) { selSetCurrent(ws, obj); }
void hookSelectTool(HWND ws) { edSelectTool(ws); }
}  // namespace

const char* selFieldMenuTitle(int16_t type, int language)
{
    const bool zh = language == kLangTaiwan;
    switch (type) {
    case kObtTable:
    case kObtReport: return zh ? "\xE6\xA0\xBC\xE5\xAD\x90" : "&Cell";
    case kObtLabel: return zh ? "\xE6\xA8\x99\xE7\xB1\xA4" : "&Label";
    case kObtNote: return zh ? "\xE8\xA8\xBB\xE8\xA7\xA3" : "&Note";
    // Any other type: the title the menus themselves give the popup, so the
    // menu bar keeps the popup's access key.
    default: return zh ? "\xE6\xAC\x84\xE4\xBD\x8D(&I)" : "F&ield";
    }
}

const char* selTableMenuTitle(int16_t type, int language)
{
    const bool zh = language == kLangTaiwan;
    // "&Table" would share its access key with "&Text": the popup keeps
    // the "b" of the menus' own title.
    if (type == kObtReport) return zh ? "\xE5\xA0\xB1\xE8\xA1\xA8" : "Report Ta&ble";
    if (type == kObtTable) return zh ? "\xE8\xA1\xA8\xE6\xA0\xBC" : "Ta&ble";
    return zh ? "\xE8\xA1\xA8\xE6\xA0\xBC(&B)" : "Ta&ble";
}

void selClearCurrent(HWND ws)
{
    wsSetSelObj(ws, nullptr);
    wsSetSelType(ws, 0);
}

// Takes leave of the old object first (undo step, repaint, dissolving a chain), then stores the
// new one and brings every display that depends on it up to date. The stored object and type must
// be set before the updates, as some of them may read the view's selection.
void selSetCurrentEx(HWND ws, GmHandle obj, bool keepUndo)
{
    if (!wsGetState(ws)) return;
    GmHandle old = wsGetSelObj(ws);
    // Selecting nothing, or the same object again, keeps the undo step even when keepUndo is
    // false.
    if (!keepUndo && obj && obj != old) udClear(ws);
    // The object that was current may be gone (an undo, a delete): it is
    // looked at only while it is still on the page.
    const bool oldLive = old && old != obj && wsHasObj(ws, old);
    // Its handles go with a repaint.
    if (oldLive) selRedrawObj(ws, old);
    if (oldLive && isChain(old)) {
        // A multiple selection exists only while it is current.
        wsSelectMapping(ws);
        // The chain's area is invalidated while the chain still exists. The selection is then
        // emptied before the chain is dissolved, so the view never names a chain that has been
        // taken apart.
        obInvalidate(ws, old);
        selClearCurrent(ws);
        msDissolveChain(ws, old);
    }
    const Look k = lookOf(ws, obj);
    // The handle positions are worked out here, before a caller such as switchTo draws them.
    if (obj) edCalcHandles(obj);
    wsSetSelObj(ws, obj);
    wsSetSelType(ws, obj ? k.type : 0);
    // With no object the name stays empty, which clears the name shown before.
    char name[kObMaxNameLen] = "";
    if (obj) obGetName(obj, name);
    edStatusShowObjName(name);
    showColours(k);
    // New objects' layer follows the selection: the object's own layer, or the page's when nothing
    // is selected.
    lyrSetCurrent(k.layer);
    updateToolBar(ws, obj);
    updateMenus(obj ? k.type : 0);
    updateEditTools(ws, obj, obj ? k.type : 0);
    // Posted rather than sent, so the status refresh runs from the message loop once the selection
    // change is complete.
    PostMessageA(ws, WM_COMMAND, kSelCurCmdStatusRefresh, 0);
    updateFieldSheet(ws, obj, obj ? k.type : 0);
}

void selSetCurrent(HWND ws, GmHandle obj) { selSetCurrentEx(ws, obj, false); }

void selRedrawObj(HWND ws, GmHandle obj)
{
    if (!obj || !wsGetState(ws)) return;
    wsSelectMapping(ws);
    // An object that is not current shows no handles, so its own area is enough.
    if (obj != wsGetSelObj(ws)) {
        obInvalidate(ws, obj);
        return;
    }
    PageRect r;
    // Falls back to the plain rectangle when the object gives no display rectangle.
    if (!obGetDispRect(obj, &r)) obGetRect(obj, &r);
    int32_t hw = 0, hh = 0;
    dcHandleSize(&hw, &hh);
    PageRect rot;
    // The rotation handle lies apart from the object; without this union it would leave traces on
    // the page. The margin added next covers the handles that straddle the edge.
    if (edRotateHandleRect(obj, hw, hh, &rot)) rcUnion(&r, &r, &rot);
    rcAddHandleMargin(&r);
    wndInvalidatePage(ws, &r, 1);
}

void selToggleHandles(HWND ws, GmHandle obj)
{
    // Handles are drawn by inverting, so a second call erases the first. Calls must therefore come
    // in pairs around a change, as switchTo makes them.
    if (obj && wsGetMode(ws) == kSelMode && wsHasObj(ws, obj)) edDrawHandles(ws, nullptr, obj);
}

void selSelectObj(HWND ws, GmHandle obj)
{
    if (!wsGetState(ws)) return;
    clearDrawingTools();
    // The object is made current before the mode is entered, so selection mode starts with its
    // selection in place.
    selSetCurrent(ws, obj);
    wsEnterMode(ws, kSelMode, selModeProc, kSelToolCmd, 0);
    selRedrawObj(ws, obj);
}

namespace {
void switchTo(HWND ws, GmHandle obj, bool keepUndo)
{
    GmHandle old = wsGetSelObj(ws);
    if (!old && !obj) return;
    // A chain that goes is repainted whole, handles and all.
    if (old && wsHasObj(ws, old) && (!isChain(old) || old == obj)) selToggleHandles(ws, old);
    // The old handles have been erased by now, while that object was still current; the new ones
    // are drawn after this call has computed them. For the same object this amounts to off and on
    // again.
    selSetCurrentEx(ws, obj, keepUndo);
    selToggleHandles(ws, obj);
}
}  // namespace

void selSwitchTo(HWND ws, GmHandle obj) { switchTo(ws, obj, false); }
void selSwitchToKeepUndo(HWND ws, GmHandle obj) { switchTo(ws, obj, true); }

void selShowObj(HWND ws, GmHandle obj, GmHandle old)
{
    // The caller names the object whose handles are showing; the view is not asked for it, so a
    // wrong one would have handles drawn on it instead of erased.
    if (old) selToggleHandles(ws, old);
    selSetCurrent(ws, obj);
    selToggleHandles(ws, obj);
    if (obj) wsScrollToObj(ws, obj);
}

void selLockedMessage(HWND ws, const char* verb)
{
    char text[160];
    // snprintf cuts an overlong verb at the buffer's end, and a null verb becomes an empty word.
    snprintf(text, sizeof text,
             "Can not %s the object because the object is either locked or in a non-editable layer",
             verb ? verb : "");
    msgMessage(ws, text, MB_OK | MB_ICONINFORMATION);
}

int edSelectTool(HWND ws)
{
    if (!wsGetState(ws)) return 0;
    udClear(ws);
    GmHandle sel = wsGetSelObj(ws);
    // Read before wsEndMode, because the test for mode 5 further down needs the mode that was
    // active when the command came.
    const int16_t mode = wsGetMode(ws);
    if (sel && !wsHasObj(ws, sel)) sel = nullptr;
    // Ending the mode dissolves a chain that was current.
    if (isChain(sel)) sel = nullptr;
    wsEndMode(ws, 1);
    if (envGetContinuousCreate() && mode == 5) sel = wsGetLastObj(ws);
    // Checked a second time, since ending the mode may have removed the object and the last object
    // is a fresh candidate.
    if (sel && !wsHasObj(ws, sel)) sel = nullptr;
    selSelectObj(ws, sel);
    return 0;
}

void edInstallSelHooks()
{
    msInstallUndo();
    edInstallArrangeUndo();
    edInstallOrderUndo();
    edInstallLayerUndo();
    shpInstallUndo();
    // The table is read, two entries are replaced and the whole is written back, so hooks set by
    // other modules stay in place.
    WsEditHooks h = wsGetEditHooks();
    h.setCurrent = hookSetCurrent;
    h.selectTool = hookSelectTool;
    wsSetEditHooks(&h);
}
