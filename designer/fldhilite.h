// Field markers over a design page: dotted red outlines of the fields with
// their names, the tables' entry cells, and the entry references' labels.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

const COLORREF kFldHiliteColor = 0x0000FF;
// Bit of the field-highlight setting that adds the names.
const int kFldHiliteNames = 0x2;

// Outlines every entry, list and equation field and counter of the trees
// from `first` on (members, attached objects and following objects of the
// page list) whose repaint rectangle meets the update rectangle; with
// `names`, a named one also shows its name inside. Tables show their entry
// cells. `skip` (with its tree) is left out. dc is prepared for page units.
void fldHiliteDraw(HDC dc, const PageRect* update, GmHandle first, GmHandle skip, bool names);
// The labels of the current page's entry references meeting the update
// rectangle.
void fldRefDraw(HWND view, HDC dc, const PageRect* update);
