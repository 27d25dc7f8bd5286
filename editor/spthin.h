// Thin version: the spelling engine's frame commands, until spell checking lands.
#pragma once
#include <windows.h>
int spChooseDictionary(HWND frame);
int spChooseLanguage(HWND frame);
// The spelling popup at the screen point; 0.
int spCheckCmd(HWND frame, POINT screen);
// Spell checks the open edit's text through the spelling dialog; non-zero
// when a word was checked. Answers 0: nothing to check.
int txSpellEdit(HWND view, int flag);
