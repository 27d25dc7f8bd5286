// The program's folders (program, user home, working), its title and
// version texts, and the system version flags. The same module serves
// both programs; appInitPaths sets it up at start.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

enum { kAppPathMax = 261 };

// Removes the double quotes at both ends of a text that both begins and
// ends with one (in place).
void appStripQuotes(char* line);
// Detects the system, keys the settings (cfgSetKeyNames) and fixes the home
// folder for the run: the setting "UserHomeDir" when it is non-empty now,
// else the program folder. False when a block could not be made.
bool appInitPaths(const char* product, const char* title, const char* exeDir, const char* versionText);
void appFreePaths();

bool appGetExeDir(char* out);                       // false when unknown
void appJoinExeDir(char* out, const char* name);    // absolute names stay
GmHandle appExePathDup(const char* name);           // new block
GmHandle appResolveExePath(const char* path);       // new block
// The user home folder into out (MAX_PATH bytes), without a trailing
// backslash; answers its length, 0 when none could be found. After start,
// the setting is read anew on every call only when it was set at start; else
// the program folder serves for the whole run. Before start (tests, tools)
// the setting when non-empty, else the program folder.
int appGetHomeDir(char* out);
void appSetHomeDir(const char* folder);
// The file name joined to the user home folder into out (MAX_PATH bytes);
// false (out empty) when the result would not fit.
bool appHomePath(char* out, const char* fileName);
void appSetWorkDir(const char* folder);
void appGetWorkDir(char* out);
void appSetLastName(const char* name);
void appGetLastName(char* out);

// Platform id of the system (0 when the version query fails); sets the
// transparent-blit flag and answers native mouse-wheel support.
int appDetectOs(int* nativeWheel);
bool appHasMsimg();

// Version texts: number text "522", build text "Build 014", format "3.0".
void appSetVersion(const char* number, const char* build, const char* format);
void appGetVersionNumber(char* out);
int32_t appGetBuildNumber();
void appGetDottedVersion(char* out);   // "5.22"
void appGetVersionLabel(char* out);    // "Version 5.22"
void appGetBuildText(char* out);
void appGetVersionText(char* out);     // "3.0"
int32_t appGetFormatVersion();         // 300
int32_t appVersionToInt(const char* text);

// The program title (captions, message boxes); the message-box title until set.
void mwSetAppTitle(const char* title);
bool mwGetAppTitle(char* out, size_t size);

// Developer mode of the runtime: the REG_DWORD setting "DeveloperMode" of
// the program's key (0 when absent). The file name is not used: no marker
// file and no built-in access code are looked for.
bool appHasDevMarker(const char* fileName);

// Browses for a folder ("Choose a folder."); true with the path in out.
bool fdlgChooseFolder(HWND owner, const char* root, const char* initial, char* out);
// What runs the chooser: the same arguments, true with the path in out.
// Tests install their own; null restores the shell's browser.
typedef bool (*FdlgFolderRunFn)(HWND owner, const char* root, const char* initial, char* out);
FdlgFolderRunFn fdlgSetFolderRunner(FdlgFolderRunFn run);
// The same chooser as the file layer names it: starts at `initial`.
bool flBrowseFolder(HWND owner, const char* initial, char* out);
