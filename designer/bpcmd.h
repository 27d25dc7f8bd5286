// The base-page commands of the design page view: 594 shows the base page
// (made from the current page's size when the form has none), 1199 goes
// back, 1187 to 1198 the base page's other commands (workspace/wsbase.h),
// 1191 through the template chooser; 1194 with a menu in lp sets the
// "B&ase Page" popup's state.
#pragma once
#include <windows.h>

enum { kBpCmdMenuState = 1194 };

// 1 when the page view changed.
LRESULT bpCommand(HWND view, int id, LPARAM lp);
