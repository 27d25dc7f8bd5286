// The table's menu state: the Edit, Text, Paragraph, Field and Table popups
// and the Tab Sequence, Switch and Fill sub-menus while a table is edited or
// selected, told apart by their first items.
#pragma once
#include <windows.h>

// Sets the popup's items for the table edited in the view (mode 21) or the
// table selected in it; a popup of another first item, or no table, is left
// alone.
void tbMenuInit(HWND view, HMENU popup);
