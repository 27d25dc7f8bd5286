// Thin version: the command language's script runner, until the command
// language lands.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Runs the script text (taken over and freed) on the page window for the
// box (-1 none); answers 1, as for a script without commands.
int rcmdRunScript(HWND w, int16_t box, GmHandle text);
