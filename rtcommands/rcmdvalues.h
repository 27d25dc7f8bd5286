// Box values as the commands read and store them, and field lists of the
// form's database definition taken from an argument.
#pragma once
#include <windows.h>
#include <cstdint>
#include "fillin/ibrec.h"
#include "foundation/gm.h"

// Splits the argument at the first of the separator characters: the part
// before it (a blank, tab or comma just before the separator cut off) is a
// list of field names of the form's definition, answered in *list (a new
// FormDbFieldInfo array, the caller's) with its count; a name that is no
// field sets error -1. Answers the rest from the separator on, null when no
// separator is given or none occurs (the whole argument is the list then).
const char* rcmdSplitFieldArg(GmHandle formId, const char* arg, const char* separators, GmHandle* list,
                              int16_t* count, int* error);
// The text value of box n of page p, blanks trimmed and cut to 31
// characters, into out (32 bytes); 1 when not empty. Only text values count.
int rcmdBoxText(HWND w, int16_t page, int16_t box, char* out);
// A new text block (the caller's) of a box's number value formatted with the
// box's number format; none for any other value.
GmHandle rcmdBoxValueText(const InputBoxRec* box);
// Stores the value block (taken over) into box n of page p: 1 when stored,
// 2 when the box does not exist or the value was not stored.
int rcmdStoreBoxValue(HWND w, int16_t page, int16_t box, GmHandle value);
// The value of box n of the current page when n >= 0, else of field number m
// of the form when m >= 0, else the command buffer's value (not copies).
GmHandle rcmdValueSource(HWND w, int16_t box, int16_t field);
