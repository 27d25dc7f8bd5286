// The text import's set-up dialog "itx_setup": edits and saves *.icf
// configurations.
#pragma once
#include <windows.h>

enum {
    kItxSetDelimiter = 299, kItxSetPath = 300, kItxSetStartTest = 1010, kItxSetStartText = 1011,
    kItxSetStartOption = 1012, kItxSetEndTest = 1020, kItxSetEndText = 1021, kItxSetEndOption = 1022,
    kItxSetNew = 1100, kItxSetOpen = 1101, kItxSetSave = 1102, kItxSetSaveAs = 1103, kItxSetMapperBrowse = 1120,
    kItxSetMapper = 1121, kItxSetSampleBrowse = 1130, kItxSetSample = 1131, kItxSetSamplePath = 1132,
    kItxSetEditMapper = 1140, kItxSetHelp = 1900,
};

// Runs the modal dialog; false when it could not be shown.
bool itxShowSetupDlg(HWND owner);
