// Opening the clipboard when another program holds it for a moment.
#include "foundation/wnd.h"
#include "foundation/gm.h"

// Tries for the clipboard ten times, 20 ms apart, and copies one format's data; the copy needs the
// clipboard already open.
bool wndOpenClipboard(HWND owner)
{
    for (int tries = 0; tries < 10; ++tries) {
        if (OpenClipboard(owner)) return true;
        Sleep(20);
    }
    return false;
}

GmHandle wndClipboardCopy(UINT format)
{
    if (!format) return nullptr;
    HANDLE data = GetClipboardData(format);
    const void* p = data ? GlobalLock(data) : nullptr;
    if (!p) return nullptr;
    const SIZE_T held = GlobalSize(data);
    GmHandle copy = held > 0 && held < 0x7FFFFFFF ? gmFromBytes(p, static_cast<int32_t>(held)) : nullptr;
    // The clipboard keeps ownership of this handle, so it is unlocked but not freed.
    GlobalUnlock(data);
    return copy;
}
