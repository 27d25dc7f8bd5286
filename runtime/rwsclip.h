// The runtime's private clipboard formats: packed objects, rich text and
// field values, registered once at start.
#pragma once
#include <windows.h>

// Registers "objectFormat" (the object format), "QZ32Text" and "KZLumo" and keeps their ids.
void rwsRegClipFormats(const char* objectFormat);
UINT rwsClipObjFormat();
UINT rwsClipTextFormat();
UINT rwsClipValueFormat();
// At shutdown: empties the clipboard when it holds the object or the rich-text format.
void rwsClipCleanup(HWND w);
