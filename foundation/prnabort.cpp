// The abort window and abort procedure of print jobs.
#include "foundation/prnabort.h"
#include <cstdio>
#include <string>
#include "foundation/msg.h"
#include "foundation/prnbackend.h"

namespace {
// Set by Cancel, by an error code given to prnAbortProc or by prnSetAborted; cleared when an abort
// window opens or is destroyed.
bool g_aborted = false;
bool g_printing = false;
HWND g_abortWnd = nullptr;

enum { kIdStatus = 200, kIdJob = 201 };

HINSTANCE abortInstanceOf(HWND owner)
{
    HINSTANCE inst = owner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)) : nullptr;
    return inst ? inst : GetModuleHandleA(nullptr);
}

INT_PTR CALLBACK abortDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (HWND cancel = GetDlgItem(dlg, IDCANCEL)) ShowWindow(cancel, SW_SHOW);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDCANCEL) {
            // Only sets the flag and leaves the window open. prnAbortProc sees the flag once this
            // message has been dispatched and answers FALSE, which tells GDI to stop the job.
            g_aborted = true;
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        // Closing the window forgets the abort, so a print loop must ask prnIsAborted before it
        // closes the window.
        g_aborted = false;
        // The comparison keeps a newer abort window registered when an older one is destroyed
        // after it.
        if (g_abortWnd == dlg) g_abortWnd = nullptr;
        return FALSE;
    }
    return FALSE;
}

std::string captionOf(const char* docName, int kind, const char* untitled)
{
    std::string c = kind == 1 ? "Faxing " : "Processing ";
    c += (docName && docName[0]) ? docName : untitled;
    return c;
}
}  // namespace

bool prnIsAborted() { return g_aborted; }
void prnSetAborted(bool on) { g_aborted = on; }
bool prnIsPrinting() { return g_printing; }
bool prnIsBusy() { return g_printing; }
void prnSetPrinting(bool on) { g_printing = on; }

BOOL CALLBACK prnAbortProc(HDC, int code)
{
    // GDI passes 0 while all is well and an error code otherwise. An error is stored as an abort,
    // so later calls refuse as well.
    if (code != 0 || g_aborted) {
        g_aborted = true;
        return FALSE;
    }
    MSG m;
    // Takes the messages of the whole thread, so its other windows keep responding while printing.
    // The flag is tested first, so once Cancel is seen no further message is removed.
    while (!g_aborted && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        // Makes Tab, Enter and Esc work in the modeless window; what it has handled must not be
        // dispatched again.
        if (g_abortWnd && IsDialogMessageA(g_abortWnd, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return !g_aborted;
}

void prnSetAbortProc(HDC dc)
{
    if (dc && prnBackend().setAbortProc) prnBackend().setAbortProc(dc, prnAbortProc);
}

HWND prnAbortDialogEx(HWND owner, HDC dc, bool open, bool severalJobs)
{
    if (!open) {
        if (g_abortWnd && IsWindow(g_abortWnd)) DestroyWindow(g_abortWnd);
        g_abortWnd = nullptr;
        return nullptr;
    }
    prnSetAbortProc(dc);
    HWND w = CreateDialogParamA(abortInstanceOf(owner), severalJobs ? "Abort_M" : "Abort", owner, abortDlgProc, 0);
    if (!w) {
        msgErrorId(owner, 652);
        return nullptr;
    }
    g_abortWnd = w;
    // A flag left from an earlier job would make prnAbortProc refuse this one at its first call.
    g_aborted = false;
    return w;
}

HWND prnAbortDialog(HWND owner, HDC dc, bool open) { return prnAbortDialogEx(owner, dc, open, false); }

void prnSetJobCaption(HWND abortWnd, const char* docName, int kind)
{
    if (abortWnd) SetWindowTextA(abortWnd, captionOf(docName, kind, "Untitled").c_str());
}

void prnSetBatchCaption(HWND abortWnd, const char* docName, int kind, int index, int count)
{
    if (!abortWnd) return;
    SetWindowTextA(abortWnd, captionOf(docName, kind, "Untitled:  ").c_str());
    char text[64];
    // The index counts from 0: index 0 with count 3 shows "Job 1 of 3".
    snprintf(text, sizeof text, "Job %d of %d", index + 1, count);
    SetDlgItemTextA(abortWnd, kIdJob, text);
}

void prnSetJobStatus(HWND abortWnd, const char* text)
{
    if (abortWnd) SetDlgItemTextA(abortWnd, kIdStatus, text ? text : "");
}

void prnShowSpooling(HWND abortWnd, int pageIndex)
{
    char text[64];
    // Pages also count from 0, so pageIndex 0 shows "Spooling page 1...".
    snprintf(text, sizeof text, "Spooling page %d...", pageIndex + 1);
    prnSetJobStatus(abortWnd, text);
}
