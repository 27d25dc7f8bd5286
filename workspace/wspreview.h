// The page preview (edit mode 7 of the page view): the current page fitted
// into the view, every tool disabled, only zoom, print and a few view
// commands pass; a double click, Esc or 1025 returns to editing with the
// view exactly as it was.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/map.h"

enum { kWsModePreview = 7 };

// The saved view kept in the page view's state while the preview runs.
#pragma pack(push, 1)
struct PreviewSave {
    int32_t length;               // 92
    MappingState view;            // the view record
    int32_t viewOriginX, viewOriginY;
    unsigned char reserved80[4];
    int16_t zoomCode;
    uint16_t viewFlags;
};
#pragma pack(pop)
enum { kPreviewSaveSize = 92 };
static_assert(sizeof(PreviewSave) == kPreviewSaveSize, "saved view is 92 bytes");
static_assert(offsetof(PreviewSave, view) == 4, "view record");
static_assert(offsetof(PreviewSave, zoomCode) == 88, "zoom code");
static_assert(offsetof(PreviewSave, viewFlags) == 90, "view flags");

LRESULT CALLBACK previewModeProc(HWND view, UINT msg, WPARAM wp, LPARAM lp);
// 1026: saves the view, fits the current page into the window, disables the tools.
void previewEnter(HWND view);
// 1025 and a double click: restores the saved view and zoom, enables the tools.
void previewLeave(HWND view);
// True for the zoom commands: 176, 179 to 189, 2250 and 2251.
bool previewAllowsCmd(int command);
// True for every command the preview passes to the page view's dispatcher.
bool previewPassesCmd(int command);
// Ends the current mode (code 1) and enters the preview; the answer of wsEnterMode.
int16_t wsEnterWholePage(HWND view);
