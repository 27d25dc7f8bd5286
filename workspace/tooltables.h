// The item tables of the design program's tool palettes and the areas and
// styles the frame gives them.
#pragma once
#include "workspace/bl.h"

extern const ToolEntry kDrawTools[];
extern const int kDrawToolsCount;
extern const ToolEntry kStdTools[];
extern const int kStdToolsCount;
extern const ToolEntry kStdToolsSmall[];
extern const int kStdToolsSmallCount;
extern const ToolEntry kEditTools[];
extern const int kEditToolsCount;
extern const ToolEntry kArrangeTools[];
extern const int kArrangeToolsCount;
extern const ToolEntry kTextTools[];
extern const int kTextToolsCount;
extern const ToolEntry kMoreTools[];
extern const int kMoreToolsCount;

// Areas (also the lists' child ids) and styles of the palettes.
enum { kAreaDrawTools = 2, kAreaEditTools = 8, kAreaArrange = 32, kAreaClient = 512,
       kAreaStdTools = 1024, kAreaMoreTools = 4096, kAreaTextTools = 0x8000 };
enum : uint16_t { kStyleToolRow = 0xC001, kStyleToolColumn = 0xC000, kStyleToolTwoCol = 0xC010,
                  kStyleToolPopup = 9 };

// The standard bar's table for a screen of that width: the small one below
// 800 pixels.
const ToolEntry* tboxStandardTable(int horzRes, int* count);

// The edit-tool palette; each does nothing, or answers 0, without one.
void tboxSetWnd(HWND list);
HWND tboxGetWnd();
void tboxSelectTool(int16_t command);
void tboxClearSel();
int tboxEnableTool(int16_t command, bool enable);
void tboxEnableAll(bool enable);
int tboxAddTool(int16_t command, int16_t objType, uint16_t flags, int16_t enabled, const char* face,
                const char* tip, int32_t reserved);
int tboxRemoveTool(int16_t command);
// The colour window's style: 1 the colour bar, 0 the classic palette.
void clrSetStyle(int flag);
int clrGetStyle();
