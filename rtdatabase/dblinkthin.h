// Thin version: asking for another database to link to, until the database tools land.
#pragma once
#include <windows.h>
#include <cstdint>

// Asks for the database a link should name instead of ref (size bytes, in
// and out); true when one was chosen. Nothing is asked yet: false.
bool dbAskLinkDb(HWND w, char* ref, int32_t size);
