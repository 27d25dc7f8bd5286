// The shadow dialogs: "sdosel" ("Define Shadow") edits a shadow setting,
// "sdosel_a" ("Specify Shadow") also the shadow's sharpness; and the page's
// Object Shadow command on the page's default shadow.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "model/shadow.h"

enum {
    kShdIdHOffset = 100, kShdIdHSpin = 101, kShdIdVOffset = 102, kShdIdVSpin = 103, kShdIdColor = 104,
    kShdIdPreview = 105, kShdIdDefault = 106, kShdIdSharpness = 200, kShdIdSharpScroll = 201,
    kShdIdOk = 999, kShdIdCancel = 998,
};

// 1 on OK with the setting changed (offsets in page units, 20 per point);
// 0 on Cancel with it unchanged.
int shdDialog(HWND view, ShadowSpec* setting);
// The same with the sharpness (1 to 10).
int shdDialogSharp(HWND view, int16_t* dx, int16_t* dy, COLORREF* colour, int* sharpness);
// The page's default object shadow through "Define Shadow"; 1 when OK
// stored a new setting in the page.
int pgShadowDlg(HWND ws, GmHandle page);

// The offset box's text as points; false for anything but a whole number
// (a page-unit offset must fit 16 bits: -1638 to 1638 points).
bool shdParseOffset(const char* text, int16_t* points);
