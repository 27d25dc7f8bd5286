// Commands whose bodies are not built yet. Both programs grey them in their
// menus (as the menu-state code of each frame opens a popup) and show their
// tool buttons disabled, so no item is offered that does nothing. The list
// is one table (foundation/cmdpend.cpp); the module that builds a command's
// body takes its id off the table, and the command lights up.
#pragma once
#include <windows.h>
#include <cstdint>

enum CmdPendProgram : uint8_t { kPendDesign = 1, kPendRuntime = 2, kPendBoth = 3 };

// One row: commands first..last of the programs named, waiting for the
// open issue that builds them.
struct CmdPending {
    int16_t first, last;
    uint8_t programs;
    int16_t issue;
    const char* what;
};

const CmdPending* cmdPendingRows(int* count);
// The row holding the command for the program (runtime or design); none
// when the command is built.
const CmdPending* cmdPendingRow(int id, bool runtime);
// For the program that runs (appIsRuntime).
bool cmdIsPending(int id);
// Greys every pending item of the popup, and every submenu entry of it whose
// commands are all pending (looked at to any depth); items already grey stay
// grey, the others keep their state. The menu bar takes the same pass at
// the frame's creation, so whole pending popups are grey on the bar too.
// The number of items greyed. A command for which answered (when given)
// returns true is left alone: the mode the caller is in handles it.
typedef bool (*CmdAnswered)(int id);
int cmdGreyPending(HMENU menu, CmdAnswered answered = nullptr);
// Whether every command of the popup, to any depth, is pending (a popup
// without commands counts as pending).
bool cmdAllPending(HMENU popup);
