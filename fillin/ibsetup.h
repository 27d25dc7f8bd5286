// Setting input boxes up from their field objects: the data type a box
// takes, whether Tab visits it, whether its object is hidden, the set-up of
// entry and list fields and of counters, and the counter the form numbers
// its records with.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "fillin/ibrec.h"

// The data type of a box: a field with an equation (mask bit 4) keeps a
// numeric type and gets Double (7) for any other.
int16_t ibBoxDataType(int32_t propMask, int16_t dataType);
// Whether Tab visits a field box: never hidden unless the form lets hidden
// boxes take the focus; never for the stamped times and dates (8, 9, 15,
// 16, 18, 19); otherwise a field without equation whose input mode is 1 or 3.
bool ibTabStopRule(bool hiddenEnabled, bool hidden, int32_t propMask, int16_t dataType, int16_t inputMode);
// The object's layer is hidden or its own hide flag (0x20) is set.
bool ibObjIsHidden(GmHandle obj);
// An entry, list or equation field's box from its object; with values its
// stored value (property 256) is set. False for an object that is no field.
bool ibInitEntryBox(HWND w, InputBoxRec* box, int16_t index, GmHandle obj, bool withValues);
// A counter's box: Long Integer, input mode 2, never a tab stop.
bool ibInitCounterBox(HWND w, InputBoxRec* box, int16_t index, GmHandle obj, bool withValues);
// Notes the counter description of the first counter object the window
// meets: its source, start and step.
void fisNoteCounter(HWND w, GmHandle obj);
