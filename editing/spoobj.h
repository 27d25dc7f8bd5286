// The design program's dispatchers for the object types the general
// editing code does not know in detail: new objects' type defaults, the
// special drawing tools, fonts and colours by type, and anchors.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Type defaults of a record the object factory made: image files (78) get
// flag 0x10000 over the low 16 bits of their flags, user objects (210) are
// made with the font, alignment 8, border style 1 and value 0; counters
// (96) and entry references (116) are completed by the field factory, other
// kinds come back unchanged. The possibly moved record; none when memory
// ran out.
GmHandle spoNewObjDefaults(HWND ws, GmHandle obj, const LOGFONTA* font);

// Offers a drawing tool's kind: 1 when the special tools take it (39 3-D
// text, 133 charts, 26 brush line, 78 image frame, 414), with cancelled set
// when nothing came of it (the selection then cleared by the caller); 0 for
// any other kind, which the drawing mode draws.
int spoStartTool(HWND ws, int16_t kind, int command, bool* cancelled);

// The anchor command: the current edit mode ended first. With an anchor the
// name dialog under an undo step (Cancel drops it); an anchor left without
// a name is deleted as an undoable deletion. With another object its
// top-left corner is the point (the selection cleared); without an anchor a
// new one is made at the point, appended, selected and drawn. 1 when
// something changed.
int spoAnchor(HWND ws, GmHandle obj, const PagePoint* at);

// Font (or with sizeOnly the size alone) of 3-D text (39), charts (134 to
// 137) and user objects (210) under an undo step; 1 when changed.
int spoEditFont(HWND ws, GmHandle* obj, bool sizeOnly);
// Colours of 3-D text (39), group boxes (58), user objects (210) and
// charts (134 to 137): line, fill and background; a brush line (26) takes
// the fill colour on its strokes, for which = 6 only. Answers 1 when the
// type takes colours.
int spoSetColors(HWND ws, GmHandle obj, int which, const int32_t colours[3]);

// The property dialog of a newly drawn object: counters (96), entry
// references (116), charts (133 to 137) and user objects (210). 0 when the
// user cancelled (the drawing mode then discards the object) or the type
// has none (the object is kept as drawn: callers check spoHasPropsAfterDraw).
int spoPropsAfterDraw(HWND ws, int16_t type, GmHandle* obj);
bool spoHasPropsAfterDraw(int16_t type);
// The 3-D text dialog on the object under an undo step (Cancel drops it);
// 1 on OK with the object selected, redrawn and the page modified.
int spoEdit3dText(HWND ws, GmHandle* obj);
// The image-frame dialog: a new image frame (no object; the selection
// cleared first) appended, or the object's file changed; selected, drawn,
// page modified. 1 when something was made or changed.
int spoImageFrame(HWND ws, GmHandle* obj);
// The edit of an image-file object: spoImageFrame on it under an undo step
// (kind 1), the step dropped again when the file stays the same or the user
// cancels. 1 when the file changed.
int usrImageFileDlg(HWND ws, GmHandle* obj);
// "Select a DWG File": an image frame for an existing drawing file in the
// visible area, at least 2 x 2 inches, added as a new object; the path is
// kept in the setting "LastDWGFN". 1 when inserted.
int spoInsertDwg(HWND ws);
// The drawing-file choice (tests answer it): the start folder in path on
// entry, the chosen existing file on OK.
typedef bool (*SpoDwgChooser)(HWND owner, char* path);
void spoSetDwgChooser(SpoDwgChooser fn);

// Seams of the font and size choosers (tests answer them without a dialog);
// none puts the real ones back.
typedef bool (*SpoFontChooser)(HWND owner, LOGFONTA* lf);
typedef bool (*SpoSizeChooser)(HWND owner, const char* face, int32_t* height);
void spoSetFontChoosers(SpoFontChooser font, SpoSizeChooser size);
