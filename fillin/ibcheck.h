// Check boxes and radio buttons taking input: toggling and selecting with
// their repaint, recalculation and commands, the moves between the members
// of a group box, the mouse press that turns into a toggle, and the drawing
// of a control with the state its box holds.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "fillin/ibrec.h"

// The page window's commands: toggle the check box, select the radio
// button whose box index the command carries.
enum : int { kIbCmdToggleCheck = 9010, kIbCmdSelectRadio = 9011 };

// The value becomes the opposite of ibGetState.
bool ibToggleState(InputBoxRec* box);
// The 16-bit number of a value block written as "%d" (buffer of at least
// 8 bytes); the length of that text. 0 and "" for no block.
int ibStateText(GmHandle block, char* buffer);
int ibStateTextLength(GmHandle block);
// Data type 101 (State).
bool ibIsStateType(const InputBoxRec* box);

// Toggles check box n, draws it anew, runs its commands, recalculates the
// page and marks the form modified. 1 done, 0 for a box that is no check box.
int ibToggleCheckBox(HWND w, int16_t n);
// Selects radio button n: in a group of several members an off radio
// clears the others; an on one changes nothing. A change recalculates the
// page and marks the form modified. 1 when the page changed, else 0.
int ibSelectRadio(HWND w, int16_t n);
// Runs the commands of check box n for the state it now has: its own
// commands (on: entry slot, off: exit slot) when it has either, else the
// on or off part of its object's command property. True when there was
// nothing to run or the run answered 1.
bool ibRunCheckCommands(HWND w, int16_t n);

// The member of group box group following (preceding) box n in the
// group's member list, wrapping around; -1 when n is no member.
int16_t ibNextInGroup(const InputBoxRec* boxes, int16_t count, int16_t group, int16_t n);
int16_t ibPrevInGroup(const InputBoxRec* boxes, int16_t count, int16_t group, int16_t n);

// The press of the left button on check box (radio button) n: the mouse is
// held until the button goes up, wherever that is, and the toggle (select)
// command is posted with n. 1; nothing but 1 on a display-only form.
int ibTrackCheckBox(HWND w, int16_t n);
int ibTrackRadio(HWND w, int16_t n);

// The whole control drawn with the state of its box.
void ibDrawCheckBox(HDC dc, const InputBoxRec* box);
void ibDrawRadio(HDC dc, const InputBoxRec* box);
// The inverting focus frame of a check box or radio button: around its
// caption when it shows one, else around its mark grown by the focus
// margin; with a clip only when the frame meets it. A second call removes it.
void ibDrawControlFocus(HDC dc, const InputBoxRec* box, const PageRect* clip);
