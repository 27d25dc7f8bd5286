// The command help file "cmndhelp.txt" beside the program: one line per
// command word, "word::line 1::line 2::line 3"; and the small text helpers
// of the command dialogs.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// The help file's path in the running program's folder (out: MAX_PATH bytes).
bool cmdHelpPath(char* out);
// The help of the word (case-blind) as lines joined by CR LF (new block);
// none when the file or the word is missing.
GmHandle cmdHelpText(const char* path, const char* word);
// The same for one line of the file; false when the line is no entry for it.
bool cmdHelpFromLine(const char* line, const char* word, GmHandle* out);
// A blank and the word appended to the text (the block grown, or a new one);
// an empty word changes nothing. Answers the text, the old one on failure.
GmHandle hypAppendWord(GmHandle text, const char* word);
// Empties the clipboard and hands it the block as CF_TEXT; false when the
// clipboard cannot be opened or refuses it (the block stays the caller's);
// on success the block is freed.
bool clipSetText(HWND window, GmHandle block);
