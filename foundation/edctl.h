// Edit-control helpers and the multi-line edit that takes dropped files.
#pragma once
#include <windows.h>
#include <cstdint>

// Line 0 into buf (at most max - 1 characters, terminated); its length.
int edGetLine(HWND edit, char* buf, int max);
void edAppendText(HWND edit, const char* text);
// Appends CR LF when the last line is not empty.
void edEnsureNewLine(HWND edit);
// Appends every line of the file, each ended by CR LF, after a line break
// when the edit's last line is not empty; lines longer than 511 characters
// come in pieces. 0 when the file cannot be read.
int edAppendFile(HWND edit, const char* path);
// Dropped paths of this length or more are skipped.
enum { kEdDropPathMax = 520 };
// A multi-line edit over the container's client area, child of owner, that
// takes Tab as text, Esc as Cancel of the dialog three parents up, and
// appends dropped files.
HWND edCreateDropEdit(HWND owner, HWND container, int id);
