// Wizard sheets built from a table of pages.
#pragma once
#include <windows.h>

// One page of a wizard: its template, the title its caption shows and its
// PSP_ flags (the title shows only with PSP_USETITLE).
struct DlgWizardPage {
    const char* templateName;
    const char* title;
    DWORD flags;
};
// Runs a wizard sheet (PSH_WIZARD, pages given whole, no Apply; sheetFlags
// added) over the pages of this program's resources, each page's lParam
// its index; answers what PropertySheet answers.
INT_PTR dlgRunWizard(HWND owner, const char* caption, const DlgWizardPage* pages, int count, DLGPROC proc,
                     DWORD sheetFlags);
