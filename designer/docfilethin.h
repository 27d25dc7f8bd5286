// Thin version: the document file commands of the frame, until the page
// view's file commands land. They return the document window or none.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

HWND docNewAsk(HWND frame);
HWND docNewBlank(HWND frame);
HWND docNewQuickNote(HWND frame);
HWND docOpenDialog(HWND frame, const char* startFolder);
HWND docOpenPath(HWND frame, const char* path);
// Frees the block.
HWND docOpenBlock(HWND frame, GmHandle path);
HWND docOpenRecent(HWND frame, int commandId);
// Frees the block.
HWND docOpenWithPassword(HWND frame, GmHandle pathAndPassword);
