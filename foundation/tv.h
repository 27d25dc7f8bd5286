// Tree-view item records of the object-library and navigation trees.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstddef>

static_assert(sizeof(TVITEMA) == 40, "tree-view item record is 40 bytes");

// Stores the ten values in the record's fields in their order; answers it.
TVITEMA* tvFillItem(TVITEMA* item, UINT mask, HTREEITEM handle, UINT state, UINT stateMask, char* text,
                    int textCapacity, int image, int selectedImage, int children, LPARAM param);
