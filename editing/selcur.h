// The current selection of a page view and what a change of it updates:
// the colour bar, the current layer, the standard tool bar's edit buttons,
// the Field and Table menu titles, the edit-tool palette and the field
// property sheet. Every command that changes the current object goes
// through selSetCurrent or selSelectObj. A multiple selection is one chain
// object (type 84) that lives only while it is current.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// The selection mode's number and the selection tool's command.
enum { kSelMode = 2, kSelToolCmd = 400 };

// Makes obj (may be none) current. With keepUndo false a non-null obj other
// than the current object discards the undo step; a live chain that was
// current and is not obj is dissolved into its members.
void selSetCurrentEx(HWND ws, GmHandle obj, bool keepUndo);
void selSetCurrent(HWND ws, GmHandle obj);
// Clears the tool palettes' chosen tools, makes obj current, enters
// selection mode (nothing when it is active already) and repaints obj.
void selSelectObj(HWND ws, GmHandle obj);
// Erases the current object's handles, makes obj current and draws its
// handles; nothing when both are none. The twin keeps the undo step.
void selSwitchTo(HWND ws, GmHandle obj);
void selSwitchToKeepUndo(HWND ws, GmHandle obj);
// Erases old's handles (when given), makes obj current, draws its handles
// and scrolls it into view.
void selShowObj(HWND ws, GmHandle obj, GmHandle old);
// Stores no object and type 0, without any display update.
void selClearCurrent(HWND ws);
// Invalidates obj; the current object's area takes in its rotation handle.
void selRedrawObj(HWND ws, GmHandle obj);
// Draws (or erases: NOT-XOR) the handles of obj while the view is in
// selection mode; nothing in other modes, where no handles show.
void selToggleHandles(HWND ws, GmHandle obj);
// "Can not %s the object because the object is either locked or in a
// non-editable layer" with the verb.
void selLockedMessage(HWND ws, const char* verb);

// The titles of the main menu's Field (first item 522) and Table (first
// item 631) popups for a selection type; language 2 gives the Traditional
// Chinese ones (UTF-8). For other types both popups keep the titles (and
// access keys) of the menus themselves.
const char* selFieldMenuTitle(int16_t type, int language);
const char* selTableMenuTitle(int16_t type, int language);
enum { kSelFieldMenuFirst = 522, kSelTableMenuFirst = 631 };

// The selection tool (commands 400 and 931): the undo step discarded, the
// current mode ended (code 1) and the current object selected again (after
// drawing with "Continuous Create of Objects" on, the page's last object).
int edSelectTool(HWND ws);

// Puts selection changes and the selection tool into the page view's
// object-editing table (the design program's start-up).
void edInstallSelHooks();
