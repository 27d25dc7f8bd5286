// The Text and Paragraph commands that only the open text edit serves:
// Superscript (456), Subscript (457) and Indent (482). The edit takes the
// first two itself; Indent reaches the page view and is handed to the edit
// as its indent key. Without an open edit all three do nothing (their
// menu items are grey then).
#pragma once
#include <windows.h>

enum { kEdCmdTxSuperscript = 456, kEdCmdTxSubscript = 457, kEdCmdTxIndent = 482 };

// True while the view edits a text in place (text, label or note edit).
bool edTextEditOpen(HWND ws);
// Superscript and Subscript when they reach object editing: nothing.
int edTextEditOnly(HWND ws, int id);
// Indent: with an open edit the edit's indent command (489, the F7 key:
// an indent mark typed at the caret); 1 then, else 0.
int edTextIndent(HWND ws);
