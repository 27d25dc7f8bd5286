// Pick lists at run time: an entry or list box's items in an in-place
// drop-down under the box (the fill-in engine's hooks rwsDropList and
// rwsShowDropDown), and the choice put into the box (command 9631).
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "fillin/ibrec.h"
#include "foundation/gm.h"

enum : int16_t { kPlEntryListId = 9631 };

// Lines a drop-down of that many items shows: more than 11 show 12; 0
// items show none.
int plDropLines(int items);
// Items of the text ("\n" between them), each cut before "::" when the items
// carry commands.
std::string plDisplayItems(const std::string& items, bool commands);
bool plShowDropDown(HWND view, InputBoxRec* box, GmHandle items, char separator, const char* current, int sort,
                    int id);
bool plDropDownEntry(HWND view, InputBoxRec* box);
// Command 9631: the drop-down's ending notification; 1 when a choice was
// put into the current box.
int plOnSelect(HWND view, WPARAM wp, LPARAM lp);
