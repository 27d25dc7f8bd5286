// The full-size picture viewer: a picture file shown one picture pixel to
// one screen pixel in a modeless popup owned by its opener, with scroll
// bars where the picture is larger than the work area. A double-click,
// Space or Esc closes it.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Window class "qzimgfctrl"; window long 0 holds the state block.
extern const char kIvwClass[];

#pragma pack(push, 1)
struct ImgViewState {
    GmHandle name;         // the file's path, owned by the window
    int32_t width;         // picture size in pixels
    int32_t height;
    int32_t created;       // 1 from creation on
    uint16_t flags;        // kIvwCloseOnKey
    int32_t hPos;          // scroll positions in pixels
    int32_t vPos;
};
#pragma pack(pop)
static_assert(sizeof(GmHandle) != 4 || sizeof(ImgViewState) == 26, "viewer state is 26 bytes");
static_assert(offsetof(ImgViewState, flags) == 4 + sizeof(GmHandle) + 8, "flags after the word");

enum { kIvwCloseOnKey = 0x0001 };

// Opens a viewer on the path held in the block (NUL-terminated), which then
// belongs to the window; null (the block still the caller's) when there is
// no block, no such file, or the picture's size cannot be read.
HWND ivwOpen(HWND owner, GmHandle name);
bool ivwRegisterClass(HINSTANCE inst);
LRESULT CALLBACK ivwWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
