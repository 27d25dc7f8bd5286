// Thin version: a user object's click action does nothing until user objects are filled by a click.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// The action word of a user object (type 210): its "activated" field (type
// data offset 12); 0 for any other object or a record too short to hold it.
int32_t usrGetAction(GmHandle obj);
// Runs the user object's click action by its action word.
void usrClickAction(HWND ws, GmHandle obj, const char* homeDir);
