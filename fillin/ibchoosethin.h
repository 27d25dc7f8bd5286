// Thin version: the picture, picture-link and text-file choosers of boxes
// choose nothing until they are written.
#pragma once
#include <windows.h>
#include <cstdint>

// True when a picture, a picture file name or a text file name was stored
// into box n; false.
bool ibChooseImage(HWND w, int16_t n);
bool ibChooseImageFile(HWND w, int16_t n);
bool ibChooseTextFile(HWND w, int16_t n);
