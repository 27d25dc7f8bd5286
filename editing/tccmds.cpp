// Thin version: the typed command window's own handlers each answer 0 until their module lands.
#include "editing/tccmds.h"

// Gives the typed commands bodies that ignore their arguments and answer 0, which by the header's
// contract means failure: the caller drops its undo step and reports an incorrect command, while
// the view, the selection and the text stay untouched here.
int tcFlowObj(HWND, GmHandle, const char*) { return 0; }
int tcZipToCell(HWND, GmHandle, const char*) { return 0; }
int tcSetColSel(HWND, GmHandle, const char*) { return 0; }
int tcExportAll(HWND, GmHandle, const char*) { return 0; }
int tcStripAllCommands(HWND, GmHandle, const char*) { return 0; }
int tcGridStyle(HWND, GmHandle, const char*) { return 0; }
int tcLineCount(HWND, GmHandle, const char*) { return 0; }
int tcLineRuler(HWND, GmHandle, const char*) { return 0; }
int tcEntrySetItems(HWND, GmHandle, const char*) { return 0; }
int tcArcAngles(HWND, GmHandle, const char*) { return 0; }
int tcTransparentWhite(HWND, GmHandle, const char*) { return 0; }
int tcFontWeight(HWND, GmHandle, const char*) { return 0; }
int tcDebugScroll(HWND, GmHandle, const char*) { return 0; }
