// The "Hyper Command" and "Hyper Helper" dialogs: command words by category
// with their help lines, a file name and the page names of a form, put into
// a command text or onto the clipboard.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum {
    kHypCategory = 301, kHypWords = 302, kHypHelp = 303, kHypFile = 304, kHypBrowse = 305, kHypPages = 306,
    kHypText = 307, kHypPutWord = 310, kHypPutFile = 311, kHypPutPage = 312, kHypHelpButton = 900,
    kHypCommandMax = 235,
};

// Runs "hyperlink_s" on the command text (a block or none); true on OK with
// *text replaced (none when emptied).
bool hypCommandDlg(HWND view, GmHandle* text);
// Runs "hyperhelper" with the caption; help at the keyword (none: "Runtime
// Command Helper"). True on OK with *text replaced.
bool hypHelperDlg(HWND window, const char* title, const char* helpKey, GmHandle* text);
// The helper on the text of an edit control of a dialog, written back on OK.
bool hypHelperForItem(HWND dlg, const char* title, const char* helpKey, int item);
