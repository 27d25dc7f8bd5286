// Wizard sheets built from a table of pages.
#include "foundation/dlgwizard.h"
#include <commctrl.h>
#include <prsht.h>
#include <cstring>
#include <vector>

// Copies the page table into an array of PROPSHEETPAGEA records and hands it to PropertySheetA
// under one header. A missing table or a count below 1 answers -1, the value PropertySheetA itself
// gives for failure.
INT_PTR dlgRunWizard(HWND owner, const char* caption, const DlgWizardPage* pages, int count, DLGPROC proc,
                     DWORD sheetFlags)
{
    if (!pages || count <= 0) return -1;
    std::vector<PROPSHEETPAGEA> sheetPages(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        PROPSHEETPAGEA& p = sheetPages[static_cast<size_t>(i)];
        memset(&p, 0, sizeof p);
        p.dwSize = sizeof p;
        p.dwFlags = pages[i].flags;
        p.hInstance = GetModuleHandleA(nullptr);
        p.pszTemplate = pages[i].templateName;
        p.pfnDlgProc = proc;
        p.pszTitle = pages[i].title;
        // One dialog procedure serves every page, so this index is how it can tell at
        // WM_INITDIALOG which page it is setting up.
        p.lParam = i;
    }
    PROPSHEETHEADERA sheet;
    memset(&sheet, 0, sizeof sheet);
    sheet.dwSize = sizeof sheet;
    sheet.dwFlags = PSH_WIZARD | PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | sheetFlags;
    sheet.hwndParent = owner;
    sheet.hInstance = GetModuleHandleA(nullptr);
    sheet.pszCaption = caption;
    sheet.nPages = static_cast<UINT>(count);
    sheet.nStartPage = 0;
    sheet.ppsp = sheetPages.data();
    return PropertySheetA(&sheet);
}
