// Wrappers of the common open and save dialogs. Callers pass a path buffer
// of kFlPathMax characters holding the starting point (a file, a folder or
// nothing) that receives the chosen full path, a default extension without
// its dot, and a filter list: pairs of NUL-terminated texts (description,
// pattern) ended by an empty text, written by callers as one text with "|"
// between the parts and a trailing "|" and turned with flFilterFromBars.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include "foundation/flfile.h"
#include "foundation/gm.h"

char* flFilterFromBars(char* text);   // answers the final NUL
bool flExtPattern(char* out, const char* path);   // out holds kFlPathMax + 1 bytes
int flFilterIndex(const char* filter, const char* pattern);

// Everything one dialog is given. The build functions fill it without
// showing anything (they may change the path buffer, and the save form the
// current folder, as the dialogs' algorithms say); the dialogs run it.
struct FlDialogSetup {
    OPENFILENAMEA ofn;
    char folder[kFlPathMax];
    char custom[2 * kFlPathMax + 8];
    char fileTitle[kFlPathMax];
};
void flBuildOpenDialog(FlDialogSetup* s, HWND owner, const char* title, char* path,
                       const char* defExt, const char* filter);
void flBuildSaveDialog(FlDialogSetup* s, HWND owner, const char* title, char* path,
                       const char* defExt, const char* filter);
void flBuildSaveDialogInDir(FlDialogSetup* s, HWND owner, const char* title, char* path,
                            const char* defExt, const char* filter);

// Runs a built dialog; the real one calls GetOpenFileNameA or
// GetSaveFileNameA. A test installs its own to see the setup and answer.
typedef BOOL (*FlDialogRunFn)(bool save, OPENFILENAMEA* ofn);
FlDialogRunFn flSetDialogRunner(FlDialogRunFn run);   // null restores the real one

bool flOpenDialog(HWND owner, const char* title, char* path, const char* defExt,
                  const char* filter);
// The block (or a new one) receives the name; it is freed and set to none
// when no name was chosen.
bool flOpenDialogBlock(HWND owner, const char* title, GmHandle* block, const char* defExt,
                       const char* filter);
bool flOpenTextDialog(HWND owner, const char* title, char* path);
bool flSaveDialog(HWND owner, const char* title, char* path, const char* defExt,
                  const char* filter);
bool flSaveDialogInDir(HWND owner, const char* title, char* path, const char* defExt,
                       const char* filter);

// Browse buttons beside a file-name edit of a dialog.
bool dlgBrowseFileDef(HWND dlg, const char* title, const char* defFolder, const char* defExt,
                      const char* filter, int editId, bool open);
bool dlgBrowseFile(HWND dlg, const char* title, const char* defExt, const char* filter,
                   int editId, bool open);

// Runs a dialog the caller set up itself, through the installed runner.
BOOL flRunDialog(bool save, OPENFILENAMEA* ofn);
