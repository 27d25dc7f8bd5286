// What object editing adds to the page view, installed by editing at start-up
// (edInstallWsHooks). With no table, or a null entry, the page view takes the
// path it takes without object editing: no utility menu opens and the image
// fill option question answers Cancel, a discarded undo step only frees its
// own blocks, a selection change only stores the object and its type, and
// the selection tool only leaves the current mode.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

struct UndoStep;

struct WsEditHooks {
    // Opens the utility menu at a screen point for the window's page view.
    void (*utilityMenu)(HWND window, POINT screen);
    // True on OK with the chosen fill option in *option; false leaves it.
    bool (*imageFillOption)(HWND owner, int flags, int16_t* option);
    // The clean-up of the step's kind, run when a page view's undo step is
    // discarded, before its saved block and member array are freed.
    void (*undoCleanup)(const UndoStep* step);
    // Makes the object (or none) the page view's current selection, with
    // everything a selection change updates (the design program's).
    void (*setCurrent)(HWND view, GmHandle obj);
    // Back to the selection tool (command 400).
    void (*selectTool)(HWND view);
};

// Keeps a copy of the table; null removes it.
void wsSetEditHooks(const WsEditHooks* hooks);
const WsEditHooks& wsGetEditHooks();

// The calls through the table.
void wsEditUtilityMenu(HWND window, POINT screen);
bool wsEditImageFillOption(HWND owner, int flags, int16_t* option);
void wsEditUndoCleanup(const UndoStep* step);
void wsEditSetCurrent(HWND view, GmHandle obj);
void wsEditSelectTool(HWND view);
