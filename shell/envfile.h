// The set-up file at the start and end of a run.
#pragma once
#include <windows.h>

// envLoadRecords, then envApplySetup.
bool envLoadSetup(const char* path);
// Hands the loaded values to their owners: the flag colour to rich text,
// the font-list flags, the JPEG options, the colour-window style and
// smooth text.
void envApplySetup();
// Takes the frame's place and tool windows, the JPEG options and the
// lexicon into the records, writes the file and frees the records.
void envSaveSetup(HWND frame, const char* path);
