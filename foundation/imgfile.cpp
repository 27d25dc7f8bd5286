// Thin version: the picture link asks with the open-file dialog until the
// picture link dialog lands.
#include "foundation/img.h"
#include "foundation/fldlg.h"

int imgFileLinkDlg(HWND workspace, const char* caption, char* name, const char*, int)
{
    return flOpenDialog(workspace, caption, name, nullptr, nullptr) ? 1 : 0;
}
