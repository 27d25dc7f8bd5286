// Thin version: the thumbnail grid of a page file is a list of its page titles until the grid lands.
#include "workspace/gwthin.h"
#include <cstring>
#include <string>
#include "foundation/gm.h"
#include "model/pfile.h"

namespace {
// Shows the titles of a page file's pages as rows of a list box placed inside a host window.
// gwCreate reads the titles, fills the list and subclasses it with listProc; the command id and
// the former window procedure are kept as window properties, so each list carries its own. A
// double-click then reaches the host as WM_COMMAND, and destroying the list undoes the
// subclassing.
const char kCommandProp[] = "gwCommand";
const char kBaseProp[] = "gwBase";

LRESULT CALLBACK listProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    WNDPROC base = reinterpret_cast<WNDPROC>(GetPropA(w, kBaseProp));
    if (msg == WM_LBUTTONDBLCLK) {
        // The list box handles the click first, so the selection tested below already reflects it.
        LRESULT r = CallWindowProcA(base, w, msg, wp, lp);
        const int command = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(w, kCommandProp)));
        if (SendMessageA(w, LB_GETCURSEL, 0, 0) != LB_ERR)
            SendMessageA(GetParent(w), WM_COMMAND, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(w));
        return r;
    }
    // base was read at the top, before its property goes, so this last message still reaches the
    // list box's own procedure.
    if (msg == WM_NCDESTROY) {
        RemovePropA(w, kCommandProp);
        RemovePropA(w, kBaseProp);
        SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
    }
    return CallWindowProcA(base, w, msg, wp, lp);
}
}  // namespace

HWND gwCreate(HWND window, int columns, int rows, int command, const char* path)
{
    (void)columns;
    (void)rows;
    if (!window || !path || !path[0]) return nullptr;
    GmHandle name = gmFromStr(path);
    int16_t count = 0;
    GmHandle titles = qzfFormPageTitlesNumbered(GetParent(window), name, &count);
    gmFree(name);
    if (!titles || count <= 0) {
        gmFree(titles);
        return nullptr;
    }
    RECT r;
    GetClientRect(window, &r);
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 1, 1,
                                r.right - 2, r.bottom - 2, window, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (list) {
        GmLock<char> p(titles);
        const uint32_t size = gmSize(titles);
        uint32_t at = 0;
        // Titles end at a 27, a null or the block's end: in "1. A", 27, "2. B" the first has n = 4
        // and the next starts at 5. An empty title still adds a row, which keeps row and page
        // index equal.
        for (int i = 0; i < count && p && at < size; ++i) {
            const char* item = p.get() + at;
            size_t n = 0;
            while (at + n < size && item[n] && item[n] != 27) ++n;
            std::string text(item, n);
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            at += static_cast<uint32_t>(n) + 1;
        }
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        SetPropA(list, kCommandProp, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(command)));
        // The old procedure must be stored before the switch, since listProc looks it up for every
        // message.
        SetPropA(list, kBaseProp, reinterpret_cast<HANDLE>(GetWindowLongPtrA(list, GWLP_WNDPROC)));
        SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listProc));
    }
    gmFree(titles);
    return list;
}

int gwGetChosen(HWND grid)
{
    if (!grid || !IsWindow(grid)) return -1;
    const LRESULT sel = SendMessageA(grid, LB_GETCURSEL, 0, 0);
    return sel == LB_ERR ? -1 : static_cast<int>(sel);
}

void gwDestroy(HWND grid)
{
    if (grid && IsWindow(grid)) DestroyWindow(grid);
}
