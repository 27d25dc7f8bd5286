// The Attribute menu's line commands: "&Line..." (504) sets the pen style
// and width, "&Ends..." (505) the line ends, each on the selected object's
// whole tree or, without a selection, on the page's defaults for new
// objects. The fill commands are in editing/edfill.h, the colours in
// editing/edcolor.h.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// The object an attribute command changes: a composite's attached object,
// else the selection itself (none stays none).
GmHandle edAttrTarget(GmHandle sel);

// The pen width as the dialogs show it: whole points (stored / 20) or, with
// the Hair bit (0x8000) in the style word, printer dots at dpi (300 when
// not positive); never under 1.
int32_t edPenShownWidth(uint16_t style, int32_t stored, int32_t dpi);
// Back to page units: points x 20, or dots x 1440 / dpi with Hair units.
int32_t edPenStoredWidth(int32_t shown, bool hair, int32_t dpi);

// "penattr" (or "linewidth" for an image file that refers to a drawing
// file) on the selection's pen; a selection that holds no line, area shape,
// arc, dimension span, grid or calendar beeps. Without a selection the
// page's default pen (the style word and width of page attribute 40). True
// when something was stored.
bool edLineAttr(HWND ws, GmHandle sel);
// The line-end dialog on the first line of the selection's tree (an
// object without line ends beeps), a dimension span's own end style, or
// without a selection the page's default kinds and sizes. True when stored.
bool edLineEnds(HWND ws, GmHandle sel);
