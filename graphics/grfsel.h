// Choosing the kind of a new chart: the "Graph Type" dialog of the chart
// tool, and the kind list that the runtime's graph wizard shows on a page of
// its own. Template "grfseltype" (resources/dialogs/grfsel.rc): list box 100,
// OK 1, Cancel 2.
#pragma once
#include <windows.h>
#include <cstdint>

enum { kGrfSelIdList = 100 };

// The chart kinds in list order with their names: 134 "X-Y Plot", 136
// "Time-Series", 137 "Pie Chart", 135 "Bar Chart". Null past the last.
const char* grfKindListName(int index, int16_t* kind);

// Runs the dialog with *kind preselected (134 when it is 0 or null);
// IDOK with the chosen kind written back, 0 on Cancel (*kind untouched).
int grfSelectKind(HWND window, int16_t* kind);
// Fills the list box with the kinds, each item's data its kind, and selects
// the given kind (nothing when it is not a chart kind).
void grfFillKindList(HWND list, int16_t kind);
// The kind selected in the dialog's list; 0 when nothing is selected or the
// list is missing.
int16_t grfGetSelKind(HWND dlg, int16_t listId);
