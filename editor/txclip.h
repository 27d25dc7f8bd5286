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

// ---- the blocks behind the two formats ----
// The registration call (null: RegisterClipboardFormatA); installing one
// forgets the kept id, so the next txRegClipFormat registers through it.
// Answers the previous call.
typedef UINT(WINAPI* TxClipRegisterFn)(LPCSTR name);
TxClipRegisterFn txSetClipRegister(TxClipRegisterFn fn);
// New block (the caller frees) with the state's full code set, then the
// rich text normalised from that state, then a NUL; none without memory.
GmHandle txMakeClipBlock(const TxFmtState* st, const char* rich);
// New block with a text object's base format as its full code set and its
// text (line-info codes and soft line ends left out, no normalising); the
// text alone when the codes do not fit in memory; none for an empty text.
GmHandle txObjClipText(GmHandle obj);
// Whether bytes from the clipboard may be pasted as rich text: a NUL within
// the block, well formed, and no line-info or marker codes.
bool txClipTextUsable(GmHandle block);
// Rich text for vertical text: a new block without the faces that are not
// installed vertical faces and with every escapement and orientation 2700;
// none when the text needs no change (or without memory).
GmHandle txVerticalClipText(const char* rich);
// The text of the open clipboard in the format: the block copied out
// (private data only when usable, CF_TEXT as rich text of its characters);
// none when absent or refused.
GmHandle txClipDataOut(UINT format);
// What the last paste inserted.
void txGetPasteRange(TxPos* start, TxPos* end);
