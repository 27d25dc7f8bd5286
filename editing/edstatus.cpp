// The table of the status window's read-outs.
#include "editing/edstatus.h"

namespace {
// Passes each status read-out on to a function pointer in one table shared by the whole program,
// and does nothing when that pointer is null, so object editing can report without knowing whether
// a status window exists.
EdStatusHooks g_status = {};
}  // namespace

// Replaces the whole table: an entry left null in the new one silences its read-out, whatever was
// installed before.
void edSetStatusHooks(const EdStatusHooks* hooks) { g_status = hooks ? *hooks : EdStatusHooks{}; }

const EdStatusHooks& edGetStatusHooks() { return g_status; }

void edStatusShowPagePos(int32_t x, int32_t y)
{
    if (g_status.showPagePos) g_status.showPagePos(x, y);
}

void edStatusBeginDrag(int32_t x, int32_t y)
{
    if (g_status.beginDrag) g_status.beginDrag(x, y);
}

void edStatusEndDrag()
{
    if (g_status.endDrag) g_status.endDrag();
}

void edStatusShowRotation(int angle)
{
    if (g_status.showRotation) g_status.showRotation(angle);
}

void edStatusShowObjName(const char* name)
{
    // A null name reaches the hook as "".
    if (g_status.showObjName) g_status.showObjName(name ? name : "");
}

void edStatusShowPrompt(int stringId)
{
    if (g_status.showPrompt) g_status.showPrompt(stringId);
}

void edStatusShowFont(const LOGFONTA* font)
{
    if (g_status.showFont && font) g_status.showFont(font);
}
