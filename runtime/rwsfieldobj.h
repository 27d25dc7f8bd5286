// Objects in the fields of a runtime page window: a packed object put into
// an object field (command 150), a library object dropped on one (156), a field's value shown full size in the
// object viewer (9400), the selection list of the box the popup noted
// (9712), the command text of the object under a point of the full-screen
// window, and the tool-mode test of the frame's menus.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Data type of the object fields, which hold packed objects.
enum : int16_t { kRwsDtObject = 10 };

// Command 150: the packed object tree in the block goes into the current
// box when that is an object field (data type 10), fitted to the box. The
// block is freed. 1 when the value changed.
int rwsSetFieldObject(HWND page, LPARAM block);
// Command 156: an object tree dropped from a library window goes into the
// first object field whose rectangle holds the tree's centre, which is then
// entered. The tree is freed in every case. 1 when a field took it.
int rwsDropLibraryObject(HWND page, LPARAM tree);
// Whether a current box of this data type can be shown full size: 10, 11,
// 12 and 23.
bool rwsShowsFullSize(int16_t dataType);
// Command 9400: the current box's value as an object in a new object
// viewer centred on the screen, a bitmap at its natural size, a picture at
// its full size. The viewer; none when the box has no such value.
HWND rwsViewFullSizeWnd(HWND page);
int rwsViewFullSize(HWND page, LPARAM arg = 0);
// The box the "Edit Selection List" popup is shown for (-1 forgets it).
void rwsNoteListBox(HWND page, int16_t box);
int16_t rwsNotedListBox(HWND page);
// Command 9712: the noted box's list in the "Edit List" dialog; the note is
// forgotten. 1 when the list was edited.
int rwsEditSelectionList(HWND page, LPARAM arg = 0);
// The command text of the topmost object under the client point (page
// mapping of the window): a text's, table's or label's link there, a
// button's command; a calendar takes the click itself. A new text the
// caller frees; none.
GmHandle rwsObjectCommandAt(HWND page, POINT client);
// Whether the window's mode is one of the runtime's tool modes 1001 to 1003
// (form set-up, its second step, a page without input).
bool rwsInToolMode(HWND page);
