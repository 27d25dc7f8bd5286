// Dialog control helpers: every dialog reads and writes its controls through
// these instead of sending control messages itself. Controls are addressed
// by window or by dialog and item id; texts come out as new blocks the
// caller frees (an empty text is no block); list and combo boxes are filled
// from delimited lists and from id/text tables. Nothing here keeps state.
#pragma once
#include <windows.h>
#include <prsht.h>
#include <cstdint>
#include "foundation/gm.h"

// One row of an id/text table: fills list and combo boxes and is read back
// as an id.
struct IdTextItem {
    int32_t id;
    const char* text;
};

// Alignment tables: horizontal 0 Left, 1 Center, 2 Right; vertical 4 Top,
// 8 Center, 16 Bottom.
extern const IdTextItem kHAlignTable[3];
extern const IdTextItem kVAlignTable[3];

// Controls by item id.
void dlgShowItem(HWND dlg, int16_t id, bool show);
void dlgEnableItem(HWND dlg, int16_t id, bool enable);   // nothing when missing
void dlgFocusItem(HWND dlg, int16_t id);                 // nothing when missing
void dlgLimitText(HWND dlg, int16_t id, int32_t n);
void dlgSelectAllText(HWND dlg, int16_t id);
void dlgFocusSelectAll(HWND dlg, int16_t id);
// The id of the first checked button from first to last inclusive; 0 when none.
int16_t dlgGetCheckedRadio(HWND dlg, int16_t first, int16_t last);

// Texts and numbers in edit fields.
void dlgSetTextBlock(HWND dlg, int16_t id, GmHandle text);
// Reads the text into h (resized; a new block when none); for an empty text
// h is freed and none answered. The caller owns the answer.
GmHandle dlgGetTextHandle(HWND dlg, int16_t id, GmHandle h);
GmHandle wndGetTextHandle(HWND w, GmHandle h);
// Empties buf, reads at most n - 1 characters, trims blanks at both ends and
// answers the trimmed length (what the read answered when it read nothing).
int32_t dlgGetTrimmedText(HWND dlg, int16_t id, char* buf, int32_t n);
int dlgAppendText(HWND dlg, int16_t id, const char* text);
void dlgSetLong(HWND dlg, int16_t id, int32_t value);
int dlgSetDouble(HWND dlg, int16_t id, double value, int16_t width, int16_t precision);
// 1 with the value (0.0 for an empty field); 0 with out unchanged when the
// trimmed text is no number.
int dlgGetDouble(HWND dlg, int16_t id, double* out);

// Spin steps. Scroll codes 0 and 2 add the step, 1 and 3 subtract it, and
// values wrap at the limits. Step, minimum and maximum are passed by address
// in the kind's representation.
enum SpinKind : int16_t { kSpinShort = 4, kSpinLong = 5, kSpinFloat = 6, kSpinDouble = 7 };
int dlgSpinNumber(HWND dlg, int16_t editId, int code, int16_t kind, const void* step,
                  const void* minimum, const void* maximum, int16_t width, int16_t precision);
int dlgSpinNumberDefault(HWND dlg, int16_t editId, int code, int16_t kind, const void* step,
                         const void* minimum, const void* maximum);
int dlgSpinInt(HWND dlg, int16_t editId, int code, int16_t step, int16_t minimum, int16_t maximum);
// Step the edit field only when the notifying control is the spin control;
// 1 when stepped, else 0.
int dlgSpinShort(HWND dlg, int code, HWND from, int16_t spinId, int16_t editId, int16_t step,
                 int16_t minimum, int16_t maximum);
int dlgSpinLong(HWND dlg, int code, HWND from, int16_t spinId, int16_t editId, int32_t step,
                int32_t minimum, int32_t maximum);
int dlgSpinReal(HWND dlg, int code, HWND from, int16_t spinId, int16_t editId, double step,
                double minimum, double maximum);

// List boxes. Searches ignore case; exact and prefix searches start after
// the first item and wrap to it.
void lbReset(HWND list);
int32_t lbAddString(HWND list, const char* text);
int32_t lbGetCount(HWND list);
void lbSelectAll(HWND list);
void lbDeselectAll(HWND list);
GmHandle lbGetItemTextAt(HWND list, int32_t index);
GmHandle lbGetItemText(HWND dlg, int16_t id, int32_t index);
GmHandle lbGetSelText(HWND list);
GmHandle lbGetSelTextItem(HWND dlg, int16_t id);
int lbSelToEdit(HWND dlg, int16_t listId, int16_t editId);
int32_t lbSelectExact(HWND list, const char* text);
int32_t lbSelectPrefix(HWND list, const char* text);
int32_t lbSelectIndex(HWND list, int32_t index);
bool lbHasString(HWND dlg, int16_t listId, const char* text);
void lbDeleteSel(HWND list);
void lbDeleteSelEx(HWND list, bool keepSelection);
int lbReplaceSel(HWND list, const char* text);
int lbReplaceFromEdit(HWND dlg, int16_t listId, int16_t editId);
int lbMoveSelUp(HWND list);
int lbMoveSelDown(HWND list);
int lbSortItems(HWND list, bool ascending);
int lbFill(HWND list, GmHandle dl, char delim);
int lbFillFromList(HWND dlg, int16_t id, GmHandle dl, char delim);
void lbRemoveListed(HWND list, GmHandle dl, char delim);
int32_t lbJoinedSize(HWND list);
// New delimited lists (each item followed by the delimiter); none when there
// is no non-empty item.
GmHandle lbJoinItems(HWND list, char delim);
GmHandle lbGetAllItems(HWND dlg, int16_t id, char delim);
GmHandle lbJoinSelected(HWND list, char delim);
void lbFitExtent(HWND list, int32_t length);
bool lbFillFromFile(HWND list, const char* path);
// The selected index: the current selection, or in a multiple-selection
// list the first selected item; -1 when none.
int32_t lbGetSelIndex(HWND list);

// Combo boxes.
void cbReset(HWND combo);
int32_t cbAddString(HWND combo, const char* text);
int32_t cbAddUnique(HWND combo, const char* text);
bool cbHasString(HWND combo, const char* text);
int cbFillFromList(HWND combo, GmHandle dl, char delim);
int cbFillFromListItem(HWND dlg, int16_t id, GmHandle dl, char delim);
GmHandle cbGetItemTextAt(HWND combo, int32_t index);
GmHandle cbGetSelText(HWND combo);
GmHandle cbGetSelTextItem(HWND dlg, int16_t id);
int32_t cbSelectExact(HWND combo, const char* text);
int32_t cbSelectPrefix(HWND combo, const char* text);
void cbClearSel(HWND combo);

// Id/text tables. A mask of 0 passes every entry.
void lbFillFromTable(HWND list, const IdTextItem* table, int16_t count, int32_t id);
void cbFillFromTable(HWND combo, const IdTextItem* table, int16_t count, int32_t mask);
int32_t cbFillSelect(HWND dlg, int16_t id, const IdTextItem* table, int16_t count, int32_t entryId);
int16_t idIndexOf(const IdTextItem* table, int16_t count, int32_t id);
int32_t idFromText(const char* text, const IdTextItem* table, int16_t count);
int32_t lbGetSelId(HWND dlg, int16_t id, const IdTextItem* table, int16_t count);
int32_t cbGetSelId(HWND dlg, int16_t id, const IdTextItem* table, int16_t count);
void cbSelectId(HWND combo, const IdTextItem* table, int16_t count, int32_t id);
int32_t dlgFillHAlign(HWND dlg, int16_t id, int32_t align);
int32_t dlgFillVAlign(HWND dlg, int16_t id, int32_t align);
int32_t dlgGetHAlign(HWND dlg, int16_t id);
int32_t dlgGetVAlign(HWND dlg, int16_t id);
void dlgSelectHAlign(HWND dlg, int16_t id, int32_t align);
void dlgSelectVAlign(HWND dlg, int16_t id, int32_t align);

// Property-sheet pages (the 48-byte page record).
typedef PROPSHEETPAGEA_V2 PropPageRec;
static_assert(sizeof(PropPageRec) == 48, "property page record is 48 bytes");
void dlgInitPropPage(PropPageRec* page, DWORD flags, HINSTANCE inst, const char* templateName,
                     const char* title, DLGPROC proc, LPARAM appValue,
                     LPFNPSPCALLBACKA callback);
void dlgPropSheetFirstInit(HWND page, int* firstFlag, HFONT font);
void dlgPropSheetGoPage(HWND page, int index);
