#include "foundation/dlgdataedit.h"
#include <shellapi.h>
#include <cstring>

namespace {
const char kOldProcProp[] = "DlgDataEditProc";

void cancelSheet(HWND edit)
{
    // The edit sits on a page whose parent is the sheet.
    HWND page = GetParent(edit);
    HWND sheet = page ? GetParent(page) : nullptr;
    if (sheet) PostMessageA(sheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void onDrop(HWND edit, HDROP drop)
{
    char path[MAX_PATH] = "";
    if (DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0) > 0 && DragQueryFileA(drop, 0, path, sizeof path) > 0)
        dlgDataEditLoadFile(edit, path);
    DragFinish(drop);
}

LRESULT CALLBACK editProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    WNDPROC old = reinterpret_cast<WNDPROC>(GetPropA(w, kOldProcProp));
    if (!old) return DefWindowProcA(w, msg, wp, lp);
    switch (msg) {
    case WM_GETDLGCODE: {
        LRESULT code = CallWindowProcA(old, w, msg, wp, lp);
        const MSG* m = reinterpret_cast<const MSG*>(lp);
        if (m && m->message == WM_KEYDOWN && (m->wParam == VK_TAB || m->wParam == VK_ESCAPE))
            code |= DLGC_WANTMESSAGE;
        return code | DLGC_WANTTAB;
    }
    case WM_KEYDOWN:
        if (wp == VK_ESCAPE) {
            cancelSheet(w);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wp == '\t') {
            SendMessageA(w, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("\t"));
            return 0;
        }
        if (wp == 27) return 0;
        break;
    case WM_DROPFILES: onDrop(w, reinterpret_cast<HDROP>(wp)); return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        RemovePropA(w, kOldProcProp);
        return CallWindowProcA(old, w, msg, wp, lp);
    default: break;
    }
    return CallWindowProcA(old, w, msg, wp, lp);
}
}  // namespace

HWND dlgDataEdit(HWND dlg, int16_t placeholderId, int16_t id)
{
    HWND place = GetDlgItem(dlg, placeholderId);
    if (!place) return nullptr;
    RECT r;
    GetClientRect(place, &r);
    MapWindowPoints(place, dlg, reinterpret_cast<POINT*>(&r), 2);
    HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE | WS_EX_ACCEPTFILES, "EDIT", "",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                    ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN,
                                r.left, r.top, r.right - r.left, r.bottom - r.top, dlg,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    if (!edit) return nullptr;
    SetWindowPos(edit, place, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const int tabStop = 16;
    SendMessageA(edit, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
    const LONG_PTR old = SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc));
    SetPropA(edit, kOldProcProp, reinterpret_cast<HANDLE>(old));
    return edit;
}

GmHandle dlgDataEditText(const char* bytes, int32_t n)
{
    if (!bytes || n <= 0) return nullptr;
    if (n > kDlgDataEditMaxBytes) n = kDlgDataEditMaxBytes;
    // Every input byte gives at most two output bytes (a lone CR or LF
    // becomes CR LF), plus the last line's break and the NUL.
    GmHandle h = gmReAlloc(nullptr, n * 2 + 3);
    if (!h) return nullptr;
    GmLock<char> out(h);
    char* o = out.get();
    int32_t at = 0;
    bool lineOpen = false;
    for (int32_t i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
            o[at++] = '\r';
            o[at++] = '\n';
            lineOpen = false;
        } else if (c != 0) {
            o[at++] = c;
            lineOpen = true;
        }
    }
    if (lineOpen) {
        o[at++] = '\r';
        o[at++] = '\n';
    }
    o[at] = 0;
    return h;
}

bool dlgDataEditLoadFile(HWND edit, const char* path)
{
    HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size = {};
    bool ok = GetFileSizeEx(f, &size) && size.QuadPart >= 0;
    const int64_t cap = kDlgDataEditMaxBytes;
    const int32_t n = ok ? static_cast<int32_t>(size.QuadPart > cap ? cap : size.QuadPart) : 0;
    GmHandle raw = ok ? gmReAlloc(nullptr, n + 1) : nullptr;
    DWORD got = 0;
    if (raw) {
        GmLock<char> p(raw);
        ok = ReadFile(f, p.get(), static_cast<DWORD>(n), &got, nullptr) != 0 && got <= static_cast<DWORD>(n);
    }
    CloseHandle(f);
    if (!raw || !ok) {
        gmFree(raw);
        return false;
    }
    GmHandle text = nullptr;
    {
        GmLock<char> p(raw);
        text = dlgDataEditText(p.get(), static_cast<int32_t>(got));
    }
    gmFree(raw);
    if (!text && got > 0) return false;
    if (text) {
        GmLock<char> t(text);
        SetWindowTextA(edit, t.get());
    } else {
        SetWindowTextA(edit, "");
    }
    gmFree(text);
    return true;
}
