// The smaller commands of a runtime page window: finding a named object,
// printing and faxing the pages, the picture field's popup, the double
// click and Escape.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "foundation/gm.h"
#include "foundation/mnu.h"

// Command 9114: the form's named objects through the object index dialog.
int rwsFindObject(HWND view, LPARAM arg = 0);
// "page,name" (0-based page): turns to the page and scrolls the named object
// into view; frees the block. 0 without a comma or when the name is not on
// that page (the page is turned anyway).
int rwsGoToObjectRef(HWND view, GmHandle ref);
// Splits "page,name"; false without a comma (page taken from the first 20
// characters before it).
bool rwsSplitObjectRef(const char* text, int* page, std::string* name);
int rwsGoToPage(HWND view, int16_t index, bool entry = true);

// Printing: copies -1 count as 1; 0 or more print once (the dialog unless
// direct); a negative count prints that many single copies, stopping at the
// first failure. The print service is a seam for tests.
typedef bool (*RwsPrintFn)(HWND view, int kind, bool direct, int copies);
RwsPrintFn rwsSetPrintService(RwsPrintFn fn);   // null restores the real one
int rwsPrintPages(HWND view, bool fax, bool direct, int copies);
int rwsPrintCmd(HWND view, bool fax, bool direct);
int rwsPrintAllCmd(HWND view, LPARAM arg = 0);
int rwsFax(HWND view, bool direct);
int rmwFaxSetup(HWND view, LPARAM arg = 0);
// The dispatcher's entries: 106 (dialog), 1201 (direct), 1203 (direct,
// copies from the argument), 114 (fax dialog), 1202 (fax direct).
int rwsPrintDialogCmd(HWND view, LPARAM arg);
int rwsPrintDirectCmd(HWND view, LPARAM arg);
int rwsPrintCopiesCmd(HWND view, LPARAM copies);
int rwsFaxDialogCmd(HWND view, LPARAM arg);
int rwsFaxDirectCmd(HWND view, LPARAM arg);

// The right-click popup of a picture field: "View Full Size" (9400) and
// "Select File..." (9401), only the latter when the field has no value.
std::vector<MenuItemDef> rwsPictureFieldItems(bool hasValue);
int rwsPictureFieldPopup(HWND view, POINT client, int16_t box);
// Double click at a client point (packed); 1 when a box was hit.
int rwsDoubleClick(HWND view, LPARAM point);
int rwsEscape(HWND view);
