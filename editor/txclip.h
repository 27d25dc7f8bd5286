// Text through the clipboard: the private rich format "QZ32Text" beside
// CF_TEXT for other programs.
#pragma once
#include <windows.h>
#include "foundation/gm.h"
#include "editor/txedit.h"

// The private format's id, registered on the first call; 0 when it could
// not be registered (a later call tries again).
int txRegClipFormat();
// 1 when there is text on the clipboard the open edit can take.
int txCanPaste();
// The selection onto the clipboard in both formats; 1 when something was
// selected.
int txCopy(HWND window);
// A whole text object's text onto the clipboard (opened and emptied by the
// caller); 1.
int txPutObjText(HWND window, GmHandle obj);
// 1 when text was inserted.
int txPaste(HWND window);
// Inserts a rich-text block through the paste path and frees it; 1 when
// text was inserted.
int txPasteText(HWND window, GmHandle block);
// The plain text of a range, CR LF at paragraph ends; none when empty.
GmHandle txGetPlainRange(TxPos start, TxPos end);
