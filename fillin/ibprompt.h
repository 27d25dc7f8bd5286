// What the message line says about the input box under the pointer: the
// box's name, the display name of its data type and the field's help
// message, or for a box that names a file, that file.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

// Whether box n's data type holds a file name (12, 13, 20, 21, 23).
bool ibNamesFile(HWND w, int16_t n);
// The prompt parts of box n: its name ("%s (%d, %d)" for a table cell),
// its data type (0 for a box that is no field) and the field's help message
// (property 128, empty when it has none). False for an invalid n (the
// parts empty).
bool ibPromptParts(HWND w, int16_t n, char* name, size_t nameSize, int16_t* dataType, char* help,
                   size_t helpSize);
// Shows box n's prompt and name in the message line; n < 0 clears them.
// A form that hides its status texts shows nothing.
void fisShowBoxPrompt(HWND w, int16_t n);
