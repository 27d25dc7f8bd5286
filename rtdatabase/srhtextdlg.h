// The small search dialogs: a text to search ("srhtext", or "srhtext_0"
// with the text edit only) and a number range ("srhnumbers").
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum {
    kSrhTextEdit = 104, kSrhTextCase = 107, kSrhTextAllWords = 120,
    kSrhNumMin = 105, kSrhNumMax = 106,
};

// The edit starts with *text; on "OK" *text is replaced by the entered text
// (a new block) and the check boxes the template has are read back. The
// template with the case box is used when either flag is passed. An empty
// text is refused with "Please enter text to search or click Cancel.".
bool srhTextDialog(HWND owner, GmHandle* text, int* caseFlag, int* allWords);
// Both bounds read as numbers ("Must enter a number." selects a field that
// is not one); the sort passes through unchanged. True on "OK".
bool srhNumbersDialog(HWND owner, double* minimum, double* maximum, int16_t* sort);
