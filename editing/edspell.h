// The spell-check command of the page view when no text edit is open: the
// selected text or label, or every text and label on the current page.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum { kEdCmdSpellCheck = 720 };

// Checks one text or label as its own edit would: the edit opened, the
// check of the open edit run, the edit ended. cancelled tells whether the
// author cancelled the check; 0 when no edit could be opened.
typedef int (*EdSpellObjFn)(HWND ws, GmHandle obj, bool* cancelled);
int edSpellCheckObj(HWND ws, GmHandle obj, bool* cancelled);
// Replaces the per-object check (null puts the real one back); answers the
// one before.
EdSpellObjFn edSetSpellObjFn(EdSpellObjFn fn);

// A selected text posts its edit (700) and then the check of the open edit
// (719, lParam the report flag); a label opens its edit and is checked at
// once; anything else beeps with a message. With nothing selected every
// top-level text and label of the page is checked in turn until a cancel,
// tables and the texts, labels and tables inside groups counted as skipped;
// with report the outcome is shown. 1 when anything was checked.
int edSpellCheckCmd(HWND ws, GmHandle obj, bool report, bool* cancelled);
