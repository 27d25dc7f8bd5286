// Thin version: the node commands take only Undo, Select All and Go To (the other node commands, Cut, Paste and Clone beep); the reshape popup shows nothing, until the node commands land.
#pragma once
#include <windows.h>

// 0 when the command was taken, 1 when the base procedure is to have it.
int epCommand(HWND ws, int id, LPARAM lp);
// 1 shown, 0 for another kind.
int popReshapeMenu(HWND owner, LPARAM screenPos);
