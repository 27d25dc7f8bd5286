// Thin version: the spelling engine's frame commands, until spell checking lands.
#include "editor/spthin.h"
int spChooseDictionary(HWND) { return 0; }
int spChooseLanguage(HWND) { return 0; }
int spCheckCmd(HWND, POINT) { return 0; }
int txSpellEdit(HWND, int) { return 0; }
