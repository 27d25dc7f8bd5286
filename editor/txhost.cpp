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
