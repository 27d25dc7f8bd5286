// The form-author box of a runtime page window (command 810).
#pragma once
#include <windows.h>
#include <string>

// The form's author text (its resource 2) up to its end; empty when none.
std::string rwsAuthorText(HWND page);
// The dialog "Author" ("About Form Author") showing the text, with its one
// button OK; without a text the information box "No information on the
// author". Always 1.
int authorShow(HWND page, LPARAM arg = 0);
