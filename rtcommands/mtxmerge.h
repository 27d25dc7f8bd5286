// Text merge: the target window that shows the form being merged, the merge
// of a data file's records into it, and saving the merged form.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// What the merge reaches of the runtime's windows; the runtime installs its
// bodies (null fields keep the plain ones: new windows through the command
// host's openForm, reloading by command 143, the mode word alone).
struct MtxHost {
    // Opens the form file in the page window; the window, none on failure.
    HWND (*openInto)(HWND page, const char* path);
    // Opens the form file in a new document window; its page window.
    HWND (*openNew)(HWND frame, const char* path);
    // Closes the page window's form and opens its file again; the window,
    // none when it could not (its document is then closed).
    HWND (*reload)(HWND page);
    // View-only procedure, mode word 1003 and the frame's tool mode 1003.
    void (*makeViewOnly)(HWND frame, HWND page);
    // Closes the page window's document.
    void (*closeDoc)(HWND page);
    // The frame's busy state (its tool window disabled) while a dialog runs.
    void (*setBusy)(HWND frame, bool busy);
    // The directory picker; true with the folder in path (MAX_PATH + 1 bytes).
    bool (*pickFolder)(HWND owner, char* path);
};
void mtxSetHost(const MtxHost* host);
const MtxHost& mtxHost();

// Batch options the batch processor sets: error boxes (errmsg_optn) and
// whether a failed merge blocks the output words (exec_optn 0).
void mtxSetErrorBoxes(bool on);
void mtxSetBlockAfterFailure(bool on);

// The target: the page window given with the form opened into it, or a new
// one; made view-only. The path block is consumed. None on failure.
HWND mtxOpenTargetWnd(HWND frame, HWND page, GmHandle path);
// Opens the target when needed and merges; *code 0 or -5, -6, -7, -4, -8.
HWND mtxOpenTarget(HWND frame, HWND page, HWND owner, GmHandle conf, bool hide, bool report, int16_t* code);
// Merges the configuration's data file into the window: 1, or 0 with *code.
int mtxMerge(HWND frame, HWND page, GmHandle conf, int16_t* code);
// Whether output words may act on the target.
bool mtxIsReady(HWND page);
// Saves the target's form (confirm: ask before overwriting); 1 when saved.
int mtxSaveForm(HWND page, const char* path, bool confirm);
int mtxSaveFormAs(HWND page);
