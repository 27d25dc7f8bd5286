// Tip of the Day: the tip file's grammar and the "Tip_of_Day" dialog.
//
// A tip file is text read line by line in pieces of at most 1023 bytes (a
// longer line counts as several). Blanks, CR and LF at both ends are
// trimmed; an empty line or one starting with ";" is a comment; every other
// line is one tip, counted from 0. Inside a tip "::" is a line break.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

std::vector<std::string> tipParse(const char* text, size_t n);
// The tip's text as shown: every "::" turned into CR LF.
std::string tipExpand(const std::string& tip);
// The index to store after tips up to highest were shown.
int tipNextIndex(int highest, int count);
// Reads the tips of a file: 0, or -1 missing, -2 not readable, -3 no tips.
int tipLoadFile(const char* path, std::vector<std::string>* tips);
// The message for an error of tipLoadFile.
std::string tipErrorText(int error, const char* path);

// Shows the dialog; non-zero when closed with Close. *index is the tip to
// show next time; *show the check box (changed only by Close).
int tipShowDialog(HWND owner, const char* path, int* index, int* show);
