// Entering input boxes: the box under a point, making a box current by its
// kind (opening the in-place edit of a text box), moving the focus from the
// current box to another, keeping the box in view, and the message line and
// editing buttons that follow the current box.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Tool-box commands the focus switches.
enum : int16_t {
    kIbToolCut = 201, kIbToolCopy = 202, kIbToolPaste = 203, kIbToolDropDown = 9201,
};

// The lowest index of a box whose data type is not 0 and whose rectangle
// holds the page point (edges included), passing over a table's head box;
// -1 none.
int16_t ibHitTest(HWND w, PagePoint p);

// Makes box n current and activates it by its kind; the click is the page
// point of a mouse click ({0, 0} for keys and programs), where the caret of
// a text box goes. discardUndo drops the data-entry undo snapshot. True when
// the box took the focus; an invalid n clears the current box.
bool ibActivateEx(HWND w, int16_t n, PagePoint click, bool discardUndo);
bool ibActivate(HWND w, int16_t n, PagePoint click);
// Ends the open edit with its check and clears the current box; false when
// the edit refused to end.
bool ibClearFocus(HWND w);
// Moves the focus from the current box to box n (-1 none): true when box n
// was activated; false when the edit or the current box refused (the stored
// error shown), or the exit commands changed the window or moved the focus.
bool ibGoTo(HWND w, int16_t n);

// The scroll that brings the box into the client area (both page units): in
// steps of 1440 until the box's top (left) edge is inside, then down (right)
// by what still sticks out when the box is smaller than the client area.
// Nothing for a box already inside or one that holds the whole client area,
// nor in a direction where its top (left) edge is inside.
void ibScrollDelta(const PageRect* box, const PageRect* client, int32_t* dx, int32_t* dy);
// Scrolls the window by that; true when it scrolled.
bool ibScrollIntoView(HWND w, const PageRect* box);

// The message line for box n: a field's or control's name, a table cell's
// "%s (%d, %d)" with its column and row from 0; emptied for other boxes.
void ibShowStatus(HWND w, int16_t n);
void fisShowCurStatus(HWND w);
// While on (the start), activating a box that is not typed into draws its
// focus frame; the runtime turns it off around a page turn.
void ibSetFocusFrames(int flag);
// Cut, copy, paste and clear on the tool box follow the current box.
void fisUpdateEditButtons(HWND w);
