// Thin version: text-merge batch files, until they land.
#pragma once
#include <windows.h>
int batRunFile(HWND frame, const char* path);
