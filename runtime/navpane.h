// The navigation pane: an open project (*.ppj) as a tree docked at the
// left edge of the frame's client area, the child dialog "nav_ctrl".
// Selecting an item opens its file; with editing on, the project is built,
// rearranged and saved from the pane's menus.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <string>

// The frame's commands the pane sends: open a file (a new text block),
// the pane's rectangle, before and after adding a file.
enum { kNavPaneIdOpen = 0, kNavPaneIdRect = 1, kNavPaneIdBeforeAdd = 2, kNavPaneIdAfterAdd = 3 };
extern const int16_t kNavPaneFrameIds[4];   // 111, 936, 937, 938
enum { kNavPaneTree = 100, kNavPaneClosed = 914, kNavPaneSized = 969 };

// The existing pane, or a new one for the project (an empty path: none).
HWND navPaneCreate(HWND frame, const char* path, const int16_t* ids = kNavPaneFrameIds, int count = 4,
                   bool edit = false);
// "Project" > "New...": a new project saved to a chosen file; none after
// Cancel.
HWND navPaneNewProject(HWND frame, const int16_t* ids = kNavPaneFrameIds, int count = 4);
HWND navPaneWindow();
int navPaneWidth();
void navPaneSetRect(const RECT* r);
// "%d %s": the width (the last one when closed) and the project's path.
void navPaneStateText(char* out, size_t size);
bool navPaneGetPath(char* out);   // kFlPathMax bytes

// ---- Window-free parts ----
// The file an item names: a relative name joined to the project's folder
// (once more when the first join still leaves it relative).
std::string navPaneItemPath(const char* projectPath, const char* fileName);
