// Thin version: no composition is shown inside the text until input-method editing lands; every message passes.
#include "editor/txime.h"

int txImeProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
void txImeComplete(HWND) {}
int txImeCompleteOutside(HWND, const TxPos*) { return 1; }
