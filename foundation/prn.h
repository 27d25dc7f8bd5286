// The printer layer: the one chosen printer of the program (its DEVMODE and
// DEVNAMES blocks and an information context), its resolution and
// unprintable offsets, printer DCs for print runs, conversion between
// printer dots and page units (1440 per inch), and the saved printer set-up.
// Every call into the platform's printing goes through the backend of
// foundation/prnbackend.h, which a test replaces.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

// Bytes of the public DEVMODE: the Windows 95 / NT 4 fields up to and
// including the two reserved fields after dmDitherType.
enum { kPrnDevModePublic = 148 };
static_assert(offsetof(DEVMODEA, dmPanningWidth) == kPrnDevModePublic,
              "public DEVMODE ends before the panning fields");

#pragma pack(push, 2)
// Where a print run keeps its printer DC.
struct PrinterDCRec {
    HDC dc;
    int16_t paper;          // own paper code the DC was last set to
    int16_t orientation;    // 2 landscape, else portrait
    int16_t copies;
    unsigned char devmode[kPrnDevModePublic];   // public part of the DEVMODE used
};
#pragma pack(pop)
static_assert(sizeof(PrinterDCRec) == 158, "printer DC record is 158 bytes");
static_assert(offsetof(PrinterDCRec, devmode) == 10, "DEVMODE copy at 10");

struct PrinterMetrics {
    int32_t offsetX, offsetY;              // dots
    int32_t resX, resY;                    // dots per inch
    int32_t physWidth, physHeight;         // dots
    int32_t printWidth, printHeight;       // physical - 2 x offset, dots
    int32_t physWidthPage, physHeightPage; // page units
    int32_t printWidthPage, printHeightPage;
};
static_assert(sizeof(PrinterMetrics) == 48, "twelve int32 metrics");

// DevNamesBlock: int32 length (n + 6), int16 type 314, n bytes of DEVNAMES.
enum { kDevNamesBlockType = 314 };

// Start and end.
bool prnStartSaved(HWND owner);
bool prnStart(HWND owner, const char* setupFile);
void prnFree();
HDC prnCreateIC(GmHandle devNames);   // the caller deletes it
HDC prnGetIC();

// Units and metrics.
int32_t prnDotsToPage(int32_t n);
int32_t prnDotsToPageY(int32_t n);
int32_t prnPageToDots(int32_t n);
void prnGetResolution(int32_t* x, int32_t* y);
// The printer resolution the layer holds: the chosen printer's, else the
// conversions' default of 300 dots an inch.
void prnGetDpi(int32_t* x, int32_t* y);
void prnSetMetrics(HDC dc);
void prnSetResolutionFromDC(HDC dc, int32_t* width, int32_t* height);
void prnGetPageMetrics(HDC dc, PrinterMetrics* m);
bool prnGetPhysOffset(HDC dc, int32_t* x, int32_t* y);
bool prnGetOffsetRect(RECT* rect);

// Device contexts.
void prnApplyOverrides(DEVMODEA* dm, int paper, int orientation, int copies);
int16_t prnPaperToDevMode(int paper);
HDC prnCreateDCEx(HWND owner, int paper, int orientation, int copies, PrinterDCRec* rec);
HDC prnCreateDC(HWND owner, int paper, int orientation, int copies);
HDC prnResetDC(HWND owner, int paper, int orientation, int copies, PrinterDCRec* rec);
void prnDeleteDC(PrinterDCRec* rec);
int prnGetCaps(WORD capability, char* out);

// Switching the stored device (the IC is not touched).
void prnSwapDevice(GmHandle* devMode, GmHandle* devNames);
void prnPushDevice(GmHandle devMode, GmHandle devNames, bool push);

// Identity.
bool prnGetDefault(GmHandle* devNames, GmHandle* devMode);   // new blocks, the caller frees
bool prnIsDefault();
bool prnSameDevNames(GmHandle a, GmHandle b);
bool prnSameDevMode(GmHandle a, GmHandle b);
GmHandle prnDevNamesBlock(GmHandle devNames);                // new block, the caller frees
GmHandle prnCurDevNamesBlock();
bool prnGetDeviceName(GmHandle devNames, char* buf, int size);
int prnCurDeviceName(char* buf, int size);

// Checks of blocks that came from outside (a saved set-up file).
bool prnDevNamesValid(const void* p, uint32_t size);
bool prnDevModeValid(const void* p, uint32_t size);

// Set-up and storage.
bool prnSetup(HWND owner, bool* namesChanged, bool* modeChanged);
bool prnSetupCommand(HWND owner);
bool prnLogPath(char* out);   // MAX_PATH bytes
bool prnSaveInfo(HWND owner, const char* path);
bool prnWriteSetupFile(const char* path, GmHandle devMode, GmHandle devNames);
bool prnReadSetupFile(HWND owner, const char* path, GmHandle* devMode, GmHandle* devNames);

// Errors of the common print dialog.
bool prnErrorText(DWORD code, char* out, size_t size);
bool prnReportError(HWND owner, const char* text);
