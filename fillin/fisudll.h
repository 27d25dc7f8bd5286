// The formula library of a form: a Windows library the form names (form
// resource 256) whose exports, called by ordinal, act as box formulas
// written "@" and a number. The library is looked for only in the form's
// own folder and loaded by its full path, after the user agreed once for
// the form when the runtime asks before running programs.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum : uint32_t { kFisResUserDll = 256 };
enum { kFisFormulaChars = 80 };

#pragma pack(push, 1)
// What the fill-in state keeps of the library (its userDll block).
struct FisUserDllRec {
    HMODULE module;     // the loaded library; none until loaded
    int32_t consent;    // kFisDll* below
};
#pragma pack(pop)
static_assert(sizeof(FisUserDllRec) == 8, "formula library record is 8 bytes");
enum : int32_t { kFisDllNotAsked = 0, kFisDllAllowed = 1, kFisDllDeclined = 2 };

// Loads the form's library and keeps it in the fill-in state (an instance
// already kept is freed first); the instance, or none when the form names
// none, the user declined, or loading failed ("Failed to load %s").
HMODULE fisLoadUserDll(HWND w);
// Frees the kept instance; the user's answer is kept with the form.
void fisFreeUserDll(HWND w);
// Frees the instance and the record (the fill-in state is going).
void fisReleaseUserDll(HWND w);
// The kept instance; none.
HMODULE fisUserDllInstance(HWND w);

// The formula text of box n: 0 when it does not start with "@" or nothing
// follows; 1 when the rest is no integer, its low 16 bits are 0, or no
// library is at hand; else the low 16 bits of the export's result. Without
// a kept instance the library is loaded for this call only.
int16_t ibRunDllFormula(HWND w, int16_t n, const char* text);
// Calls export `ordinal` with (window, n); 0 for no instance or no export.
int16_t dllCallOrdinal(HWND w, HMODULE instance, uint16_t ordinal, int16_t n);
// The library file that would be loaded: resolved in the form's folder
// (out holds MAX_PATH bytes); false when the form names none or the form
// has no folder.
bool fisUserDllPath(HWND w, char* out, char* named);
