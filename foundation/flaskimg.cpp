// Picture files for a page background.
#include "foundation/flaskimg.h"
#include "foundation/fldlg.h"

// Turns a bar-separated picture filter into the common dialog's form and leaves the name block to
// flOpenDialogBlock.
bool flAskImageFile(HWND owner, const char* caption, GmHandle* name, int* flags)
{
    if (flags) *flags = 0;
    if (!name) return false;
    char filter[] =
        "Pictures (*.bmp;*.dib;*.jpg;*.jpeg;*.gif;*.png;*.pcx;*.tif;*.wmf;*.emf)|"
        "*.bmp;*.dib;*.jpg;*.jpeg;*.gif;*.png;*.pcx;*.tif;*.wmf;*.emf|All Files (*.*)|*.*||";
    // Needs a writable array; the closing bars become the list's ending zeros.
    flFilterFromBars(filter);
    return flOpenDialogBlock(owner, caption, name, "bmp", filter);
}
