// The hosting window's services, through the table its library fills in.
#include "editor/txhost.h"

namespace {
// The one table shared by the program's edits. Each wrapper below tests its own entry before
// calling through it, so a table may be filled in part, and an empty entry gives that wrapper's
// fallback.
TxHostHooks g_hostHooks;
}  // namespace

// The table is copied by value, so the caller's own may go out of scope afterwards. Null stores a
// value-initialised table, whose entries are all null, and every wrapper then falls back.
void txSetHostHooks(const TxHostHooks* hooks) { g_hostHooks = hooks ? *hooks : TxHostHooks{}; }
// This is a reference to the live table, not a snapshot: a later txSetHostHooks shows through it.
const TxHostHooks& txGetHostHooks() { return g_hostHooks; }

void txHostSetModified(HWND view)
{
    // The view is passed on even when it is null. The scroll and ruler wrappers further down drop
    // the call in that case.
    if (g_hostHooks.setModified) g_hostHooks.setModified(view);
}

GmHandle txHostGetEditSave(HWND view) { return g_hostHooks.getEditSave ? g_hostHooks.getEditSave(view) : nullptr; }

void txHostSetEditSave(HWND view, GmHandle block)
{
    // The setter runs first, then the getter is asked what the view now holds. The block counts as
    // kept only when the same handle comes back; otherwise it is freed here. Either way the caller
    // has given the block up. A null block is passed on too, and there is nothing to free for it.
    if (g_hostHooks.setEditSave) g_hostHooks.setEditSave(view, block);
    // A window that keeps no copy leaves the block with nobody to free it.
    if (block && (!g_hostHooks.setEditSave || !g_hostHooks.getEditSave || g_hostHooks.getEditSave(view) != block)) gmFree(block);
}

void txHostSelectMapping(HWND view)
{
    if (g_hostHooks.selectMapping) g_hostHooks.selectMapping(view);
}

void txHostSetModeCursor(HWND view)
{
    if (g_hostHooks.setModeCursor) g_hostHooks.setModeCursor(view);
}

// Callers must be ready for a null context, which is the answer when the entry is empty.
HDC txHostGetDC(HWND view) { return g_hostHooks.getDC ? g_hostHooks.getDC(view) : nullptr; }
GmHandle txHostCurPage(HWND view) { return g_hostHooks.curPage ? g_hostHooks.curPage(view) : nullptr; }

int16_t txHostEnterMode(HWND view, int16_t mode, WNDPROC proc)
{
    // 0 means that no mode was entered, which differs from the 1 for a mode already current.
    return g_hostHooks.enterMode ? g_hostHooks.enterMode(view, mode, proc) : 0;
}

void txHostExitMode(HWND view)
{
    if (g_hostHooks.exitMode) g_hostHooks.exitMode(view);
}

int16_t txHostGetMode(HWND view) { return g_hostHooks.getMode ? g_hostHooks.getMode(view) : 0; }

void txHostEnableUndo(bool on)
{
    if (g_hostHooks.enableUndo) g_hostHooks.enableUndo(on);
}

void txHostEnableCutCopy(bool on)
{
    if (g_hostHooks.enableCutCopy) g_hostHooks.enableCutCopy(on);
}

void txHostScrollV(HWND view, int32_t distance)
{
    if (g_hostHooks.scrollV && view) g_hostHooks.scrollV(view, distance);
}

void txHostScrollH(HWND view, int32_t distance)
{
    if (g_hostHooks.scrollH && view) g_hostHooks.scrollH(view, distance);
}

void txHostScrollToPoint(HWND view, int32_t x, int32_t y)
{
    if (g_hostHooks.scrollToPoint && view) g_hostHooks.scrollToPoint(view, x, y);
}

void txHostInvalidateRulers(HWND view, int which)
{
    if (g_hostHooks.invalidateRulers && view) g_hostHooks.invalidateRulers(view, which);
}

// The view is tested before the call, so an edit without a window is never a table edit.
bool txHostIsTableEdit(HWND view) { return g_hostHooks.isTableEdit && view && g_hostHooks.isTableEdit(view); }

void txHostShowFont(const LOGFONTA* font)
{
    if (g_hostHooks.showFont && font) g_hostHooks.showFont(font);
}

void txHostShowColours(uint32_t text, uint32_t back)
{
    if (g_hostHooks.showColours) g_hostHooks.showColours(text, back);
}

void txHostSetRulerMarks(HWND view, int ruler, const int32_t* marks, int count, int32_t step)
{
    if (g_hostHooks.setRulerMarks && view) g_hostHooks.setRulerMarks(view, ruler, marks, count, step);
}

int txHostGetRulerMarks(HWND view, int ruler, int32_t* marks, int max, int32_t* step)
{
    // The count answered may exceed max, so a caller must limit its walk over marks to the smaller
    // of the two. In the fallback below, marks stays untouched.
    if (g_hostHooks.getRulerMarks && view) return g_hostHooks.getRulerMarks(view, ruler, marks, max, step);
    if (step) *step = 0;
    return 0;
}

void txHostShowRulerMarks(HWND view, int ruler, int word)
{
    if (g_hostHooks.showRulerMarks && view) g_hostHooks.showRulerMarks(view, ruler, word);
}

void txHostSetRulerEdgesMovable(HWND view, int ruler, bool movable)
{
    if (g_hostHooks.setRulerEdgesMovable && view) g_hostHooks.setRulerEdgesMovable(view, ruler, movable);
}

void txHostEditModeEntered(HWND view)
{
    if (g_hostHooks.editModeEntered) g_hostHooks.editModeEntered(view);
}

LRESULT txHostViewCommand(HWND view, int id, LPARAM lp)
{
    // The fallback is the dispatcher's own answer for an id it does not know, so a caller sees the
    // command as not handled.
    return g_hostHooks.viewCommand ? g_hostHooks.viewCommand(view, id, lp) : 1;
}

bool txHostIsFrontDoc(HWND view) { return g_hostHooks.isFrontDoc ? g_hostHooks.isFrontDoc(view) : true; }

bool txHostDeleteObj(HWND view, GmHandle obj) { return g_hostHooks.deleteObj ? g_hostHooks.deleteObj(view, obj) : false; }

void txHostResetInsertLabel()
{
    if (g_hostHooks.resetInsertLabel) g_hostHooks.resetInsertLabel();
}
LRESULT txHostCallBaseProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    // The base procedure's result is handed back unchanged, since the sender of the message may
    // depend on it.
    if (g_hostHooks.callBaseProc) return g_hostHooks.callBaseProc(view, msg, wp, lp);
    return DefWindowProcA(view, msg, wp, lp);
}

void txHostExitToBase(HWND view)
{
    if (g_hostHooks.exitToBase) g_hostHooks.exitToBase(view);
}

void txHostClearViewUndo(HWND view)
{
    if (g_hostHooks.clearViewUndo && view) g_hostHooks.clearViewUndo(view);
}

void txHostSelectObj(HWND view, GmHandle obj)
{
    if (g_hostHooks.selectObj && view) g_hostHooks.selectObj(view, obj);
}

void txHostRelinkObj(HWND view, GmHandle obj)
{
    // Both handles are needed here, unlike in the selection calls around it, which pass a null
    // object on.
    if (g_hostHooks.relinkObj && view && obj) g_hostHooks.relinkObj(view, obj);
}

void txHostSetSelObj(HWND view, GmHandle obj)
{
    if (g_hostHooks.setSelObj && view) g_hostHooks.setSelObj(view, obj);
}

void txHostTextModeEntered(HWND view)
{
    if (g_hostHooks.textModeEntered && view) g_hostHooks.textModeEntered(view);
}

void txHostFillMenu(HWND view, HMENU popup, int kind)
{
    if (g_hostHooks.fillMenu && popup) g_hostHooks.fillMenu(view, popup, kind);
}

uint16_t txHostAlignForCmd(uint16_t align, int command)
{
    // The word given is answered unchanged, so a caller can store the result without testing for a
    // table.
    return g_hostHooks.alignForCmd ? g_hostHooks.alignForCmd(align, command) : align;
}

// The condition groups as (entry and align) ? call : 0, so a null word pointer reads as a
// cancelled dialog.
int txHostAlignDlg(HWND view, uint16_t* align) { return g_hostHooks.alignDlg && align ? g_hostHooks.alignDlg(view, align) : 0; }

int txHostBorderStyle(HWND view, GmHandle obj) { return g_hostHooks.borderStyle && obj ? g_hostHooks.borderStyle(view, obj) : 0; }

int txHostColorDlg(HWND owner, const char* title, uint32_t* colour)
{
    return g_hostHooks.colorDlg && colour ? g_hostHooks.colorDlg(owner, title, colour) : 0;
}
// With both fallbacks in use, the active swatch is the foreground one and its colour is 0, black.
int16_t txHostActiveSwatch() { return g_hostHooks.activeSwatch ? g_hostHooks.activeSwatch() : 6; }
uint32_t txHostSwatchColour(int16_t swatch) { return g_hostHooks.swatchColour ? g_hostHooks.swatchColour(swatch) : 0; }
void txHostSwitchColourStyle()
{
    if (g_hostHooks.switchColourStyle) g_hostHooks.switchColourStyle();
}
