// The runtime's start: the command line and its options, the single
// instance, the start file and project, the "startup" dialog and the launch
// of the design program.
#pragma once
#include <windows.h>
#include <cstdint>

#pragma pack(push, 1)
struct CmdLineOpt {
    char name[16];
    int16_t kind;      // 0 not an option, 1 the "-rb" family, 2 the "-rc" family
    int16_t variant;   // 0 normal, 1 minimised, 2 hidden
};
#pragma pack(pop)
static_assert(sizeof(CmdLineOpt) == 20, "option row is 20 bytes");

// The entry's first step, before anything else: program level 1, the
// runtime flag and the version texts, as the design program's entry sets them.
void rtInitSwitches();
// The entry's start: none when another instance took the line, a class did
// not register or the frame was not created. *client receives the MDI client.
HWND rtStartApp(HINSTANCE inst, HINSTANCE prev, const char* product, const char* title,
                const char* className, const RECT* rect, HWND* client, const char* cmdLine, int show);
// True when the first word is an option with text after it; *minimized from its variant.
bool rtParseCmdLine(const char* cmdLine, bool* minimized);
int rtFindOption(const CmdLineOpt* table, int rows, const char* word, int* variant);
const CmdLineOpt* rtOptionTable(int* rows);
// The line with a leading and trailing double quote removed (in place) when it has both.
void rtStripQuotes(char* line);
void rtOpenStartFile(HWND frame, int complain);
void rtOpenStartProject(HWND frame, int complain);
int rtStartupDialog(HWND frame);
// The start dialog's OK: the two texts stored relative to the home folder
// ("" for an empty box); exposed for the dialog and its tests.
void rtStoreStartup(const char* file, const char* project);
// The design program's file name in the program folder ("" when none).
void rtFindDesigner(int level, char* out);
// Forgets the cached name (a test changes the program folder's files).
void rtForgetDesigner();
// 1 when the design program was started, 0 when none was found or it failed.
int rtLaunchDesigner(HWND frame, const char* formPath);
// Runs the loop of the runtime until WM_QUIT; answers its wParam.
int rtMessageLoop(HWND frame, HWND client);
