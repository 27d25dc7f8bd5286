// The page window's commands on the values of its boxes: Recalculate,
// Update All Date and Time Fields, the current check box's toggle, Select
// Item, Cut and Paste, and the listing of the page's input boxes.
#pragma once
#include <windows.h>
#include <string>

// 9242: every equation of the current page run again; 1.
int rwsRecalcCmd(HWND w, LPARAM arg);
// 9240: every time and date box of the current page stamped with now; 1.
int rwsUpdateDatesCmd(HWND w, LPARAM arg);
// 9170: the box current when the command arrives toggled when it is a
// check box; 1 when it was toggled.
int rwsToggleCurrentCheck(HWND w, LPARAM arg);
// 9201 "Select Item": the current box's list, or for a picture, picture
// file or text file box the choice of its file; 1 when a value was taken.
int rwsSelectItem(HWND w, LPARAM arg);
// 201 and 203: an open text edit cuts (pastes) its own text, else the
// current box's value is cut (an object or picture pasted); 1 when something
// was cut or the paste reached a box.
int rwsCutCmd(HWND w, LPARAM arg);
int rwsPasteCmd(HWND w, LPARAM arg);
// The current page's input boxes, one line "%d. %s.  Type=%d, DT=%d\r\n"
// each (index, name, kind, data type).
std::string rwsBoxListing(HWND w);
// 9300: builds the listing and lets it go (nothing shows it); 1.
int rwsBoxListingCmd(HWND w, LPARAM arg);
