// The edit-tool palette's operations and the choice of the standard table.
#include "workspace/tooltables.h"

namespace {
// Forwards tool operations to one remembered palette window and picks the tool table by screen
// width. Each operation fetches the window through palette(), so without a live one it does
// nothing or answers 0. The colour style is a separate flag that touches no window.
HWND g_tbox = nullptr;
int g_clrStyle = 1;

HWND palette() { return g_tbox && IsWindow(g_tbox) ? g_tbox : nullptr; }
}  // namespace

const ToolEntry* tboxStandardTable(int horzRes, int* count)
{
    // A width of 799 takes the small table, 800 the standard one.
    bool small = horzRes < 800;
    if (count) *count = small ? kStdToolsSmallCount : kStdToolsCount;
    return small ? kStdToolsSmall : kStdTools;
}

void tboxSetWnd(HWND list) { g_tbox = list; }
HWND tboxGetWnd() { return palette(); }

void tboxSelectTool(int16_t command)
{
    if (HWND p = palette()) blSelectCmd(p, command);
}

void tboxClearSel()
{
    if (HWND p = palette()) blClearSel(p);
}

int tboxEnableTool(int16_t command, bool enable)
{
    HWND p = palette();
    return p ? blEnableCmd(p, command, enable) : 0;
}

void tboxEnableAll(bool enable)
{
    if (HWND p = palette()) blEnableAll(p, enable);
}

int tboxAddTool(int16_t command, int16_t objType, uint16_t flags, int16_t enabled, const char* face,
                const char* tip, int32_t reserved)
{
    HWND p = palette();
    return p ? blAddItemParts(p, command, objType, flags, enabled, face, tip, reserved) : 0;
}

int tboxRemoveTool(int16_t command)
{
    HWND p = palette();
    return p ? blRemoveItem(p, command) : 0;
}

// Any non-zero flag is stored as 1.
void clrSetStyle(int flag) { g_clrStyle = flag ? 1 : 0; }
int clrGetStyle() { return g_clrStyle; }
