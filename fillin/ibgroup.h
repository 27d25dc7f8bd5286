// Check boxes, radio buttons and group boxes among the input boxes: their
// state values, which boxes a group box holds, and the order that puts every
// group's members right after it.
//
// Member list of a group box: int16 count, then the members' int16 box
// indexes in the order they were found.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "fillin/ibrec.h"

// A new state block (kind 91) holding the object's stored state, 1 or 0.
GmHandle ibStateOfObject(GmHandle obj);
// The box's state: its value's number when it has one, else its object's.
int16_t ibGetState(const InputBoxRec* box);
// The value becomes a state block with the state (resized in place or new).
bool ibSetState(InputBoxRec* box, int16_t state);
// Gives every group box the boxes lying inside its object's rectangle: the
// innermost group claims a box; group boxes never become members. Each
// member records its group's index. False when a member list could not be
// made (memory ran out).
bool ibBuildGroups(GmHandle boxes, int16_t count);
// The member indexes of a group box's list (room entries); the count.
int16_t ibGroupMembers(const InputBoxRec* group, int16_t* out, int16_t room);
// Puts each group's members right after the group and renumbers every box
// to its place; the same handle. A pass that would place another count
// than count says "Error in ReorderIBs" and keeps the old order.
GmHandle ReorderIBs(GmHandle boxes, int16_t count);
