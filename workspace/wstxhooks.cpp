// The page view's services for the text editor.
#include "workspace/wstxhooks.h"
#include "editor/txhost.h"
#include "workspace/wshooks.h"
#include "foundation/map.h"
#include "workspace/wsmode.h"
#include "workspace/wsrelink.h"
#include "workspace/wspage.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"
#include "workspace/tooltables.h"
#include "workspace/wsobj.h"
#include "model/objtree.h"
#include "workspace/clr.h"

namespace {
// Fits the page view's functions to the signatures of the text editor's host table and installs
// them there. Many of the adapters first ask wsIsPageView and answer a neutral value, or do
// nothing, for another window, so an edit outside a page view can call through the same table.
// wsRegisterEditorHooks reads the present table, replaces the page view's entries, sets it again
// and then installs the dialog services.
int16_t enterMode(HWND view, int16_t mode, WNDPROC proc) { return wsEnterMode(view, mode, proc, 0, 0); }
void exitMode(HWND view) { wsExitMode(view, true); }
void exitToBase(HWND view) { wsExitMode(view, false); }
void setModeCursor(HWND view) { wsSetModeCursor(view); }
// A child edit window over a page view draws in the view's page units with
// the text area at its own origin: the view's mapping without its scroll.
HDC childDC(HWND window)
{
    HWND parent = GetParent(window);
    // A window whose parent is no page view gets no context, so a caller of pageDC has to expect
    // null.
    if (!parent || !wsIsPageView(parent)) return nullptr;
    wsSelectMapping(parent);
    int32_t x = 0, y = 0;
    // The current mapping's origin is zero only while dcGetPage prepares the context. Putting it
    // back keeps the parent's scroll in force for whatever draws next with that mapping.
    dcGetScrollOrg(&x, &y);
    dcSetScrollOrg(0, 0);
    HDC dc = dcGetPage(window);
    dcSetScrollOrg(x, y);
    return dc;
}
HDC pageDC(HWND view) { return wsIsPageView(view) ? wsGetDC(view) : childDC(view); }
GmHandle curPage(HWND view) { return wsIsPageView(view) ? wsGetCurPage(view) : nullptr; }
void scrollV(HWND view, int32_t d)
{
    if (wsIsPageView(view)) wsScrollV(view, d);
}
void scrollH(HWND view, int32_t d)
{
    if (wsIsPageView(view)) wsScrollH(view, d);
}
void scrollToPoint(HWND view, int32_t x, int32_t y)
{
    if (!wsIsPageView(view)) return;
    // wsEnsureVisible takes an area, so the point becomes one unit each way: 10, 20 gives {10, 20,
    // 11, 21}.
    const PageRect r = {x, y, x + 1, y + 1};
    wsEnsureVisible(view, nullptr, &r);
}
void invalidateRulers(HWND view, int which)
{
    if (!wsIsPageView(view)) return;
    rulInvalidate(view, which);
    wsUpdateRulers(view, which);
}
bool isTableEdit(HWND view) { return wsIsPageView(view) && wsIsTableEdit(view); }
void setRulerMarks(HWND view, int ruler, const int32_t* marks, int count, int32_t step)
{
    if (wsIsPageView(view)) rulSetMarks(view, ruler, marks, count, step);
}
int getRulerMarks(HWND view, int ruler, int32_t* marks, int max, int32_t* step)
{
    if (wsIsPageView(view)) return rulGetMarks(view, ruler, marks, max, step);
    // Without a page view the step is cleared along with the count, so the caller does not read an
    // unset value; step may be null here.
    if (step) *step = 0;
    return 0;
}
void showRulerMarks(HWND view, int ruler, int word)
{
    if (wsIsPageView(view)) rulSetState(view, ruler, word);
}
void setRulerEdgesMovable(HWND view, int ruler, bool movable)
{
    if (wsIsPageView(view)) rulSetMarkEdit(view, ruler, movable);
}
// An edit on the view: the palette shows the text tool and greys tool 217.
void editModeEntered(HWND)
{
    tboxSelectTool(401);
    tboxEnableTool(217, false);
}
LRESULT viewCommand(HWND view, int id, LPARAM lp)
{
    const WsShellHooks& shell = wsGetShellHooks();
    // 1 is the answer when no command went out, for another window or an empty shell hook;
    // otherwise the shell's own result is passed on.
    if (!wsIsPageView(view) || !shell.command) return 1;
    return shell.command(view, static_cast<WPARAM>(id), lp);
}
bool isFrontDoc(HWND view)
{
    if (!wsIsPageView(view)) return true;
    HWND doc = wsGetDocWnd(view);
    HWND client = doc ? GetParent(doc) : nullptr;
    // GW_CHILD gives the topmost child in the Z order, so the document is in front when it is that
    // child. A view without a document window, or a document without a parent, counts as front
    // too.
    return !client || GetWindow(client, GW_CHILD) == doc;
}
bool deleteObj(HWND view, GmHandle obj)
{
    // The tree is freed only after wsRemoveObj has succeeded, so an object that is still on the
    // page is not freed under it.
    if (!wsIsPageView(view) || !wsRemoveObj(view, obj)) return false;
    obFreeTree(obj);
    return true;
}
void resetInsertLabel()
{
    const WsShellHooks& shell = wsGetShellHooks();
    if (shell.resetInsertLabel) shell.resetInsertLabel();
}
int colorDlg(HWND owner, const char* title, uint32_t* colour)
{
    // The dialog works on a copy, so the caller's colour stays as it was when the answer is 0.
    COLORREF c = *colour;
    if (!clrColorDlg(owner, title, &c)) return 0;
    *colour = c;
    return 1;
}
uint32_t swatchColourOf(int16_t swatch)
{
    switch (swatch) {
    case kClrSwatchBack: return clrGetBkColor();
    case kClrSwatchFrame: return clrGetFrameColor();
    // A swatch value other than the back and frame kinds falls here and answers the foreground
    // colour.
    default: return clrGetFgColor();
    }
}
}  // namespace

void wsRegisterEditorHooks()
{
    // The program above fills the table's text-mode services; they stay.
    TxHostHooks h = txGetHostHooks();
    h.setModified = wsSetModified;
    h.getEditSave = wsGetTextEditState;
    h.setEditSave = wsSetTextEditState;
    h.selectMapping = wsSelectMapping;
    h.setModeCursor = setModeCursor;
    h.getDC = pageDC;
    h.curPage = curPage;
    h.enterMode = enterMode;
    h.exitMode = exitMode;
    h.getMode = wsGetMode;
    h.enableUndo = wsShellEnableUndo;
    h.enableCutCopy = wsShellEnableCutCopy;
    h.scrollV = scrollV;
    h.scrollH = scrollH;
    h.scrollToPoint = scrollToPoint;
    h.invalidateRulers = invalidateRulers;
    h.isTableEdit = isTableEdit;
    h.setRulerMarks = setRulerMarks;
    h.getRulerMarks = getRulerMarks;
    h.showRulerMarks = showRulerMarks;
    h.setRulerEdgesMovable = setRulerEdgesMovable;
    h.editModeEntered = editModeEntered;
    h.viewCommand = viewCommand;
    h.isFrontDoc = isFrontDoc;
    h.deleteObj = deleteObj;
    h.resetInsertLabel = resetInsertLabel;
    h.callBaseProc = wsCallBaseProc;
    // exitMode and exitToBase both end in wsExitMode and differ only in its flag: true for the
    // first, false for this one.
    h.exitToBase = exitToBase;
    h.relinkObj = wsRelinkObj;
    h.setSelObj = wsSetSelObj;
    h.colorDlg = colorDlg;
    h.activeSwatch = clrGetSwatchKind;
    h.swatchColour = swatchColourOf;
    h.switchColourStyle = clrSwitchStyle;
    txSetHostHooks(&h);
    wsRegisterEditorDlgHooks();
}
