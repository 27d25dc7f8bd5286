// Thin version: nothing goes to or comes from the clipboard until the clipboard lands.
#include "editor/txclip.h"

int txRegClipFormat() { return 0; }
int txCanPaste() { return 0; }
int txCopy(HWND) { return 0; }
int txPutObjText(HWND, GmHandle) { return 0; }
int txPaste(HWND) { return 0; }
int txPasteText(HWND, GmHandle block)
{
    gmFree(block);
    return 0;
}
GmHandle txGetPlainRange(TxPos, TxPos) { return nullptr; }
