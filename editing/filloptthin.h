// Thin version: the Image Fill Option dialog answers Cancel until object editing's "filloptn" dialog lands.
#pragma once
#include <windows.h>
#include <cstdint>

// True on OK with the chosen fill option in *option; false leaves it.
bool dlgImageFillOption(HWND owner, int flags, int16_t* option);
