// Spelling on a runtime page window: Check... outside a text edit, and the
// check of every text box of the page one after another.
#pragma once
#include <windows.h>

// 720 when no edit of this window takes it: an open edit of the window is
// checked; otherwise a beep and "Spell check is done only during text edit".
// 1, or 0 when the check could not run.
int rwsSpellMessage(HWND view, LPARAM arg);
// 729: leaves the current box with its checks, then checks each text box
// (data type 3 or 14) that has a value and a tab stop in its own edit,
// stopping when the user cancels. 0 without boxes or when the current box
// would not be left; else 1.
int rwsSpellCheckFields(HWND view, LPARAM arg);
