// The form set-up tool: a form whose user objects (type 210, its set-up
// objects) are filled once before use is opened in set-up mode (menu
// "zoltformsetup", title "Setup Zolt Form", page mode 1001), and saved by
// the finishing dialog "fs_finish". Also the text merge's tool commands.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "foundation/gm.h"

enum { kFsuMode = 1001, kFsuCmdOpen = 9320, kFsuCmdFinish = 9420, kFsuCmdResetAll = 9319 };

// Frame command 9320: the page window of the form set up, or none.
HWND fsuOpenForm(HWND frame, const char* path);
int fsuOpen(HWND frame);
int fsuToolCommand(HWND frame, int command);
LRESULT CALLBACK fsuWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
// Makes fsuWndProc the page window's procedure and its base procedure too,
// so a mode started from it (the text fill) ends back in it; fsuRestoreBase
// puts the page window's own base procedure back.
void fsuInstallProc(HWND page);
void fsuRestoreBase(HWND page);
// Commands 9101 and 9420 in set-up: true when the set-up ended.
bool fsuFinish(HWND page);
void fsuEnd(HWND page, bool save);
void fsuInitMenu(HWND frame, HMENU popup);
// The set-up object under the mouse that carries the red frame; none.
GmHandle fsuHighlighted();
// Reset All (9319): every set-up object of the current page loses what it
// was filled with (a reusable object's held content); the form is marked
// modified when one did. Answers how many were emptied.
int fsuResetAll(HWND page);

// The user objects of a page record: every object of its list in order,
// with its members and attached objects.
std::vector<GmHandle> fsuUserObjects(GmHandle page);

// The first page (from 0) holding a user object, its object into *obj; -1
// when none does. Pages loaded for the search other than `current` are
// unloaded again.
int fsuFindSetupPage(HWND page, int current, GmHandle* obj);

// The finishing dialog's choice: 0 save to the form's file, 1 save as the
// named file, 2 finish without saving; -1 "Don't finish yet".
struct FsuFinishChoice {
    int choice;
    char path[MAX_PATH];
};
// The check of a choice before it is carried out: 0, or the text to show.
const char* fsuCheckChoice(const FsuFinishChoice& c);
// The dialog (a test seam replaces it); false for "Don't finish yet".
typedef bool (*FsuFinishDialogFn)(HWND owner, FsuFinishChoice* c);
FsuFinishDialogFn fsuSetFinishDialog(FsuFinishDialogFn fn);
