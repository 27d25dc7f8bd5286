// Thin version: the star rating dialog ("selrating") chooses nothing until
// it is written.
#pragma once
#include <windows.h>
#include <cstdint>

// The user's choice of 1 to count stars in *choice (the current one on
// entry), drawn in the three colours; true when the user chose.
bool dlgPickRating(HWND owner, int16_t count, int16_t* choice, const int32_t colours[3]);
