// Thin version: the cart window as a popup with a list box of the cart's record names.
#include "rtdatabase/dvcartthin.h"
#include <cstring>
#include <string>
#include "foundation/gm.h"
#include "store/olb.h"

namespace {
// Shows a cart file's record names in a list box that fills a popup window. The window keeps its
// file path as a memory handle in a window property, and opening, reloading and command 143 all
// lead to the same refill, which reads the file's directory again. The list box is the only store
// of the names, so selecting the last row and listing the names ask it directly. Public calls
// check the window class first and do nothing for other windows.
const char kClass[] = "kz_cartview_thin";
const char kPathProp[] = "kz_cart_path";
enum { kListId = 100 };

HWND listOf(HWND w) { return w ? GetDlgItem(w, kListId) : nullptr; }

std::string pathOf(HWND w)
{
    GmHandle h = reinterpret_cast<GmHandle>(GetPropA(w, kPathProp));
    GmLock<char> t(h);
    return t ? std::string(t.get()) : std::string();
}

void fill(HWND w)
{
    HWND list = listOf(w);
    if (!list) return;
    // Emptied before the file is read, so a missing path or a failed read leaves an empty list,
    // not stale names.
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    const std::string path = pathOf(w);
    int code = 0;
    GmHandle hdr = path.empty() ? nullptr : olbReadHdrFile(nullptr, path.c_str(), &code);
    if (!hdr) return;
    const int32_t slots = olbHdrSlots(hdr);
    char name[32];
    for (int32_t i = 0; i < slots; ++i) {
        bool valid = false;
        {
            GmLock<unsigned char> p(hdr);
            const LibEntry* e = reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize) + i;
            valid = olbEntryIsValid(e);
        }
        // The list box has no sort style, so names stand in directory order and the last line is
        // the last valid slot.
        if (valid && olbGetEntryName(hdr, i, name)) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    gmFree(hdr);
}

LRESULT CALLBACK cartProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        // The size is only a placeholder, since WM_SIZE stretches the list over the client area.
        // LBS_NOINTEGRALHEIGHT keeps the box from shrinking to whole lines.
        CreateWindowA("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 0, 0, 10, 10, w,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), GetModuleHandleA(nullptr), nullptr);
        return 0;
    case WM_SIZE:
        MoveWindow(listOf(w), 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wp) == 143) fill(w);
        if (LOWORD(wp) == 143 || LOWORD(wp) == 102) return 0;
        break;
    case WM_NCDESTROY:
        // The property owns the path handle, so it is removed and freed here, with the last
        // message the window gets.
        gmFree(reinterpret_cast<GmHandle>(RemovePropA(w, kPathProp)));
        break;
    default: break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

bool registered()
{
    // Set only on success, so a failed registration is tried again at the next call.
    static bool done = false;
    if (done) return true;
    WNDCLASSA c = {};
    c.lpfnWndProc = cartProc;
    c.hInstance = GetModuleHandleA(nullptr);
    c.hCursor = LoadCursor(nullptr, IDC_ARROW);
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    c.lpszClassName = kClass;
    done = RegisterClassA(&c) != 0;
    return done;
}

bool isCart(HWND w)
{
    char name[32] = "";
    return w && IsWindow(w) && GetClassNameA(w, name, sizeof name) && strcmp(name, kClass) == 0;
}
}  // namespace

HWND dvCreateCartWindow(HWND owner, const char* title, const RECT* rect, int id)
{
    if (!registered() || !rect) return nullptr;
    HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    HWND w = CreateWindowExA(WS_EX_TOOLWINDOW, kClass, title ? title : "",
                             WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, rect->left, rect->top,
                             rect->right - rect->left, rect->bottom - rect->top, top, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    if (w) SetWindowLongPtrA(w, GWLP_ID, id);
    return w;
}

int dvOpenDbFile(HWND w, const char* path)
{
    if (!isCart(w) || !path) return 0;
    // The old path is freed before the new one takes its place, because replacing a property does
    // not free its former value.
    gmFree(reinterpret_cast<GmHandle>(RemovePropA(w, kPathProp)));
    SetPropA(w, kPathProp, reinterpret_cast<HANDLE>(gmFromStr(path)));
    fill(w);
    return 1;
}

void dvReload(HWND w)
{
    if (isCart(w)) fill(w);
}

void dvSelectLastRow(HWND w)
{
    // A window of another class gives no list and so a count of 0, which skips the selection.
    HWND list = listOf(isCart(w) ? w : nullptr);
    const LRESULT n = list ? SendMessageA(list, LB_GETCOUNT, 0, 0) : 0;
    if (n > 0) SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(n - 1), 0);
}

void dvMarkChanged(HWND) {}
void dvSetShownFields(HWND w, const char*, char) { if (isCart(w)) InvalidateRect(w, nullptr, TRUE); }
void dvSetColumnWidths(HWND w, const int32_t*, int32_t) { if (isCart(w)) InvalidateRect(w, nullptr, TRUE); }
void dvSetUniformWidth(HWND w, int32_t) { if (isCart(w)) InvalidateRect(w, nullptr, TRUE); }
void dvSetFont(HWND w, const char*, int32_t) { if (isCart(w)) InvalidateRect(w, nullptr, TRUE); }

int32_t dvListedNames(HWND w, char* out, int32_t size)
{
    if (!out || size <= 0) return 0;
    out[0] = 0;
    HWND list = listOf(isCart(w) ? w : nullptr);
    const LRESULT n = list ? SendMessageA(list, LB_GETCOUNT, 0, 0) : 0;
    std::string all;
    for (LRESULT i = 0; i < n; ++i) {
        // Large enough because fill adds names from a 32-byte buffer.
        char name[64] = "";
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
        all += name;
        all += '\n';
    }
    strncpy(out, all.c_str(), static_cast<size_t>(size) - 1);
    out[size - 1] = 0;
    // The count covers all the lines, also when the text was cut to fit out.
    return static_cast<int32_t>(n);
}
