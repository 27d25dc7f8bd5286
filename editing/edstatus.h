// The status window's read-outs as object editing reaches them: the design
// program installs its bodies at start-up; without them every call does
// nothing (the runtime, tests of the editing floor).
#pragma once
#include <windows.h>
#include <cstdint>

struct EdStatusHooks {
    // The top-left corner of what is moved (page units).
    void (*showPagePos)(int32_t x, int32_t y);
    // A drag's origin (page units) that sizes are measured from, and its end.
    void (*beginDrag)(int32_t x, int32_t y);
    void (*endDrag)();
    // The turn of a rotation drag in whole degrees.
    void (*showRotation)(int angle);
    // The name of the selected object ("" for none or an unnamed one).
    void (*showObjName)(const char* name);
    // An edit mode's prompt, by its string-table id.
    void (*showPrompt)(int stringId);
    // The face and size of a font in the font boxes (a font chosen for new
    // objects with nothing selected).
    void (*showFont)(const LOGFONTA* font);
};
// Copies the table; null empties it.
void edSetStatusHooks(const EdStatusHooks* hooks);
const EdStatusHooks& edGetStatusHooks();

void edStatusShowPagePos(int32_t x, int32_t y);
void edStatusBeginDrag(int32_t x, int32_t y);
void edStatusEndDrag();
void edStatusShowRotation(int angle);
void edStatusShowObjName(const char* name);
void edStatusShowPrompt(int stringId);
void edStatusShowFont(const LOGFONTA* font);
