// The program's title and the user home folder, where its small "~" files live.
#pragma once
#include <cstddef>

// Copies the program title (as shown in captions); true when there is one.
bool mwGetAppTitle(char* out, size_t size);
// The user home folder into out (MAX_PATH bytes), without a trailing
// backslash: the setting "UserHomeDir" when defined, else the program
// folder. Answers its length, 0 when none could be found.
int appGetHomeDir(char* out);
// The file name joined to the user home folder into out (MAX_PATH bytes);
// false (out empty) when the result would not fit.
bool appHomePath(char* out, const char* fileName);
