// What object editing adds to the page view, installed by editing at start-up
// (edInstallWsHooks). With no table, or a null entry, the page view takes the
// path it takes without object editing: no utility menu opens and the image
// fill option question answers Cancel, and a discarded undo step only
// frees its own blocks.
#pragma once
#include <windows.h>
#include <cstdint>

struct UndoStep;

struct WsEditHooks {
    // Opens the utility menu at a screen point for the window's page view.
    void (*utilityMenu)(HWND window, POINT screen);
    // True on OK with the chosen fill option in *option; false leaves it.
    bool (*imageFillOption)(HWND owner, int flags, int16_t* option);
    // The clean-up of the step's kind, run when a page view's undo step is
    // discarded, before its saved block and member array are freed.
    void (*undoCleanup)(const UndoStep* step);
};

// Keeps a copy of the table; null removes it.
void wsSetEditHooks(const WsEditHooks* hooks);

// The calls through the table.
void wsEditUtilityMenu(HWND window, POINT screen);
bool wsEditImageFillOption(HWND owner, int flags, int16_t* option);
void wsEditUndoCleanup(const UndoStep* step);
