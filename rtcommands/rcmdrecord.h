// The record and database commands (rcmdRecordCommand, rcmdhandlers.h).
#pragma once
#include <windows.h>

// Makes the existing file the page window's stranger database; false after
// "Can not find stranger database: \r\n %s" when the file is missing.
bool rcmdSetStranger(HWND page, const char* path);
