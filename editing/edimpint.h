// Inside the import: what its files share.
#pragma once
#include <windows.h>
#include "foundation/geo.h"
#include "foundation/gm.h"

enum { kImpTextWrongType = 606, kImpCmdSelectTool = 400 };

// impImportText that tells apart a Cancel at the length question.
GmHandle impReadText(HWND ws, const char* path, bool* cancelled);
// Places a new object: its top-left at the point, else centred in the
// window when it fits there, else at the page's inner top-left when that is
// in view, else at the window's top-left.
void impPlace(HWND ws, GmHandle obj, const PagePoint* point);
