// Thin version: the page preview mode's procedure (mode 7), until the page
// preview lands; it passes everything to the base procedure and leaves the
// mode on 1025.
#pragma once
#include <windows.h>
#include <cstdint>

enum { kWsModePreview = 7 };

LRESULT CALLBACK previewModeProc(HWND view, UINT msg, WPARAM wp, LPARAM lp);
// Ends the current mode (code 1) and enters the preview; the answer of wsEnterMode.
int16_t wsEnterWholePage(HWND view);
