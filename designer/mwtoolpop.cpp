// The design frame's floating tool grids: "Text Tool" and "More Objects".
// The text tool has a second form: while the colour window is the classic
// palette its buttons ride at the end of the palette's own button strip.
#include "designer/mwtoolpop.h"
#include "designer/app.h"
#include "workspace/docframe.h"
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include "foundation/wnd.h"
#include "workspace/clr.h"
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

// The classic palette's strip while the classic style is active.
HWND classicStrip() { return clrGetStyle() == 0 ? clrGetClassicTools() : nullptr; }

// The strip carries the text tools when its first one follows the
// palette's own buttons. A style switch rebuilds the palette with only its
// own buttons, so this never reads a stale answer.
bool attached()
{
    HWND strip = clrGetClassicTools();
    return strip && blFindCmd(strip, kTextTools[0].command) >= clrGetClassicToolCount();
}

bool attach(HWND strip)
{
    if (attached()) return true;
    if (!blAppendItems(strip, kTextTools, kTextToolsCount)) return false;
    InvalidateRect(strip, nullptr, TRUE);
    return true;
}

void detach()
{
    HWND strip = clrGetClassicTools();
    if (!strip) return;
    blTruncate(strip, clrGetClassicToolCount());
    InvalidateRect(strip, nullptr, TRUE);
}

// Four numbers, as the exit writes them ("%d %d %d %d"; commas allowed).
bool parsePlace(const char* text, RECT* out)
{
    char copy[64];
    if (strlen(text) >= sizeof copy) return false;
    strcpy(copy, text);
    for (char* c = copy; *c; ++c)
        if (*c == ',') *c = ' ';
    int v[4];
    char tail = 0;
    if (sscanf(copy, "%d %d %d %d %c", &v[0], &v[1], &v[2], &v[3], &tail) != 4) return false;
    *out = RECT{v[0], v[1], v[2], v[3]};
    return true;
}

HWND showFloating(HWND frame, const RECT* rect)
{
    if (alive(g_textTool)) {
        SetFocus(g_textTool);
        return g_textTool;
    }
    g_textTool = openGrid(frame, static_cast<int16_t>(kAreaTextTools), kTextTools, kTextToolsCount, "Text Tool", rect);
    return g_textTool;
}
}  // namespace

HWND mwShowTextTool(HWND frame, const RECT* rect)
{
    if (alive(g_textTool)) return showFloating(frame, rect);
    if (HWND strip = classicStrip()) return attach(strip) ? strip : nullptr;
    return showFloating(frame, rect);
}

void mwToggleTextTool(HWND frame)
{
    if (!mwIsTextToolShown()) {
        mwShowTextTool(frame, nullptr);
        return;
    }
    if (alive(g_textTool)) DestroyWindow(g_textTool);
    g_textTool = nullptr;
    if (attached()) detach();
}

bool mwIsTextToolAttached() { return attached(); }

void mwTextToolPlace(char* out, size_t size)
{
    if (!out || size == 0) return;
    RECT r;
    if (attached())
        snprintf(out, size, "%s", kMwTextToolAttached);
    else if (alive(g_textTool) && GetWindowRect(g_textTool, &r))
        snprintf(out, size, "%d %d %d %d", static_cast<int>(r.left), static_cast<int>(r.top),
                 static_cast<int>(r.right), static_cast<int>(r.bottom));
    else
        snprintf(out, size, "%s", "None");
}

void mwRestoreTextTool(HWND frame, const char* place)
{
    if (!place || !place[0]) return;
    RECT r;
    if (parsePlace(place, &r)) {
        if (r.right <= r.left || r.bottom <= r.top) return;
        wndFitToWorkArea(&r);
        showFloating(frame, &r);
        return;
    }
    // "None" is what the last run wrote when the tool was hidden.
    if (strcmp(place, "None") == 0) return;
    if (HWND strip = classicStrip()) attach(strip);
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

bool mwIsTextToolShown() { return alive(g_textTool) || attached(); }
HWND mwGetMoreObjectsWnd() { return alive(g_more) ? g_more : nullptr; }
void mwToolPopForget(HWND window)
{
    for (HWND* l : {&g_textTool, &g_more})
        if (*l == window) *l = nullptr;
}

HWND mwGetTextToolWnd() { return alive(g_textTool) ? g_textTool : nullptr; }
