// The custom output command: one named printer set-up of the user's, shown
// as File menu item 1951 and printing the current document through that
// device without changing the chosen printer. Its file: foundation/drvfile.h.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

enum { kDrvCmdSetup = 1950, kDrvCmdRun = 1951, kDrvCmdRunLast = 1957, kDrvCmdBuildMenu = 1958,
       kDrvCmdInRange = 1959 };

// 1950 set-up; 1958 menu (target: the menu, lParam: the command id to insert
// before); 1959 whether lParam is one of 1950 .. 1959; 1951 .. 1957 run the
// stored command on the document (target) with the parameter block in lParam.
bool prnDriverCommand(HWND frame, void* target, int command, LPARAM lParam);
bool drvSetupCommand(HWND owner);
void drvBuildMenu(HWND owner, HMENU menu, int before);
// Prints through the stored device; "Did not complete the custom-driver
// command." when nothing was printed.
bool drvRun(HWND doc, int index, GmHandle params);
bool drvSetupDialog(HWND owner, const char* title, GmHandle* devMode, GmHandle* devNames);
// "ddriver_cmnd_name" over a 32-byte name buffer; true on OK.
bool drvNameDialog(HWND owner, char* name);

// The runtime's parameter block (24 bytes): the two handles are owned by it.
#pragma pack(push, 1)
struct DriverParams {
    unsigned char zero0[6];
    GmHandle a;
    int32_t allPages;   // 1 when first and last were both -1
    int16_t first;
    int16_t last;
    GmHandle b;
    int16_t value;
};
#pragma pack(pop)
static_assert(sizeof(DriverParams) == 24, "driver parameters are 24 bytes");
static_assert(offsetof(DriverParams, a) == 6, "first handle at 6");
static_assert(offsetof(DriverParams, allPages) == 10, "all-pages flag at 10");
static_assert(offsetof(DriverParams, first) == 14, "first page at 14");
static_assert(offsetof(DriverParams, last) == 16, "last page at 16");
static_assert(offsetof(DriverParams, b) == 18, "second handle at 18");
static_assert(offsetof(DriverParams, value) == 22, "value at 22");

GmHandle drvNewParams(GmHandle a, int first, int last, GmHandle b, int16_t value);
void drvFreeParams(GmHandle* block);
bool drvGetParams(GmHandle block, DriverParams* out);
