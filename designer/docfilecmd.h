// The frame's file commands routed to the document file commands.
#pragma once
#include <windows.h>

// True when the id was one of them.
bool docFileCommand(HWND frame, int id, LPARAM lp);
