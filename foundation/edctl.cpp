// Edit-control helpers and the drop edit.
#include "foundation/edctl.h"
#include <shellapi.h>
#include <cstring>
#include "foundation/dw.h"
#include "foundation/fltext.h"

// Reads and appends text in edit controls and builds a multi-line edit that accepts dropped files.
// File text is added line by line at the end, after a line break if one is needed, and each
// dropped file takes the same path. The drop edit works by replacing the control's window
// procedure: the earlier one is kept as a window property, gets the messages not handled here and
// is put back when the window goes.
int edGetLine(HWND edit, char* buf, int max)
{
    if (!buf || max <= 0) return 0;
    buf[0] = 0;
    if (!edit || max < 2) return 0;
    // EM_GETLINE takes the room in the buffer's first word and writes no NUL.
    WORD room = static_cast<WORD>(max - 1 > 0xFFFF ? 0xFFFF : max - 1);
    memcpy(buf, &room, sizeof room);
    int n = static_cast<int>(SendMessageA(edit, EM_GETLINE, 0, reinterpret_cast<LPARAM>(buf)));
    if (n < 0 || n > room) n = 0;
    // An empty line copies nothing, so this also clears the room count from the buffer.
    buf[n] = 0;
    return n;
}

void edAppendText(HWND edit, const char* text)
{
    if (!edit || !text) return;
    int end = GetWindowTextLengthA(edit);
    SendMessageA(edit, EM_SETSEL, end, end);
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
}

void edEnsureNewLine(HWND edit)
{
    if (!edit) return;
    int lines = static_cast<int>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
    // EM_LINELENGTH takes a character position, not a line number, so the start of the last line
    // is fetched first.
    int start = static_cast<int>(SendMessageA(edit, EM_LINEINDEX, lines > 0 ? lines - 1 : 0, 0));
    if (start >= 0 && SendMessageA(edit, EM_LINELENGTH, start, 0) > 0) edAppendText(edit, "\r\n");
}

int edAppendFile(HWND edit, const char* path)
{
    if (!edit || !path) return 0;
    FlTextLines lines(path);
    // Tested before the edit is touched, so an unreadable file leaves no stray line break.
    if (!lines.ok()) return 0;
    edEnsureNewLine(edit);
    char piece[512];
    while (lines.next(piece, sizeof piece)) {
        size_t n = strlen(piece);
        while (n > 0 && (piece[n - 1] == '\r' || piece[n - 1] == '\n')) piece[--n] = 0;
        // The edit would end the text at a NUL byte inside a line anyway.
        edAppendText(edit, piece);
        edAppendText(edit, "\r\n");
    }
    return 1;
}

namespace {
const char kOldProc[] = "edDropOldProc";

WNDPROC oldProc(HWND w) { return reinterpret_cast<WNDPROC>(GetPropA(w, kOldProc)); }

HWND cancelTarget(HWND edit)
{
    HWND w = edit;
    for (int i = 0; i < 3 && w; ++i) w = GetParent(w);
    return w;
}

void sendCancel(HWND edit)
{
    if (HWND target = cancelTarget(edit)) SendMessageA(target, WM_COMMAND, IDCANCEL, 0);
}

void onDropFiles(HWND edit, HDROP drop)
{
    UINT n = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < n; ++i) {
        UINT len = DragQueryFileA(drop, i, nullptr, 0);
        // len leaves out the NUL: 519 characters fill path exactly, 520 would be cut.
        if (len >= kEdDropPathMax) continue;
        char path[kEdDropPathMax];
        if (DragQueryFileA(drop, i, path, sizeof path)) edAppendFile(edit, path);
    }
    // Frees the memory of the drop, so the handle must not be used after this.
    DragFinish(drop);
    UpdateWindow(edit);
}

LRESULT CALLBACK dropEditProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    WNDPROC base = oldProc(w);
    if (!base) return DefWindowProcA(w, msg, wp, lp);
    switch (msg) {
    case WM_CHAR:
        if (wp == '\t') {
            // The tab replaces the selection once; passing the key on would
            // insert a second one.
            SendMessageA(w, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("\t"));
            if (dwGetDataWindow()) dwTrace("Got Tab");
            return 0;
        }
        if (wp == VK_ESCAPE) {
            sendCancel(w);
            return 0;
        }
        break;
    // Adds to the control's own answer, so that a dialog passes Tab on as a character instead of
    // moving the focus.
    case WM_GETDLGCODE: return CallWindowProcA(base, w, msg, wp, lp) | DLGC_WANTTAB | DLGC_WANTALLKEYS;
    case WM_COMMAND:
        if (LOWORD(wp) == IDCANCEL) sendCancel(w);
        return 0;
    case WM_DROPFILES: onDropFiles(w, reinterpret_cast<HDROP>(wp)); return 0;
    case WM_NCDESTROY:
        // This is the last message the window gets; base was read before the property is removed,
        // so the call below still has it.
        SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
        RemovePropA(w, kOldProc);
        return CallWindowProcA(base, w, msg, wp, lp);
    default: break;
    }
    return CallWindowProcA(base, w, msg, wp, lp);
}
}  // namespace

HWND edCreateDropEdit(HWND owner, HWND container, int id)
{
    if (!owner) return nullptr;
    RECT r = {0, 0, 0, 0};
    HWND box = container ? container : owner;
    GetClientRect(box, &r);
    // A RECT is mapped as its two corner points; the edit becomes a child of owner, so its place
    // must be in owner's client coordinates.
    if (box != owner) MapWindowPoints(box, owner, reinterpret_cast<POINT*>(&r), 2);
    DWORD style = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN |
                  ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_TABSTOP;
    HWND edit = CreateWindowExA(WS_EX_ACCEPTFILES | WS_EX_CLIENTEDGE, "EDIT", "", style, r.left, r.top,
                                r.right - r.left, r.bottom - r.top, owner,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)), nullptr);
    if (!edit) return nullptr;
    SendMessageA(edit, EM_SETTABSTOPS, 0, 0);
    WNDPROC base = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_WNDPROC));
    // Stored before the procedure is swapped: without it dropEditProc would send messages to
    // DefWindowProcA and the control would not act as an edit.
    SetPropA(edit, kOldProc, reinterpret_cast<HANDLE>(base));
    SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(dropEditProc));
    return edit;
}
