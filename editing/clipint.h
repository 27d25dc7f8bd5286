// What the object clipboard's files share.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "foundation/wnd.h"

extern const char kClipPressOk[];   // "Press OK button to continue"

// The clipboard's owner for the page view: the view, else the main window.
HWND clipOwner(HWND ws);

// Opens the clipboard for the guard's life; closed again at its end.
class ClipOpen {
public:
    explicit ClipOpen(HWND owner) : open_(wndOpenClipboard(owner)) {}
    ~ClipOpen()
    {
        if (open_) CloseClipboard();
    }
    ClipOpen(const ClipOpen&) = delete;
    ClipOpen& operator=(const ClipOpen&) = delete;
    explicit operator bool() const { return open_; }
private:
    bool open_;
};

// A new global block holding the bytes (what the clipboard takes); none
// when the system has no memory for it.
HGLOBAL clipGlobalFromBytes(const void* p, uint32_t n);
// The same from a block's first n bytes (all of them for n 0).
HGLOBAL clipGlobalFromBlock(GmHandle block, uint32_t n = 0);
// Puts a global block under the format on the open clipboard, which then
// owns it; frees it when the clipboard refuses. False for none.
bool clipPutGlobal(UINT format, HGLOBAL data);
