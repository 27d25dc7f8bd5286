// The image links of a form: every image-file object of every page in walk
// order (an object's members, then its attached objects, then the object),
// listed, found again by page and index, and changed in bulk with the pages
// loaded for it stored back and unloaded again.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kImgLinkCols = 8 };

// The n-th (from 0) image-file object of a list in walk order; none.
GmHandle imgLinkNth(GmHandle first, int n);
// Count of the image-file objects of a list in walk order.
int imgLinkCount(GmHandle first);
// Appends one list-view row per image-file object of every page of the
// view's form; a progress window over three or more pages. The row count.
int imgLinkScanInto(HWND view, HWND list, HWND owner);
// Selects the top-most group holding the index-th (from 0) image-file
// object of page `page` (from 0), going to that page first; the boxes
// "Failed to go to the selected object." and "Could not find the object."
// on failure. 1 when selected.
int imgLinkSelect(HWND view, HWND owner, int page, int index);

// Runs `change` on every image-file object of every page; answers the number
// of objects it reported changed. Every page not current with a change is
// stored back before it is unloaded, and only pages this call loaded are
// unloaded; a page that cannot be stored stays loaded and counts as
// unchanged.
typedef int (*ImgLinkChangeFn)(HWND view, GmHandle obj, void* data);
int imgLinkChangeAll(HWND view, ImgLinkChangeFn change, void* data);
