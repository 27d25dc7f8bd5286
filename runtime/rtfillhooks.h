// The runtime's bodies of the fill-in engine's hooks (fillin/fishooks.h) and
// of its part of page drawing, installed by the runtime's start.
#pragma once
#include <cstdint>

// Fills the hook table with the runtime bodies that exist (the rest keep the
// design program's) and installs the engine's page-drawing hooks.
void rtInstallFillInHooks();
// 16 screen pixels in page units: the width of a box's list button.
int32_t rtListButtonWidth();
