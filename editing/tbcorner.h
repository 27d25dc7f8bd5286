// Corner mode: the corner size of a table's rounded frame edited with the
// corner tool on a temporary rounded rectangle; nests inside table edit
// mode or starts from selection mode, and ends back in the mode it left.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum : int16_t { kTbCornerMode = 31 };
enum : int { kTbCornerPrompt = 9013 };

void tbEditCorner(HWND view, GmHandle table);
LRESULT CALLBACK tbCornerModeProc(HWND view, UINT msg, WPARAM wp, LPARAM lp);
