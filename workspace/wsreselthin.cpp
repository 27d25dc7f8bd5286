// Thin version: wsReselectPage switches back only when the current page changed,
// until the full page-view core lands.
#include "workspace/wsreselthin.h"
#include "workspace/wspage.h"

int wsReselectPage(HWND view, int16_t n)
{
    if (n < 0 || wsGetCurPageIndex(view) == n) return 1;
    return wsSwitchPage(view, n);
}
