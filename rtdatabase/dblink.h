// Asking for the database a field's or table's database link should name
// instead: the "Change Database Link" dialog over the link.
#pragma once
#include <windows.h>
#include <cstdint>

// Asks for the database a link should name instead of ref (size bytes, in
// and out): a token link keeps its token file's name (the dialog rewrote the
// token), a direct link gets the chosen database. True when one was chosen.
bool dbAskLinkDb(HWND w, char* ref, int32_t size);
