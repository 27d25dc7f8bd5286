// The text-merge dialogs of the runtime frame: set-up ("mtx_setup") and run
// ("mtx_execute"), both modeless and sharing one configuration and one
// target window, and the choice of a text-merge batch file.
#pragma once
#include <windows.h>

enum {
    kMtxIdFont = 100, kMtxIdFineSize = 99, kMtxIdLeft = 110, kMtxIdTop = 111, kMtxIdWidth = 120,
    kMtxIdBreakOption = 191, kMtxIdBreakText = 200, kMtxIdPath = 210, kMtxIdPathBrowse = 211,
    kMtxIdConfPath = 300, kMtxIdForm = 400, kMtxIdFormBrowse = 401, kMtxIdData = 410, kMtxIdDataBrowse = 411,
    kMtxIdApply = 420, kMtxIdNew = 1100, kMtxIdOpen = 1101, kMtxIdSave = 1102, kMtxIdSaveAs = 1103,
    kMtxIdClose = 1109, kMtxIdHelp = 1900, kMtxIdSaveForm = 2001, kMtxIdPrint = 2002, kMtxIdFax = 2003,
};

// Each refuses while a form is open ("Please close all the opened forms
// first, then reselect the command to setup text merge."); true when the
// dialog was created.
bool mtxShowSetupDlg(HWND frame);
bool mtxShowRunDlg(HWND frame);
// The open dialog, none while closed (the message loop's first look).
HWND mtxGetDlg();
// The dialogs' target window, none before one was opened.
HWND mtxDlgTarget();
// "Open..." after its file choice.
bool mtxDlgOpenConf(HWND dlg, const char* path);
// The batch-file choice: true when OK was pressed with a name in path
// (MAX_PATH bytes, its start value shown).
bool mtxAskBatchFile(HWND frame, char* path);
