// The design guide commands of the page view: adding a guide pulled from a
// ruler, deleting one or all, snapping an object to a guide and the guide's
// context menu. Each records the page view's undo step first (kind 23, the
// old guide block; kind 1 for a snapped object) and drops it again when
// nothing changed. Kind is 1 (kGuideVert) for vertical guides, 2 for
// horizontal ones.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kGuideCmdDelVert = 2108, kGuideCmdDelHorz = 2109, kGuideCmdSnap = 2110, kGuideCmdDelAll = 2112 };

// 1 when the guide was added: inside the page (one twip from each edge at
// least) and not already there.
int guideCmdAdd(HWND view, int32_t pos, int kind);
// Deletes the guide of the kind at exactly pos; 1 when one was there.
int guideCmdDelete(HWND view, int32_t pos, int kind);
// Deletes guide i of the kind; 1 when there was one.
int guideCmdDeleteIndex(HWND view, int i, int kind);
// Asks, then removes every guide of the page; 1 when removed.
int guideDeleteAll(HWND view);
// Moves the object's edge nearer to guide i onto it; 1 when it moved.
int guideSnapObject(HWND view, GmHandle obj, int i, int kind);
// The offset that puts the nearer of the edges lo, hi onto g (hi when
// |g - hi| < |g - lo|).
int32_t guideSnapOffset(int32_t lo, int32_t hi, int32_t g);
// The guide popup at a client point for the vertical guide vi and the
// horizontal guide hi (-1: none hit): "&Delete Guide", "Delete &All Guides"
// and "&Snap Object to Guide" (grey without a selection). Runs the chosen
// command and answers it (0: none chosen or nothing hit).
int guidePopupMenu(HWND view, POINT at, int vi, int hi);
// Runs a popup's choice for the guides hit.
int guideRunPopupChoice(HWND view, int command, int vi, int hi);
// The popup's tracking goes through one seam so a test can answer for the
// user: the runner gets the menu, its owner and the screen point and
// answers the chosen command (0 none). Null restores TrackPopupMenu.
typedef int (*GuideMenuRunFn)(HMENU menu, HWND owner, POINT screen);
GuideMenuRunFn guideSetMenuRunner(GuideMenuRunFn run);
// Makes a right click on a guide in the selection mode open the popup.
void guideInstallPopup();
