// The runtime's private clipboard formats: packed objects, rich text and
// field values, registered once at start; a field's value put on the
// clipboard, and objects and pictures taken from it for picture fields.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Registers "objectFormat" (the object format), "QZ32Text" and "KZLumo" and keeps their ids.
void rwsRegClipFormats(const char* objectFormat);
UINT rwsClipObjFormat();
UINT rwsClipTextFormat();
UINT rwsClipValueFormat();
// At shutdown: empties the clipboard when it holds the object or the rich-text format.
void rwsClipCleanup(HWND w);

// The formats a paste looks for, in the order it takes them: the object
// format, rich text, CF_TEXT, CF_ENHMETAFILE, CF_METAFILEPICT, CF_BITMAP,
// CF_DIB and the field-value format (the private ones 0 before
// registration).
enum { kRwsPasteFormatCount = 8 };
void rwsPasteFormats(UINT out[kRwsPasteFormatCount]);
// The first format of that list on the clipboard; 0 when none is.
UINT rwsFirstPasteFormat();
// 1 when any format of the list is on the clipboard.
int rwsClipHasData(HWND w);

// Puts a field value on the clipboard by its kind: shorts, longs, floats and
// doubles as CF_TEXT (the last two in the field's number format), a text as
// CF_TEXT, packed objects (88) in the object format without their kind word,
// kind 1025 whole in "KZLumo", kind 140 nowhere; any other kind as an object.
// 1 when something went onto the clipboard; 0 for no value.
int rwsCopyFieldValue(HWND w, GmHandle value, int32_t format);
// A new block holding the text of a text value (the bytes after the 6-byte
// head, its NUL included); none unless the length word is at least 6, lies
// inside the block and a NUL ends the text within it.
GmHandle rwsTextOfValue(GmHandle value);
// An object tree for a picture field from the clipboard's first paste
// format: the object format unpacked, CF_BITMAP or CF_DIB made into a
// picture; none for every other format.
GmHandle rwsPasteFieldValue(HWND w);
// 1 when the first paste format on the clipboard is the object format,
// CF_BITMAP or CF_DIB.
int rwsCanPasteFieldValue(HWND w);
// WM_DRAWCLIPBOARD of the frame: passed on to the next viewer of the
// frame's chain (none: nothing); answers 0.
LRESULT rmwOnDrawClipboard(HWND frame, WPARAM wp, LPARAM lp);
