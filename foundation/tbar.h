// The runtime's common-control tool bar and its tips.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct TbarTip {
    int32_t command;
    char tip[24];
};
#pragma pack(pop)
static_assert(sizeof(TbarTip) == 28, "tip row is 28 bytes");
static_assert(offsetof(TbarTip, tip) == 4, "tip");

// Flat tool bar with tips, 4 images of 18 x 18 from the bitmap resource;
// shown. None when it cannot be made.
HWND tbarCreate(HWND parent, int id, const TBBUTTON* buttons, int count, const char* bitmapName);
// Answers a TTN_NEEDTEXT notification from the table: 1 when a row has the
// tip's id; any other notification answers 0 and is left alone.
int tbarTipText(NMHDR* notification, const TbarTip* tips, int rows);
void tbarEnableBtn(HWND bar, int command, bool enable);
// The commands end with -1.
void tbarEnableBtns(HWND bar, bool enable, ...);
void tbarEnableAll(HWND bar, bool enable);
void tbarShowBtns(HWND bar, bool show, ...);
