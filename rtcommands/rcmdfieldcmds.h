// What the field value, condition and date commands share: a field found
// by reference with its not-found report, the value of a box as text, the
// bookkeeping after a box changed, texts joined from quoted parts and
// fields, an amount written in words, and the date style numbers.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "fillin/ibrec.h"
#include "foundation/gm.h"

// A box of the form found by the first word of arg: its page and a copy of
// its record. The rest of the argument goes to *rest (null when none).
// False when no box carries the name; with command given, "Field specified
// in the <command> command not found." is reported then.
bool rcmdFindBox(HWND w, const char* arg, const char* command, int16_t* page, InputBoxRec* box,
                 const char** rest);
// The box's value (its current one, read through its page) as a user sees
// it: numbers formatted with the box's format, text copied, else empty.
std::string rcmdBoxValueString(HWND w, int16_t page, const InputBoxRec& box);
// Stores the value (taken over) into the box and, when it changed, does
// what every changed box needs: the form marked modified, a box of the
// current page repainted, the open edit's box reloaded at the script's end,
// a recalculation pending for a numeric box. 1 changed, 2 not.
int rcmdStoreNoting(HWND w, int16_t page, const InputBoxRec& box, GmHandle value);
void rcmdNoteChange(HWND w, int16_t page, const InputBoxRec& box);
// Joins parts cut at "+": a quoted text (an empty one stands for a line
// break) or a field of the current page whose value's text is taken. False
// for a part quoted at one end only or a field that is not found.
bool rcmdJoinParts(HWND w, const char* arg, std::string* out);

// The amount in words, as cheques write it: "One thousand two hundred
// thirty-four and 50/100". False for a value that is not a finite number.
bool rcmdAmountWords(double amount, std::string* out);

// The date style code of a style number a script gives (1-6 and 8 as they
// are, 7 gives 10, any other 25).
int16_t rcmdDateStyleCode(int32_t number);
// The date in a box's text read by the box's date style (its data type's),
// or by style for a box of another type. False when it reads as no date.
bool rcmdReadBoxDate(HWND w, int16_t page, const InputBoxRec& box, int16_t style, int16_t* year,
                     int16_t* month, int16_t* day);
// Writes the date into the box in its date style (types 3 and 31 in
// style); other types take nothing. The store's answer, 0 when not written.
int rcmdWriteBoxDate(HWND w, int16_t page, const InputBoxRec& box, int16_t style, int16_t year,
                     int16_t month, int16_t day);

struct RcmdCall;
// The handlers behind the group functions.
int16_t rcmdNumeral(const RcmdCall& c);
int16_t rcmdCombineText(const RcmdCall& c);
int16_t rcmdFullName(const RcmdCall& c);
int16_t rcmdFullAddress(const RcmdCall& c);
int16_t rcmdRemoveBlankLines(const RcmdCall& c);
int16_t rcmdAddDate(const RcmdCall& c);
int16_t rcmdLoadList(const RcmdCall& c);
int16_t rcmdResetList(const RcmdCall& c);
int16_t rcmdEditList(const RcmdCall& c);
