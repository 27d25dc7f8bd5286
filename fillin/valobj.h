// Text values and text objects: a value made from a text object's plain text,
// a text object made to show a value, and wrapping and measuring a value's
// text. Every answer is a new block the caller owns.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/obj.h"

// The object's plain text (codes removed, line ends as CR LF) as a new text
// value; none when the text is empty. The second takes a locked record.
GmHandle valFromTextObject(GmHandle textObj);
GmHandle valFromTextObjectLocked(ObjRec* r);
// A new text object holding the value's text: its format zero but for the
// font (the given one, else the default font), a transparent background and
// the text size; colours default to 0, 0, 0xFFFFFF, the rectangle to (0, 0)
// to (6 inches, 3 inches). Laid out once. None for an empty text.
GmHandle valToTextObject(GmHandle value, const PageRect* rect, const int32_t colors[3], const LOGFONTA* font);
// When the font's height is below the rectangle's width: the text without
// its line feeds, wrapped to the width, replaces the value's text; on a
// failed wrap the value is freed and none answered. Otherwise the value as
// it was.
GmHandle valWrapText(GmHandle value, const PageRect* rect, const LOGFONTA* font);
// Sets the rectangle's right and bottom to its left and top plus the text's
// extent (width and height swapped for vertical text), measured on the DC
// or, without one, on the window's measuring DC; false for an empty value.
bool valMeasureText(HWND w, HDC dc, GmHandle value, const LOGFONTA* font, bool vertical, PageRect* rect);
