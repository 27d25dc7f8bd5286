// Making a page current again after a run that turned pages (printing).
#include "workspace/wsreselect.h"
#include "workspace/wspage.h"

int wsReselectPage(HWND view, int16_t n)
{
    if (n < 0 || wsGetCurPageIndex(view) == n) return 1;
    return wsSwitchPage(view, n);
}
