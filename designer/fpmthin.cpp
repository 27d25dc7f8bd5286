// Thin version: the field-properties mode stays off until it lands.
#include "designer/fpmthin.h"

int fpmToggle(HWND view)
{
    (void)view;
    return 0;
}

int fpmRecompute(HWND view)
{
    (void)view;
    return 0;
}

bool fpmIsOn(HWND view)
{
    (void)view;
    return false;
}
