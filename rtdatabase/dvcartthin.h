// Thin version: the cart variant of a DataView window as a plain popup that lists the item names of the cart file, until the DataView lands.
#pragma once
#include <windows.h>
#include <cstdint>

// The cart window titled as given, owned by the owner's top window, at the
// rectangle (screen pixels), its control id kept; none when it cannot be
// made.
HWND dvCreateCartWindow(HWND owner, const char* title, const RECT* rect, int id);
// Shows the database file's record names; 1 when the file was read.
int dvOpenDbFile(HWND w, const char* path);
// Reads the file again.
void dvReload(HWND w);
void dvSelectLastRow(HWND w);
void dvMarkChanged(HWND w);
// The names of the fields shown, separated by the delimiter.
void dvSetShownFields(HWND w, const char* list, char delimiter);
void dvSetColumnWidths(HWND w, const int32_t* widths, int32_t count);
void dvSetUniformWidth(HWND w, int32_t width);
void dvSetFont(HWND w, const char* face, int32_t size);
// The record names listed, each followed by a line feed.
int32_t dvListedNames(HWND w, char* out, int32_t size);
