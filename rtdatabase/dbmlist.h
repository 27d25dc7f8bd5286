// The database list of a form: the record databases used with it, kept in
// the form log (tag 2) so that it travels with the form on this machine.
//
// DbList, one movable block, little-endian:
//   +0  u32  total length
//   +4  i16  317
//   +6  i16  number of items
//   +8  8 bytes zero
//   +16 the items, each right after the previous one
// DbListItem:
//   +0  u32  item length = 11 + the three text lengths
//   +4  i16  316
//   +6  u8   removed flag (1 = no longer in the list)
//   +7  u8   mismatch mark, used only while the list is checked
//   +8  display name, NUL-terminated; then the database path (relative to
//       the form's folder when it lies there, else absolute) and a third
//       text (written empty), each NUL-terminated
// Readers trust no length: an item that is too short, reaches past the list
// or lacks its three NULs ends the list there.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "foundation/gm.h"

enum : int16_t { kDbmListKind = 317, kDbmItemKind = 316 };
enum { kDbmListHead = 16, kDbmItemFixed = 8, kDbmUniqueTries = 32000 };

struct DbmItem {
    std::string name;
    std::string path;
    std::string third;
    bool removed = false;
    bool mismatch = false;
};

// The items of a list block (none for a damaged head).
std::vector<DbmItem> dbmParse(GmHandle list);
// A new list block of the items (removed ones too); none when memory fails.
GmHandle dbmPackItems(const std::vector<DbmItem>& items);

GmHandle dbmNewList();
// A new item block; the path made relative to the form's folder when it
// lies there.
GmHandle dbmNewItem(HWND page, const char* name, const char* path, const char* third);
// The list with the item appended (may move: use the answer).
GmHandle dbmAddItem(GmHandle list, GmHandle item);
// The list with the first non-removed item of that name cut out.
GmHandle dbmRemoveByName(GmHandle list, const char* name);
bool dbmHasName(GmHandle list, const char* name);
// A copy of the first non-removed item whose path equals the path as stored
// or after both are made absolute (case ignored); none when none.
GmHandle dbmFindByPath(HWND page, GmHandle list, const char* path);
bool dbmNameByPath(HWND page, GmHandle list, const char* path, std::string* name);
// The name with the first free "(n)" suffix; false after 32000 tries.
bool dbmUniqueName(GmHandle list, std::string* name);
GmHandle dbmPackList(GmHandle list);

// The same on parsed items.
bool dbmItemsHaveName(const std::vector<DbmItem>& items, const char* name);
int dbmItemsFindPath(HWND page, const std::vector<DbmItem>& items, const char* path);
bool dbmItemsUniqueName(const std::vector<DbmItem>& items, std::string* name);
// The stored form of a path: relative to the form's folder when it lies
// there (no "..\" step), else as given.
std::string dbmStoredPath(HWND page, const char* path);
// The absolute path of a stored one.
std::string dbmAbsolutePath(HWND page, const std::string& stored);
