// Filling a user object by a click: text typed in place (ended by command
// 1130), a picture file (linked or built in) or a drawing from the object
// library tree. Kept inside a reusable user object, otherwise taking its
// place on the page.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

enum { kUoCmdTextFilled = 1130 };

// Fills the object by its kind; 1 when a text edit was started.
int uoActivate(HWND ws, GmHandle obj, const char* folder);
// Command 1130: the end record of the text fill (lParam). Empty text: a
// reusable object loses its content, another stays as it was; a reusable
// one embeds the text; otherwise the text takes the object's place.
int uoTextFillEnd(HWND ws, LPARAM endRec);
// The user object waiting for the end of its text fill, or none.
GmHandle uoFillingObj();

// The rectangle content is fitted into: the object's less its border
// width unless option bit 0 (no frame once filled) is set.
bool uoTargetRect(GmHandle obj, PageRect* out);
// Fits the content (a tree or list) into the target by the size option and
// alignment and puts it in: embedded in a reusable object (which is
// selected), otherwise in the object's place (the content selected). The
// content is the caller's to free when embedded; 1 when inserted.
int uoInsertContent(HWND ws, GmHandle obj, GmHandle content);

// Seams: the fitted rectangle of a picture file (the shell's), the library
// tree pick and the file choices. None puts the plain ones back.
typedef bool (*UoFitRectFn)(const char* file, PageRect* rect, uint16_t fit);
typedef GmHandle (*UoLibPickFn)(HWND owner, const char* folder, char* lastFile);
// Answers with the chosen file in name (kFlPathMax bytes); 0 on cancel.
typedef int (*UoFileFn)(HWND owner, int32_t kind, char* name, const char* folder);
void uoSetFitRectFn(UoFitRectFn fn);
void uoSetLibPicker(UoLibPickFn fn);
void uoSetFileChooser(UoFileFn fn);
