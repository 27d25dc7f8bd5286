// The frame's records: FrameData (window long 4, the tool windows and their
// flags) and FrameInfo (window long 8, the MDI client, the data window, the
// splitters and the clipboard chain), and the main frame handle. A null frame
// argument means the main frame; a frame without its record answers 0.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "foundation/wnd.h"

enum { kMwLongFont = 0, kMwLongData = 4, kMwLongInfo = 8, kMwExtraBytes = 20 };
// Tool-window flag bits.
enum : uint16_t { kMwToolStatus = 0x1, kMwToolTop = 0x2, kMwToolLeft = 0x8, kMwToolRight = 0x20,
                  kMwToolCmdLine = 0x100, kMwToolStdBar = 0x400 };

#pragma pack(push, 1)
struct FrameData {
    uint16_t toolFlags;
    HWND editTools;     // area 8
    HWND drawTools;     // area 2
    HWND stdBar;        // area 1024
    HWND status;        // area 1
    HWND rightStrip;    // area 32, none when hidden
    HWND cmdLine;       // area 256, none when hidden
};
struct FrameInfo {
    int32_t size;
    int32_t flags;      // 0x1 the screen is at least 800 pixels wide
    char newFormText[64];
    HWND client;
    HWND dataWnd;
    HWND split1Pane, split1Neighbour;
    HWND split2Neighbour, split2Pane;
    HWND nextViewer;
};
#pragma pack(pop)
static_assert(offsetof(FrameData, editTools) == 2, "edit tools at 2");
static_assert(offsetof(FrameData, cmdLine) == 22, "command line at 22");
static_assert(sizeof(FrameData) == 26, "frame data is 26 bytes");
static_assert(offsetof(FrameInfo, newFormText) == 8, "new-form text at 8");
static_assert(offsetof(FrameInfo, client) == 72, "MDI client at 72");
static_assert(offsetof(FrameInfo, nextViewer) == 96, "next viewer at 96");
static_assert(sizeof(FrameInfo) == 100, "frame info is 100 bytes");

void mwSetFrame(HWND frame);
HWND mwGetFrame();

// Records: made at creation, freed at close.
bool mwCreateFrameInfo(HWND frame);
void mwFreeFrameInfo(HWND frame);
bool mwCreateFrameData(HWND frame, uint16_t toolFlags);
void mwFreeFrameData(HWND frame);
// Copies of the records; false (zeroed) without one.
bool mwGetFrameData(HWND frame, FrameData* out);
bool mwGetFrameInfo(HWND frame, FrameInfo* out);
void mwPutFrameData(HWND frame, const FrameData& data);
void mwPutFrameInfo(HWND frame, const FrameInfo& info);

HWND mwGetMDIClient(HWND frame);
HWND mwGetMDIClient();
void mwSetMDIClient(HWND frame, HWND client);
void mwSetWideScreen(HWND frame, bool on);
bool mwIsWideScreen(HWND frame);
void mwSetNewFormText(HWND frame, const char* text);
// Copies the text (64 bytes); whether it is non-empty.
bool mwGetNewFormText(HWND frame, char* out);
HWND mwGetDataWnd(HWND frame);
void mwSetDataWnd(HWND frame, HWND data);
HWND mwGetNextViewer(HWND frame);
void mwSetNextViewer(HWND frame, HWND next);
void mwSetSplitPaneH(HWND frame, HWND pane);
void mwSetSplitPaneV(HWND frame, HWND neighbour, HWND pane);

HWND mwGetToolBox(HWND frame);
HWND mwGetMainToolBox();
HWND mwGetStdBar(HWND frame);
HWND mwGetStatusWnd(HWND frame);
HWND mwGetEditTools(HWND frame);
HWND mwGetCommandLine(HWND frame);
HWND mwGetRightStripOf(HWND frame);

int mwGetFrameBarsHeight1();
int mwGetFrameBarsHeight2();
int appGetMasterSwitch();
void mwGetBasePageName(char* out);
