// Thin version: the arrangement strip and the floating tool grids of the
// design frame, until the design frame lands.
#include "designer/mwtoolpop.h"
#include "designer/app.h"
#include "designer/docframe.h"
#include <initializer_list>
#include "workspace/tooltables.h"

namespace {
HWND g_strip = nullptr, g_textTool = nullptr, g_more = nullptr;
const int kStripWidth = 52;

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

bool ownsCommand(int id)
{
    for (HWND l : {g_strip, g_textTool, g_more})
        if (alive(l) && blFindCmd(l, static_cast<int16_t>(id)) >= 0) return true;
    return false;
}

void relayout(HWND frame)
{
    RECT c;
    GetClientRect(frame, &c);
    SendMessageA(frame, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
}
}  // namespace

void mwToggleRightStrip(HWND frame)
{
    if (alive(g_strip)) {
        DestroyWindow(g_strip);
        g_strip = nullptr;
    } else {
        RECT r = {0, 0, kStripWidth, 24 * 19};
        g_strip = blCreateShown(frame, toolFont(), kAreaArrange, &r, kStyleToolTwoCol, kArrangeTools,
                                kArrangeToolsCount, 24, 24);
    }
    relayout(frame);
}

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
HWND mwGetRightStrip() { return alive(g_strip) ? g_strip : nullptr; }

int mwToolPopLayout(HWND frame, int top)
{
    if (!alive(g_strip)) return 0;
    RECT c;
    GetClientRect(frame, &c);
    MoveWindow(g_strip, c.right - kStripWidth, top, kStripWidth, c.bottom - top, TRUE);
    return kStripWidth;
}

bool mwToolPopCommand(HWND frame, WPARAM wp, LPARAM lp)
{
    if (appIsRuntime()) return false;
    int id = LOWORD(wp);
    switch (id) {
    case 750: mwToggleRightStrip(frame); return true;
    case 749: mwToggleTextTool(frame); return true;
    case 331: {
        // The button acts at the press: the grid opens where it was pressed.
        RECT at = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp)), 0, 0};
        mwShowMoreObjects(frame, lp ? &at : nullptr);
        return true;
    }
    case kBlCmdDestroying:
    case kBlCmdDestroyed: {
        HWND gone = reinterpret_cast<HWND>(lp);
        for (HWND* l : {&g_strip, &g_textTool, &g_more})
            if (*l == gone) *l = nullptr;
        if (HIWORD(wp) == kAreaArrange && id == kBlCmdDestroyed && IsWindow(frame)) relayout(frame);
        return false;
    }
    default: break;
    }
    if (!ownsCommand(id)) return false;
    if (HWND view = mwGetActiveWs()) PostMessageA(view, WM_COMMAND, wp, lp);
    return true;
}
