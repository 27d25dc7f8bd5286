// Running the behaviour a box carries as property texts: its equation, its
// entry and exit commands and its computed properties, one text at a time;
// the form's commands before a record is saved; and the command filter's
// test-record command.
//
// Texts are copied out of their boxes before anything runs, so a script that
// rebuilds the page's boxes never finds one of them locked.
#pragma once
#include <windows.h>
#include <cstdint>
#include "fillin/ibrec.h"

// Runs one property text for box n (-1 none): the equation (tag 4) is
// evaluated and stored, an "@" text calls the form's formula library, any
// other text goes to the runtime's script runner. 1 when there is no text;
// for an equation whether its code is 0 or more; else the runner's answer.
int ibRunEvent(HWND w, int16_t n, const char* text, uint32_t tag);
// Stores an equation's result into box n: a negative code empties the box,
// any other stores the number by the box's data type; a change repaints it.
void ibStoreEquationResult(HWND w, int16_t n, double number, int code);
// Runs box n's entry (tag 16) or exit (tag 32) commands: those of the
// event-script file win over the field's own properties; a table cell
// (cell true) runs its cell's commands. 1 when there are none.
int ibRunEntryExit(HWND w, int16_t n, bool cell, uint32_t tag);
// Runs the property text of tag of box n's field object; 1 without one.
int16_t ibRunProp(HWND w, int16_t n, uint32_t tag);
// 0 for a box without an equation, else ibRunProp with tag 4; a non-zero
// answer repaints the box.
int ibRunEquation(HWND w, int16_t n);
// 1 when box n was stamped; else the computed property whose single bit of
// 4, 0x1000 and 0x8000 the mask holds, run with ibRunProp; else 1.
int ibRunComputed(HWND w, int16_t n);
// Entry fields, list fields and table cells of input mode 1 whose data type
// takes typing (3 to 7, 14, 31).
bool ibAcceptsTyping(const InputBoxRec* box);
// The form's "BeforeSaveRcd" commands run for no box: true when there are
// none or they answer non-zero (the record may then be saved).
int fisRunBeforeSave(HWND w);
// The command filter's test-record command (31600, "dbtest_save"): the
// runtime saves the argument's number of test records (5 without one).
// Answers 1 for every command.
int ibTestRecordCommand(HWND w, int id, const char* argument);
