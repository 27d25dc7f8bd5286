// Thin version: the frame services the document file commands call, until
// the frame's own land.
#pragma once
#include <windows.h>
#include <shellapi.h>

// Asks to save a modified document: true when it may close.
bool docAskSave(HWND doc);
// True (after saying so) when no more documents may be opened.
bool mwTooManyDocs(HWND frame);
// Gives the frame's command line the focus.
void mwFocusCommandLine();
// Opens dropped page files as documents; the drop is finished.
void mwOpenDroppedFiles(HWND frame, HDROP drop);
// The frame a page view belongs to.
HWND mwGetFrameOf(HWND view);
