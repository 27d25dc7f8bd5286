// The table of the program's page-view bodies.
#include "workspace/wshooks.h"

namespace {
// Holds the program's single hook table and forwards calls through it. Each forwarder tests its
// own entry, so a partly filled table works and calls made before installation do no harm.
WsShellHooks g_hooks = {};
}  // namespace

// Replaces the whole table: entries left null in the new one do not keep their earlier hook.
void wsSetShellHooks(const WsShellHooks* hooks) { g_hooks = hooks ? *hooks : WsShellHooks{}; }

// Refers to the live table, so a later installation shows through it; callers must test an entry
// for null before calling it.
const WsShellHooks& wsGetShellHooks() { return g_hooks; }

void wsStatusSetSizeOrigin(int32_t x, int32_t y)
{
    if (g_hooks.setSizeOrigin) g_hooks.setSizeOrigin(x, y);
}

void wsStatusClearSizeOrigin()
{
    if (g_hooks.clearSizeOrigin) g_hooks.clearSizeOrigin();
}

void wsStatusShowPos(LPARAM packed)
{
    if (g_hooks.showPos) g_hooks.showPos(packed);
}

void wsStatusClearPos()
{
    if (g_hooks.clearPos) g_hooks.clearPos();
}

void wsStatusShowPosText(const char* text)
{
    if (g_hooks.showPosText) g_hooks.showPosText(text);
}

void wsShellEnableUndo(bool on)
{
    if (g_hooks.enableUndo) g_hooks.enableUndo(on);
}

void wsShellEnableCutCopyPaste(bool cut, bool copy, bool paste)
{
    if (g_hooks.enableCutCopyPaste) g_hooks.enableCutCopyPaste(cut, copy, paste);
}

void wsShellEnableCutCopy(bool on)
{
    if (g_hooks.enableCutCopy) g_hooks.enableCutCopy(on);
}

int16_t wsShellAutoSaveInterval() { return g_hooks.autoSaveInterval ? g_hooks.autoSaveInterval() : 20; }

bool wsShellAutoSaveBackup(HWND view) { return g_hooks.autoSaveBackup && g_hooks.autoSaveBackup(view); }

void wsShellDropBackup(const char* name)
{
    if (g_hooks.dropBackup) g_hooks.dropBackup(name);
}
