// Links in the open edit's text.
#pragma once
#include <windows.h>

// File Link (1137) and General Command (1138); 1 when the text changed.
int txLinkCmd(HWND window, int id);
