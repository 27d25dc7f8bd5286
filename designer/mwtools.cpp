// Thin version: the design frame's palettes until the design frame lands.
#include "designer/mwtools.h"
#include "designer/app.h"
#include "designer/docframe.h"
#include "designer/mwtoolpop.h"
#include "workspace/tooltables.h"
#include "designer/mwcolor.h"

namespace {
// Creates the design frame's three button lists, places them around the MDI client and routes
// their commands to the active page view. mwToolsCreate fills g_lists, and the layout and command
// code use an entry only while its window lives. mwToolsCommand clears an entry when its list
// reports its destruction, so the next layout gives that space to the client.
struct Palette {
    int area;
    HWND list;
};
// mwToolsCreate fills these entries by index, so their order must match the order of creation
// there.
Palette g_lists[] = {{kAreaStdTools, nullptr}, {kAreaDrawTools, nullptr}, {kAreaEditTools, nullptr}};

const int kStdHeight = 30, kDrawHeight = 28, kEditWidth = 30;

bool isPaletteCommand(int id)
{
    for (const Palette& p : g_lists)
        if (p.list && IsWindow(p.list) && blFindCmd(p.list, static_cast<int16_t>(id)) >= 0) return true;
    return false;
}
}  // namespace

HWND mwToolsList(int area)
{
    for (const Palette& p : g_lists)
        if (p.area == area && p.list && IsWindow(p.list)) return p.list;
    return nullptr;
}

void mwToolsCreate(HWND frame)
{
    if (appIsRuntime() || !frame) return;
    HFONT font = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // Used when no device context can be had, so the standard table is still chosen for some
    // width.
    int horzRes = 1024;
    if (HDC dc = GetDC(frame)) {
        horzRes = GetDeviceCaps(dc, HORZRES);
        ReleaseDC(frame, dc);
    }
    int stdCount = 0;
    const ToolEntry* std = tboxStandardTable(horzRes, &stdCount);
    RECT r = {0, 0, 24 * stdCount, kStdHeight};
    g_lists[0].list = blCreateShown(frame, font, kAreaStdTools, &r, kStyleToolRow, std, stdCount, 24, 24);
    // Each button takes 22 pixels; the row runs from 30 to 58, where the edit column starts.
    r = {0, kStdHeight, 22 * kDrawToolsCount, kStdHeight + kDrawHeight};
    g_lists[1].list = blCreateShown(frame, font, kAreaDrawTools, &r, kStyleToolRow, kDrawTools, kDrawToolsCount, 22, 22);
    r = {0, kStdHeight + kDrawHeight, kEditWidth, 600};
    g_lists[2].list = blCreateShown(frame, font, kAreaEditTools, &r, kStyleToolColumn, kEditTools, kEditToolsCount, 24, 24);
    tboxSetWnd(g_lists[2].list);
}

bool mwToolsLayout(HWND frame, HWND client)
{
    // With no list alive the client is left unmoved, and the caller learns that from false.
    if (!mwToolsList(kAreaEditTools) && !mwToolsList(kAreaStdTools) && !mwToolsList(kAreaDrawTools)) return false;
    RECT c;
    GetClientRect(frame, &c);
    int top = 0;
    if (HWND l = mwToolsList(kAreaStdTools)) {
        MoveWindow(l, 0, top, c.right, kStdHeight, TRUE);
        top += kStdHeight;
    }
    if (HWND l = mwToolsList(kAreaDrawTools)) {
        MoveWindow(l, 0, top, c.right, kDrawHeight, TRUE);
        top += kDrawHeight;
    }
    // With both rows present the colour area starts at 58, and the height it answers pushes the
    // column and the client down.
    top += mwColorLayout(RECT{0, top, c.right, c.bottom});
    int left = 0;
    if (HWND l = mwToolsList(kAreaEditTools)) {
        MoveWindow(l, 0, top, kEditWidth, c.bottom - top, TRUE);
        left = kEditWidth;
    }
    int right = mwToolPopLayout(frame, top);
    // A frame 1000 wide with the edit column and nothing at the right leaves the client 970.
    if (client) MoveWindow(client, left, top, c.right - left - right, c.bottom - top, TRUE);
    return true;
}

bool mwToolsCommand(HWND frame, WPARAM wp, LPARAM lp)
{
    if (mwToolPopCommand(frame, wp, lp)) return true;
    int id = LOWORD(wp);
    HWND view = mwGetActiveWs();
    switch (id) {
    case 79: {
        int* over = reinterpret_cast<int*>(lp);
        // Here lp is the address of an int for the answer: 1 only when the window directly under
        // the cursor is the active view itself.
        if (over) {
            POINT p;
            GetCursorPos(&p);
            *over = view && WindowFromPoint(p) == view;
        }
        return true;
    }
    case 76:
    case 77:
    case 78:
        // The page view ignores them until the drawing tools exist.
        if (view) SendMessageA(view, WM_COMMAND, wp, lp);
        return true;
    case kBlCmdDestroying:
    case kBlCmdDestroyed:
        // Both notices run this; the second finds nothing left to clear.
        for (Palette& p : g_lists)
            if (p.list == reinterpret_cast<HWND>(lp)) p.list = nullptr;
        if (tboxGetWnd() == reinterpret_cast<HWND>(lp)) tboxSetWnd(nullptr);
        return true;
    default: break;
    }
    // False leaves a command that no living list holds to the caller.
    if (!isPaletteCommand(id)) return false;
    // Posted, so the view acts after this call returns; without a view the command still counts as
    // taken.
    if (view) PostMessageA(view, WM_COMMAND, wp, lp);
    return true;
}
