// The developer's command window "cwin" under the tool bar: a line typed
// there and ended with Return becomes command 9431 to the frame.
#include "runtime/rmwframe.h"
#include <cstring>
#include "foundation/gm.h"

namespace {
const int kEditId = 100;
const int kLineMax = 1024;
const int kNewHeight = 40;
HWND g_cmdWin = nullptr;
// Command sent to the parent for an entered line; 0 sends none.
int g_command = 0;
// Index of the line last entered, -1 for none. The text is not kept: rmwCmdWinGetLine reads it
// from the edit again.
int g_line = -1;
WNDPROC g_editProc = nullptr;

LRESULT CALLBACK editProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp)
{
    // Sent before the edit handles the character, so the caret still stands in the typed line when
    // cmdWinProc asks for its index.
    if (msg == WM_CHAR && wp == VK_RETURN) SendMessageA(GetParent(edit), WM_COMMAND, 200, 0);
    // Without this flag IsDialogMessageA would take Return as a dialog key and the edit would get
    // no WM_CHAR for it.
    if (msg == WM_GETDLGCODE) return CallWindowProcA(g_editProc, edit, msg, wp, lp) | DLGC_WANTALLKEYS;
    return CallWindowProcA(g_editProc, edit, msg, wp, lp);
}

// The text of one line of the edit (at most kLineMax characters); "" when none.
int lineText(HWND edit, int line, char* out)
{
    out[0] = 0;
    if (!edit || line < 0 || line >= SendMessageA(edit, EM_GETLINECOUNT, 0, 0)) return 0;
    *reinterpret_cast<WORD*>(out) = kLineMax;
    int n = static_cast<int>(SendMessageA(edit, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(out)));
    if (n < 0) n = 0;
    if (n > kLineMax) n = kLineMax;
    // EM_GETLINE adds no terminator. With n at most 1024 this write stays inside the callers'
    // buffers of kLineMax + 2.
    out[n] = 0;
    while (n > 0 && (out[n - 1] == '\r' || out[n - 1] == '\n')) out[--n] = 0;
    return n;
}

INT_PTR CALLBACK cmdWinProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        HWND edit = GetDlgItem(dlg, kEditId);
        if (edit)
            g_editProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc)));
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == 200) {
            HWND edit = GetDlgItem(dlg, kEditId);
            // -1 asks for the line that holds the caret, or the start of a selection.
            int line = static_cast<int>(SendMessageA(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0));
            char text[kLineMax + 2];
            if (lineText(edit, line, text) > 0) {
                // Set before the command goes out: SendMessageA returns only after the frame has
                // handled it, and rmwCmdWinGetLine needs the index during that time.
                g_line = line;
                if (g_command) SendMessageA(GetParent(dlg), WM_COMMAND, static_cast<WPARAM>(g_command), 0);
            } else {
                // An empty line sends no command and also drops the line entered before.
                g_line = -1;
            }
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            DestroyWindow(dlg);
            return TRUE;
        }
        break;
    case WM_SIZE: {
        RECT r;
        GetClientRect(dlg, &r);
        MoveWindow(GetDlgItem(dlg, kEditId), 0, 0, r.right, r.bottom, TRUE);
        return TRUE;
    }
    // Runs however the window is destroyed, so no stale handle or line index outlasts it.
    case WM_DESTROY:
        g_cmdWin = nullptr;
        g_command = 0;
        g_line = -1;
        return FALSE;
    default: break;
    }
    return FALSE;
}
}  // namespace

HWND rmwCmdWin() { return g_cmdWin; }

int rmwCmdWinHeight()
{
    RECT r;
    return g_cmdWin && GetWindowRect(g_cmdWin, &r) ? r.bottom - r.top : 0;
}

void rmwCmdWinPlace(const RECT* r)
{
    if (g_cmdWin && r) MoveWindow(g_cmdWin, r->left, r->top, r->right - r->left, r->bottom - r->top, TRUE);
}

// True means the dialog has consumed the message, which must then not be translated or dispatched
// again.
bool rmwCmdWinPreTranslate(MSG* msg) { return g_cmdWin && msg && IsDialogMessageA(g_cmdWin, msg); }

void rmwToggleCmdWin(HWND frame)
{
    if (g_cmdWin) {
        DestroyWindow(g_cmdWin);
        g_cmdWin = nullptr;
        rmwSetToolFlag(frame, kRmwFlagCmdWin, false);
    } else {
        RECT r;
        rmwGetAreaRect(frame, kRmwAreaCmdWin, &r);
        HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(frame, GWLP_HINSTANCE));
        g_cmdWin = CreateDialogParamA(inst, "cwin", frame, cmdWinProc, 0);
        if (g_cmdWin) {
            // Set only once the window exists; after a failed creation the command stays 0 and the
            // tool flag unset.
            g_command = 9431;
            g_line = -1;
            // The area gives position and width; the height starts at kNewHeight, and
            // rmwCmdWinHeight reports it from then on.
            MoveWindow(g_cmdWin, r.left, r.top, r.right - r.left, kNewHeight, FALSE);
            ShowWindow(g_cmdWin, SW_SHOW);
            rmwSetToolFlag(frame, kRmwFlagCmdWin, true);
        }
    }
    rmwLayout(frame);
}

GmHandle rmwCmdWinGetLine(HWND)
{
    if (!g_cmdWin || g_line < 0) return nullptr;
    char text[kLineMax + 2];
    if (lineText(GetDlgItem(g_cmdWin, kEditId), g_line, text) <= 0) return nullptr;
    return gmFromStr(text);
}
