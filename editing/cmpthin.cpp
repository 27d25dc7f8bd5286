// Thin version: composites repeat alike in x and y; the composite dialog answers Cancel.
#include "editing/cmpthin.h"

bool cmpIsIsotropic(GmHandle) { return true; }

GmHandle cmpEditCmd(HWND, GmHandle, int, int* result)
{
    if (result) *result = 0;
    return nullptr;
}

void cmpAfterDialog(HWND, GmHandle, int) {}

int cmpCloneDialog(HWND, CmpData*) { return 0; }

int32_t cmpTotalCopies(const CmpData& setup)
{
    const int32_t across = setup.count;
    return setup.kind == 2 ? across * setup.rows : across;
}
