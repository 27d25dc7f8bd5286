// Thin version: the runtime services that the page window's dispatcher and
// its input handlers reach, until their own modules land: forms, records,
// history, printing, View Mode, full screen, pick lists and the database
// tools. Each takes the page window and the command's argument,
// does nothing and answers 0 (failed).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "fillin/ibrec.h"
#include "runtime/rmwframe.h"

// The current picture, picture-file or text-file box chooses its file
// (runtime/rwsfieldfile.cpp); 0 for other boxes or when nothing was chosen.
int rwsSelectFieldFile(HWND view, LPARAM arg);
int rwsFocusFirstVisible(HWND view, LPARAM arg);
int rwsMarkPageChanged(HWND view, LPARAM arg);
