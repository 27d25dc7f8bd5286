// Thin version: the object search dialog answers Cancel.
#include "editing/objsearchthin.h"

int objSearchDlg(HWND, int16_t*, char name[32])
{
    if (name) name[0] = 0;
    return 0;
}
