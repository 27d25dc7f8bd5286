// The program's default font for text the shell draws on pages: captions
// of fields and the labels of entry references.
#pragma once
#include <windows.h>

// A new font of the default face and size (Arial, 9 points, height in page
// units); the caller deletes it. None when it cannot be made.
HFONT mwCreateDefaultFont();
