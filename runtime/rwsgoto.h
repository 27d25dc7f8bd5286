// Going to a page chosen by its title (Select Page), to a field of the tab
// order by its name, and the plain page opening.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

// Command 626: the page titles in the "selpagebyname" dialog titled
// "Select Page", the current page chosen at start; the chosen page is
// turned to. 1 when a page other than the current one was opened.
int rwsSelectPage(HWND page, LPARAM arg = 0);
// The entry of the names equal to name, case ignored; -1 when none (an
// empty name matches nothing).
int rwsTabEntryNamed(const std::vector<std::string>& names, const char* name);
// Moves the focus to the tab entry whose object has that name: a button
// gets the focus mark, a field is entered. 0 without a tab order, for a
// name no entry has, and for a hidden entry.
int rwsGoToField(HWND page, const char* name);
// Opens page n without the view flag (rwsOpenPageEx).
int rwsOpenPage(HWND page, int16_t n, bool entry, int history);
