// The record list dialog ("olbeditlist"): the names of a set of records,
// which the user may write to a text file or copy into a new database.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// True when the dialog closed with OK. Without `extended` the options end at
// "Export record names".
bool recListDialog(HWND owner, const char* caption, const char* message, const char* helpKeyword, GmHandle lib,
                   const int32_t* slots, int32_t count, bool extended);
