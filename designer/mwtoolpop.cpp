// The design frame's floating tool grids: "Text Tool" and "More Objects".
#include "designer/mwtoolpop.h"
#include "designer/app.h"
#include "designer/docframe.h"
#include <initializer_list>
#include "workspace/tooltables.h"

namespace {
HWND g_textTool = nullptr, g_more = nullptr;

HFONT toolFont() { return reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

bool alive(HWND w) { return w && IsWindow(w); }

// The grid's outer size for its items, placed at rect's corner or the top
// right of the MDI client, and kept inside the work area.
HWND openGrid(HWND frame, int16_t area, const ToolEntry* items, int count, const char* caption,
              const RECT* rect)
{
    RECT at = rect ? *rect : RECT{0, 0, 0, 0};
    HWND list = blCreate(frame, toolFont(), area, &at, kStyleToolPopup, items, count, 24, 24, false);
    if (!list) return nullptr;
    SetWindowTextA(list, caption);
    RECT outer;
    GetWindowRect(list, &outer);
    int w = outer.right - outer.left, h = outer.bottom - outer.top;
    POINT p = {at.left, at.top};
    if (!rect) {
        HWND client = mwGetMDIClient() ? mwGetMDIClient() : frame;
        RECT c;
        GetClientRect(client, &c);
        POINT corner = {c.right, c.top};
        ClientToScreen(client, &corner);
        p = {corner.x - w, corner.y};
    }
    RECT work;
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
        if (p.x + w > work.right) p.x = work.right - w;
        if (p.y + h > work.bottom) p.y = work.bottom - h;
        if (p.x < work.left) p.x = work.left;
        if (p.y < work.top) p.y = work.top;
    }
    SetWindowPos(list, HWND_TOP, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(list, SW_SHOWNOACTIVATE);
    return list;
}

}  // namespace

HWND mwShowTextTool(HWND frame, const RECT* rect)
{
    if (alive(g_textTool)) {
        SetFocus(g_textTool);
        return g_textTool;
    }
    g_textTool = openGrid(frame, static_cast<int16_t>(kAreaTextTools), kTextTools, kTextToolsCount, "Text Tool", rect);
    return g_textTool;
}

void mwToggleTextTool(HWND frame)
{
    if (alive(g_textTool)) {
        DestroyWindow(g_textTool);
        g_textTool = nullptr;
    } else {
        mwShowTextTool(frame, nullptr);
    }
}

HWND mwShowMoreObjects(HWND frame, const RECT* rect)
{
    if (alive(g_more)) {
        SetFocus(g_more);
        return g_more;
    }
    g_more = openGrid(frame, kAreaMoreTools, kMoreTools, kMoreToolsCount, "More Objects", rect);
    return g_more;
}

bool mwIsTextToolShown() { return alive(g_textTool); }
HWND mwGetMoreObjectsWnd() { return alive(g_more) ? g_more : nullptr; }
void mwToolPopForget(HWND window)
{
    for (HWND* l : {&g_textTool, &g_more})
        if (*l == window) *l = nullptr;
}

HWND mwGetTextToolWnd() { return alive(g_textTool) ? g_textTool : nullptr; }
