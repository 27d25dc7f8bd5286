// The runtime's view commands: the zoom popup of the frame and the zoom
// commands of a page window, the table-cell popup, the label source editor.
// The ruler switch is in runtime/rmwruler.h, the Environment sheet in
// runtime/rmwenv.h.
#pragma once
#include <windows.h>
#include "foundation/mnu.h"

// The rows of the zoom popup, in their order: {command id, text}.
enum { kRmwZoomRows = 15 };
const MenuItemDef* rmwZoomPopupRows();

// Popups of this module run through one seam, so a test can read the menu
// and answer for the user: the chosen command, 0 for none. The menu stays
// the caller's.
typedef int (*RmwMenuRunFn)(HMENU menu, HWND owner, POINT screen);
// Null restores TrackPopupMenu; answers the runner it replaced.
RmwMenuRunFn rmwSetMenuRunner(RmwMenuRunFn run);

// Frame command 191: tracks the zoom popup at the screen point; the chosen
// command goes to the frame. 1 when one was chosen.
int rmwZoomPopup(HWND frame, POINT screen);

// Page commands 176, 181 to 189, 2250 and 2251: zooms the page window,
// keeping the current box in view. 0 when nothing changed (no window, or
// the zoom it already has).
int rwsZoomCmd(HWND view, int id);

// The right-click popup of a table-cell selection at a client point of the
// page window: "Switch Up" (9270), "Switch Down" (9271), "Clear" (9150),
// each enabled by its flag; the chosen command goes to the page window.
int rwsCellPopup(HWND view, POINT client, bool up, bool down, bool clear);

// Frame command 657: the label source editor on the label listing of the
// user home folder.
int rmwEditLabelSource(HWND frame);

// The design program switches its zoom buttons here; the runtime has none.
void rmwEnableZoomBtns(bool on);
