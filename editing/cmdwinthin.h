// Thin version: the typed command window's lines run only "txwin", "dispmngr", "form_rtc", "insdwg", "usrobj", "anchor" and the vertical words ("tx270", "vertx", "vtext") until the typed command window lands.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Command 920 at the page view: line 0 of the edit window (at most 520
// characters); an empty line gives the view the focus. 1 on success.
int cmdWinReadLine(HWND ws, GmHandle sel, HWND edit);
// One typed line, selection mode only. "txwin" over a text object opens the
// child edit window on it; "dispmngr" opens the Display Manager and
// "form_rtc" the form's runtime commands; "insdwg" inserts a drawing
// file, "usrobj" chooses the user-object drawing tool and "anchor" places
// an anchor on the selected object (or renames a selected anchor); "tx270",
// "vertx" and "vtext" turn a text or field vertical; any other word does
// nothing.
// 1 on success.
int cmdWinRun(HWND ws, GmHandle sel, const char* text);
