// Opening the clipboard when another program holds it for a moment.
#include "foundation/wnd.h"

bool wndOpenClipboard(HWND owner)
{
    for (int tries = 0; tries < 10; ++tries) {
        if (OpenClipboard(owner)) return true;
        Sleep(20);
    }
    return false;
}
