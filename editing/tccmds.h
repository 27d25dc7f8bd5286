// The typed command window's own handlers: each takes the page view, the
// selected object (may be null where the command allows it) and the text
// after the command word, and answers 1 on success and 0 on failure (the
// caller then discards the undo step and says "Incorrect command").
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// "flowobj": arranges a group's or chain's members (781-786 with the gaps).
int tcFlowObj(HWND ws, GmHandle sel, const char* args);
// "zip2cell", "zc": fits the object into the table cell under it.
int tcZipToCell(HWND ws, GmHandle sel, const char* args);
// "setcsl": a table column's selection record (-C n, -S, -T n, text).
int tcSetColSel(HWND ws, GmHandle sel, const char* args);
// "exportall": every page as a picture into a folder the author picks.
int tcExportAll(HWND ws, GmHandle sel, const char* args);
// "stripallcmnds": removes the runtime commands after a confirmation.
int tcStripAllCommands(HWND ws, GmHandle sel, const char* args);
// "fgridstyle": a letter-limited entry field drawn as a grid of cells.
int tcGridStyle(HWND ws, GmHandle sel, const char* args);
// "linecount": an entry field's number of text lines.
int tcLineCount(HWND ws, GmHandle sel, const char* args);
// "lineruler": a text's or field's line ruler flag (argument 0 clears).
int tcLineRuler(HWND ws, GmHandle sel, const char* args);
// "entset_isc": a drop-down field's items, separated by "::".
int tcEntrySetItems(HWND ws, GmHandle sel, const char* args);
// "arc": a pie's or arc's start and end angles in degrees.
int tcArcAngles(HWND ws, GmHandle sel, const char* args);
// "transparent": a picture's white becomes transparent.
int tcTransparentWhite(HWND ws, GmHandle sel, const char* args);
// "fontweight": a text's base font weight; attribute codes of weight go.
int tcFontWeight(HWND ws, GmHandle sel, const char* args);
// "debug00": the view's scroll ranges in a message box.
int tcDebugScroll(HWND ws, GmHandle sel, const char* args);
