// The hosting window's services, through the table its library fills in.
#include "editor/txhost.h"

namespace {
TxHostHooks g_hooks;
}  // namespace

void txSetHostHooks(const TxHostHooks* hooks) { g_hooks = hooks ? *hooks : TxHostHooks{}; }
const TxHostHooks& txGetHostHooks() { return g_hooks; }

void txHostSetModified(HWND view)
{
    if (g_hooks.setModified) g_hooks.setModified(view);
}

GmHandle txHostGetEditSave(HWND view) { return g_hooks.getEditSave ? g_hooks.getEditSave(view) : nullptr; }

void txHostSetEditSave(HWND view, GmHandle block)
{
    if (g_hooks.setEditSave) g_hooks.setEditSave(view, block);
    // A window that keeps no copy leaves the block with nobody to free it.
    if (block && (!g_hooks.setEditSave || !g_hooks.getEditSave || g_hooks.getEditSave(view) != block)) gmFree(block);
}

void txHostSelectMapping(HWND view)
{
    if (g_hooks.selectMapping) g_hooks.selectMapping(view);
}

void txHostSetModeCursor(HWND view)
{
    if (g_hooks.setModeCursor) g_hooks.setModeCursor(view);
}

HDC txHostGetDC(HWND view) { return g_hooks.getDC ? g_hooks.getDC(view) : nullptr; }
GmHandle txHostCurPage(HWND view) { return g_hooks.curPage ? g_hooks.curPage(view) : nullptr; }

int16_t txHostEnterMode(HWND view, int16_t mode, WNDPROC proc)
{
    return g_hooks.enterMode ? g_hooks.enterMode(view, mode, proc) : 0;
}

void txHostExitMode(HWND view)
{
    if (g_hooks.exitMode) g_hooks.exitMode(view);
}

int16_t txHostGetMode(HWND view) { return g_hooks.getMode ? g_hooks.getMode(view) : 0; }

void txHostEnableUndo(bool on)
{
    if (g_hooks.enableUndo) g_hooks.enableUndo(on);
}

void txHostEnableCutCopy(bool on)
{
    if (g_hooks.enableCutCopy) g_hooks.enableCutCopy(on);
}

void txHostScrollV(HWND view, int32_t distance)
{
    if (g_hooks.scrollV && view) g_hooks.scrollV(view, distance);
}

void txHostScrollH(HWND view, int32_t distance)
{
    if (g_hooks.scrollH && view) g_hooks.scrollH(view, distance);
}

void txHostScrollToPoint(HWND view, int32_t x, int32_t y)
{
    if (g_hooks.scrollToPoint && view) g_hooks.scrollToPoint(view, x, y);
}

void txHostInvalidateRulers(HWND view, int which)
{
    if (g_hooks.invalidateRulers && view) g_hooks.invalidateRulers(view, which);
}

bool txHostIsTableEdit(HWND view) { return g_hooks.isTableEdit && view && g_hooks.isTableEdit(view); }

void txHostShowFont(const LOGFONTA* font)
{
    if (g_hooks.showFont && font) g_hooks.showFont(font);
}

void txHostShowColours(uint32_t text, uint32_t back)
{
    if (g_hooks.showColours) g_hooks.showColours(text, back);
}

void txHostSetRulerMarks(HWND view, int ruler, const int32_t* marks, int count, int32_t step)
{
    if (g_hooks.setRulerMarks && view) g_hooks.setRulerMarks(view, ruler, marks, count, step);
}

int txHostGetRulerMarks(HWND view, int ruler, int32_t* marks, int max, int32_t* step)
{
    if (g_hooks.getRulerMarks && view) return g_hooks.getRulerMarks(view, ruler, marks, max, step);
    if (step) *step = 0;
    return 0;
}

void txHostShowRulerMarks(HWND view, int ruler, int word)
{
    if (g_hooks.showRulerMarks && view) g_hooks.showRulerMarks(view, ruler, word);
}

void txHostSetRulerEdgesMovable(HWND view, int ruler, bool movable)
{
    if (g_hooks.setRulerEdgesMovable && view) g_hooks.setRulerEdgesMovable(view, ruler, movable);
}

void txHostEditModeEntered(HWND view)
{
    if (g_hooks.editModeEntered) g_hooks.editModeEntered(view);
}

LRESULT txHostViewCommand(HWND view, int id, LPARAM lp)
{
    return g_hooks.viewCommand ? g_hooks.viewCommand(view, id, lp) : 1;
}

bool txHostIsFrontDoc(HWND view) { return g_hooks.isFrontDoc ? g_hooks.isFrontDoc(view) : true; }

bool txHostDeleteObj(HWND view, GmHandle obj) { return g_hooks.deleteObj ? g_hooks.deleteObj(view, obj) : false; }

void txHostResetInsertLabel()
{
    if (g_hooks.resetInsertLabel) g_hooks.resetInsertLabel();
}
LRESULT txHostCallBaseProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    if (g_hooks.callBaseProc) return g_hooks.callBaseProc(view, msg, wp, lp);
    return DefWindowProcA(view, msg, wp, lp);
}

void txHostExitToBase(HWND view)
{
    if (g_hooks.exitToBase) g_hooks.exitToBase(view);
}

void txHostClearViewUndo(HWND view)
{
    if (g_hooks.clearViewUndo && view) g_hooks.clearViewUndo(view);
}

void txHostSelectObj(HWND view, GmHandle obj)
{
    if (g_hooks.selectObj && view) g_hooks.selectObj(view, obj);
}

void txHostRelinkObj(HWND view, GmHandle obj)
{
    if (g_hooks.relinkObj && view && obj) g_hooks.relinkObj(view, obj);
}

void txHostSetSelObj(HWND view, GmHandle obj)
{
    if (g_hooks.setSelObj && view) g_hooks.setSelObj(view, obj);
}

void txHostTextModeEntered(HWND view)
{
    if (g_hooks.textModeEntered && view) g_hooks.textModeEntered(view);
}

void txHostFillMenu(HWND view, HMENU popup, int kind)
{
    if (g_hooks.fillMenu && popup) g_hooks.fillMenu(view, popup, kind);
}

uint16_t txHostAlignForCmd(uint16_t align, int command)
{
    return g_hooks.alignForCmd ? g_hooks.alignForCmd(align, command) : align;
}

int txHostAlignDlg(HWND view, uint16_t* align) { return g_hooks.alignDlg && align ? g_hooks.alignDlg(view, align) : 0; }

int txHostBorderStyle(HWND view, GmHandle obj) { return g_hooks.borderStyle && obj ? g_hooks.borderStyle(view, obj) : 0; }

int txHostColorDlg(HWND owner, const char* title, uint32_t* colour)
{
    return g_hooks.colorDlg && colour ? g_hooks.colorDlg(owner, title, colour) : 0;
}
int16_t txHostActiveSwatch() { return g_hooks.activeSwatch ? g_hooks.activeSwatch() : 6; }
uint32_t txHostSwatchColour(int16_t swatch) { return g_hooks.swatchColour ? g_hooks.swatchColour(swatch) : 0; }
void txHostSwitchColourStyle()
{
    if (g_hooks.switchColourStyle) g_hooks.switchColourStyle();
}
