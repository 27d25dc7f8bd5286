// Data output windows ("vx_Data") and the program's "Data" window.
#include <cstdio>
#include <cstring>
#include <string>
#include "foundation/dw.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flsafe.h"
#include "foundation/wnd.h"

// Runs top-level windows that each hold one read-only edit filling the client area, and lets the
// user save or clear its text. The edit is found by its child id, so the window handle is all a
// caller needs; a command id kept in the window's extra bytes is sent to the owner on closing. One
// such window is remembered as the "Data" window, and dwSetText and dwTrace do nothing while it is
// not open.
const char kDwClass[] = "vx_Data";

namespace {
HWND g_data = nullptr;   // the "Data" window

HWND editOf(HWND w) { return w ? GetDlgItem(w, kDwEditId) : nullptr; }

void fitEdit(HWND w, bool repaint)
{
    RECT r;
    GetClientRect(w, &r);
    HWND edit = editOf(w);
    // WM_SIZE can arrive while the window is still being created, before the edit exists.
    if (edit) MoveWindow(edit, 0, 0, r.right, r.bottom, repaint);
}

// Runs while the window and its edit still exist, so the owner can read the text when the command
// reaches it.
void onDestroy(HWND w)
{
    int16_t cmd = static_cast<int16_t>(GetWindowWord(w, kDwCloseCmdAt));
    HWND owner = GetWindow(w, GW_OWNER);
    // Through uint16_t a negative id stays within the low word: -1 is sent as 0xFFFF with a zero
    // notification code.
    if (cmd != 0 && owner) SendMessageA(owner, WM_COMMAND, static_cast<uint16_t>(cmd), 0);
    if (w == g_data) g_data = nullptr;
}
}  // namespace

bool dwRegister(HINSTANCE instance)
{
    WNDCLASSA have;
    // Registering a class name twice fails, so a class already there counts as success and
    // dwCreate can call this each time.
    if (GetClassInfoA(instance, kDwClass, &have)) return true;
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = dwWndProc;
    wc.cbWndExtra = kDwExtraBytes;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszMenuName = "datawin";
    wc.lpszClassName = kDwClass;
    return RegisterClassA(&wc) != 0;
}

// An area from 0 to 1920 across with its bottom at 1040 gives left 200, right 1720, top 900 and
// bottom 1040.
void dwDefaultRect(const RECT* area, RECT* out)
{
    out->left = area->left + 200;
    out->right = area->right - 200;
    out->bottom = area->bottom;
    out->top = area->bottom - 140;
}

HWND dwCreate(HWND owner, const char* title, const RECT* rect, int16_t closeCmd, HFONT font,
              bool visible, bool wrap)
{
    RECT place;
    if (rect) {
        place = *rect;
    } else {
        RECT area;
        wndGetWorkArea(&area);
        dwDefaultRect(&area, &place);
    }
    HINSTANCE inst = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE))
                           : GetModuleHandleA(nullptr);
    dwRegister(inst);
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    if (visible) style |= WS_VISIBLE;
    HWND w = CreateWindowExA(0, kDwClass, title ? title : "", style, place.left, place.top,
                             place.right - place.left, place.bottom - place.top, owner, nullptr, inst,
                             nullptr);
    if (!w) return nullptr;
    DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                      ES_READONLY;
    // A multi-line edit without these styles wraps its lines, so wrapping is had by leaving them
    // out.
    if (!wrap) editStyle |= WS_HSCROLL | ES_AUTOHSCROLL;
    RECT client;
    GetClientRect(w, &client);
    HWND edit = CreateWindowExA(0, "EDIT", "", editStyle, 0, 0, client.right, client.bottom, w,
                                reinterpret_cast<HMENU>(kDwEditId), inst, nullptr);
    if (!edit) {
        DestroyWindow(w);
        return nullptr;
    }
    // Set only now: the extra bytes start as 0, so the DestroyWindow above removes a half-made
    // window without sending the owner a command.
    SetWindowWord(w, kDwCloseCmdAt, static_cast<WORD>(closeCmd));
    if (font) SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    return w;
}

HWND dwCreateNoWrap(HWND owner, const char* title, const RECT* rect, int16_t closeCmd, HFONT font,
                    bool visible)
{
    return dwCreate(owner, title, rect, closeCmd, font, visible, false);
}

HWND dwCreateShown(HWND owner, const char* title, const RECT* rect, int16_t closeCmd, HFONT font)
{
    return dwCreateNoWrap(owner, title, rect, closeCmd, font, true);
}

void dwSetTextOf(HWND w, const char* text)
{
    HWND edit = editOf(w);
    if (!edit) return;
    SetWindowTextA(edit, text ? text : "");
    UpdateWindow(edit);
}

bool dwAppendText(HWND w, const char* text)
{
    HWND edit = editOf(w);
    if (!edit) return false;
    int n = GetWindowTextLengthA(edit);
    // An empty selection at the end makes the replacement an insertion there.
    SendMessageA(edit, EM_SETSEL, n, n);
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text ? text : ""));
    return true;
}

GmHandle dwGetText(HWND w)
{
    HWND edit = editOf(w);
    if (!edit) return nullptr;
    int n = GetWindowTextLengthA(edit);
    if (n <= 0) return nullptr;
    std::string text(static_cast<size_t>(n) + 1, '\0');
    int got = GetWindowTextA(edit, &text[0], n + 1);
    if (got <= 0) return nullptr;
    text.resize(static_cast<size_t>(got));
    // A new block, which the caller frees as dwSaveAs does.
    return gmFromStr(text.c_str());
}

int dwWriteFile(const char* path, const char* text, uint32_t n)
{
    if (!path || !*path) return kFlErrCannotSave;
    std::string temp = std::string(path) + ".~sv";
    HANDLE h = flCreate(temp.c_str(), false);
    if (h == INVALID_HANDLE_VALUE) {
        flReportError(nullptr, path, kFlErrCannotSave);
        return kFlErrCannotSave;
    }
    // The file at path stays as it was until the whole text has been written to the second file,
    // so a failed write does not cost the earlier contents.
    uint32_t wrote = flWrite(h, text, n);
    // Closed before the delete or rename, which an open handle can block.
    flClose(h);
    if (wrote != n) {
        DeleteFileA(temp.c_str());
        flReportError(nullptr, path, kFlErrWrite);
        return kFlErrWrite;
    }
    if (!flReplaceWith(temp.c_str(), path)) {
        DeleteFileA(temp.c_str());
        flReportError(nullptr, path, kFlErrCannotSave);
        return kFlErrCannotSave;
    }
    return 0;
}

// Answers 1 also for an empty edit, a cancelled dialog or a failed write.
int dwSaveAs(HWND w)
{
    GmHandle text = dwGetText(w);
    if (!text) return 1;
    char path[kFlPathMax] = "";
    if (flSaveDialog(w, "Save As", path, "txt", "Text file (*.txt)\0*.txt\0") &&
        flConfirmOverwrite(w, path)) {
        GmLock<char> p(text);
        // The block may be larger than its text, so the count stops at the NUL.
        dwWriteFile(path, p.get(), static_cast<uint32_t>(strnlen(p.get(), gmSize(text))));
    }
    gmFree(text);
    return 1;
}

LRESULT CALLBACK dwWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_SIZE: fitEdit(w, true); return 0;
    case WM_COMMAND:
        if (LOWORD(wp) == kDwSaveCmd) return dwSaveAs(w), 0;
        if (LOWORD(wp) == kDwClearCmd) return SetWindowTextA(editOf(w), ""), 0;
        break;
    case WM_DESTROY: onDestroy(w); return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

HWND dwOpen(HWND owner, HFONT font)
{
    // An open window is reused as it is; owner and font are then ignored.
    if (g_data && IsWindow(g_data)) return g_data;
    g_data = dwCreateShown(owner, "Data", nullptr, 0, font);
    return g_data;
}

void dwClose()
{
    if (g_data && IsWindow(g_data)) DestroyWindow(g_data);
    g_data = nullptr;
}

void dwSetText(const char* text)
{
    if (g_data && IsWindow(g_data)) dwSetTextOf(g_data, text);
}

void dwTrace(const char* text)
{
    if (g_data && IsWindow(g_data)) dwAppendText(g_data, text);
}

HWND dwGetDataWindow() { return g_data && IsWindow(g_data) ? g_data : nullptr; }
