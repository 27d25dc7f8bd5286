// The object commands: a named object of the current page moved, resized,
// scaled, rotated, repainted, given the focus or its equation run, and the
// eval command's number for the command buffer.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

struct RcmdCall;

// Resolves the first word of arg (blank- or comma-separated, with an
// optional cell "(B3)"): a box of the current page (its object, box index
// and the current page), else a box of that name on another page (its page
// index, no object), else any object of the current page of that name
// (box -1). Nothing found: object none, box and page -1. Answers the text
// after the name, null when nothing follows.
const char* rcmdResolveTarget(HWND w, const char* arg, GmHandle* object, int16_t* box, int16_t* page);

// The index of the current page's input box whose object this is; -1.
int16_t rcmdBoxOfObject(HWND w, GmHandle object);

// Object handlers: (page window, object or none, rest of the argument).
int16_t rcmdMove(HWND w, GmHandle object, const char* rest);
int16_t rcmdMoveTo(HWND w, GmHandle object, const char* rest);
int16_t rcmdSizeX(HWND w, GmHandle object, const char* rest);
int16_t rcmdSizeY(HWND w, GmHandle object, const char* rest);
int16_t rcmdSize(HWND w, GmHandle object, const char* rest);
int16_t rcmdScale(HWND w, GmHandle object, const char* rest);
int16_t rcmdXyScale(HWND w, GmHandle object, const char* rest);
int16_t rcmdRotate(HWND w, GmHandle object, const char* rest);
int16_t rcmdMoveRotate(HWND w, GmHandle object, const char* rest);
int16_t rcmdPush(HWND w, GmHandle object, const char* rest);
int16_t rcmdFastPush(HWND w, GmHandle object, const char* rest);
int16_t rcmdFocus(HWND w, GmHandle object, const char* rest);
int16_t rcmdRedraw(HWND w, GmHandle object, const char* rest);
int16_t rcmdEvalObject(HWND w, GmHandle object, const char* rest);
// eval: the expression evaluated for the script's own box; its number
// becomes the command buffer's value.
int16_t rcmdEval(HWND w, int16_t source, const char* arg);

// Page lengths of a length in the display unit; false for a value that is
// not finite or whose page length lies past the page coordinates.
bool rcmdToPageX(double units, int32_t* out);
bool rcmdToPageY(double units, int32_t* out);
// Page coordinates run from -kRcmdCoordLimit to kRcmdCoordLimit: far enough
// for any page, near enough that widths and centres never overflow.
enum : int32_t { kRcmdCoordLimit = 0x3FFFFFFF };
