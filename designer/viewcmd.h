// The frame's smaller view and preference commands: Status, Snap to Rulers,
// the guides switch, the scroll style, the label source editor, the page
// view's Scale commands and the form's Option command.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

int cmdToggleStatus(HWND frame);
int cmdToggleSnap(HWND frame);
int cmdToggleGuides(HWND frame);
// 1226 single page (style 0), 1227 and 1228 continuous (style 2).
int cmdScrollStyle(HWND frame, int id);
int cmdScrollStyleOf(int id);
int cmdLabelSource(HWND frame);
// 1230: accepted, nothing to do.
int cmdViewCommand(HWND frame, int id);
// A Scale command on a page view; 0 when the zoom stays as it is.
int wsCmdZoom(HWND view, int id, GmHandle sel);
// Option... (880): the form options sheet, the recent-file list and the
// view alignment of a form with display flags.
int wsCmdFileOptions(HWND view);
// The plain window text helpers of the typed command window.
int wndGetText(HWND w, char* out, int max);
void wndClearText(HWND w);
