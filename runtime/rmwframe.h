// The runtime's frame (class "Zolt"): its record in window long 4, the
// bodies the shared frame procedure calls (creation, layout, closing, tool
// tips), the frame's areas, the top tool bar, the message line, the command
// window, the projects of the navigation pane and the command language's
// hand-over.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

// Tool-window flags: 1 message line shown, 2 tool bar shown, 256 command window.
enum { kRmwFlagMsgLine = 0x1, kRmwFlagToolBar = 0x2, kRmwFlagCmdWin = 0x100 };
// Frame areas.
enum { kRmwAreaMsgLine = 1, kRmwAreaToolBar = 2, kRmwAreaCmdWin = 256, kRmwAreaDocs = 512,
       kRmwAreaNavPane = 0x4000 };
// Run states.
enum { kRmwStateNormal = 0, kRmwStateSetup = 1, kRmwStateBusy = 2 };
// Window longs of the frame and the tool bar's control id.
enum { kRmwLongFont = 0, kRmwLongRecord = 4, kRmwToolBarId = 21 };
// Field-map kinds of the hand-over: a temporary file's name, a memory block.
enum { kRmwMapTempFile = 1, kRmwMapBlock = 2 };

#pragma pack(push, 1)
struct RmwFieldMap {
    GmHandle data;
    int32_t a;
    int32_t b;
    int16_t kind;
};
struct RtFrameData {
    int16_t runState;
    int16_t toolFlags;
    HWND toolBar;
    HWND msgLine;
    int32_t msgLineHeight;
    GmHandle formId;          // hand-over: the source window's form identification
    GmHandle fieldMapData;
    GmHandle recordImage;
    GmHandle fileName;
    GmHandle remainingText;
    RmwFieldMap fieldMap;
    GmHandle globalBatch;
};
#pragma pack(pop)
static_assert(sizeof(RmwFieldMap) == 14, "hand-over field map is 14 bytes");
static_assert(sizeof(RtFrameData) == 54, "runtime frame record is 54 bytes");
static_assert(offsetof(RtFrameData, toolFlags) == 2, "tool flags at 2");
static_assert(offsetof(RtFrameData, toolBar) == 4, "tool bar at 4");
static_assert(offsetof(RtFrameData, msgLine) == 8, "message line at 8");
static_assert(offsetof(RtFrameData, msgLineHeight) == 12, "message-line height at 12");
static_assert(offsetof(RtFrameData, formId) == 16, "hand-over at 16");
static_assert(offsetof(RtFrameData, fieldMap) == 36, "hand-over field map at 36");
static_assert(offsetof(RtFrameData, globalBatch) == 50, "global batch at 50");

// Classes and the frame's life.
bool rmwRegisterClasses(HINSTANCE inst, const char* className);
// Fills the shared frame procedure's table (and the page view's) with the
// runtime's bodies; rmwRegisterClasses calls it.
void rmwInstallHooks();
int rmwOnCreate(HWND frame);     // 1, or 0 to fail the creation
int rmwShutdown(HWND frame);     // 1
// The frame record without its children (creation and tests); freed by rmwFreeRecord.
bool rmwNewRecord(HWND frame);
void rmwFreeRecord(HWND frame);

// Record accessors: a frame without a record reads as 0 and ignores writes.
bool rmwIsSetupState(HWND frame);
bool rmwIsBusy(HWND frame);
void rmwSetSetupState(HWND frame, int flag);
void rmwSetBusy(HWND frame, int flag);
int16_t rmwGetToolFlags(HWND frame);
void rmwSetToolFlags(HWND frame, int16_t flags);
void rmwSetToolFlag(HWND frame, int16_t bit, bool on);
bool rmwHasToolFlag(HWND frame, int16_t bit);
HWND rmwGetToolBar(HWND frame);
HWND rmwGetMainToolBar();
HWND rmwGetMsgLine(HWND frame);
int rmwGetMsgLineHeight(HWND frame);
int rmwGetMainMsgLineHeight();
int rmwGetMainToolBarHeight();
void rmwSetGlobalBatch(HWND frame, const char* path);
bool rmwGetGlobalBatch(HWND frame, char* out);   // out holds MAX_PATH bytes
int16_t rmwTakePendingCmd(HWND frame);
// The message-line height of a font line: h / 2 + h + 4.
int rmwMsgLineHeightOf(int lineHeight);

// Hand-over of the command language (ownership of the handles passes to the record).
void rmwSetHandOver(HWND frame, GmHandle formId, GmHandle fieldMapData, GmHandle recordImage,
                    GmHandle fileName, const RmwFieldMap* map, GmHandle remainingText);
GmHandle rmwGetHandOver(HWND frame, GmHandle* formId, GmHandle* fieldMapData, GmHandle* recordImage,
                        GmHandle* fileName, RmwFieldMap* map);
void rmwSetHandOverFile(HWND frame, GmHandle fileName);
GmHandle rmwGetHandOverFile(HWND frame);
void rmwClearHandOver(HWND frame);
HWND rmwActivateHandOverDoc(HWND frame);

// Areas and layout.
void rmwGetAreaRect(HWND frame, int area, RECT* out);
void rmwLayout(HWND frame);
void rmwToggleStatus(HWND frame);
void rmwShowStatus(HWND frame, bool relayout);
void rmwHideStatus(HWND frame, bool relayout);
void rmwToggleToolBar(HWND frame);
void rmwShowToolBar(HWND frame, bool relayout);
void rmwHideToolBar(HWND frame, bool relayout);
void rmwNavPaneRect(HWND frame, RECT* out);

// Tool bar.
HWND rmwCreateToolBar(HWND frame);
// Whether the tool bar is shown (its own style: the frame may still be hidden).
bool rmwToolBarShown(HWND frame);
void rmwResetTools(HWND frame);
void rmwSetToolMode(HWND frame, HWND view, int mode);
void rmwDisableTools(HWND frame);
LRESULT rmwEnableTool(int command, bool on);
void rmwUpdatePageTools(HWND view, HWND toolBar);
// Page-window dispatcher entries (argument unused).
int rmwUpdateTools(HWND view, LPARAM arg);
int rmwUpdateSaveTool(HWND view, LPARAM arg);
void rmwToolTip(HWND frame, NMHDR* note);
// The tool-tip text of a command; null when it has no button.
const char* rmwToolTipText(int command);
// The tool bar's buttons in order (count into *n); separators have command 0.
struct RmwToolButton {
    int image;
    int command;
};
const RmwToolButton* rmwToolButtons(int* n);

// Command window "cwin".
void rmwToggleCmdWin(HWND frame);
HWND rmwCmdWin();
GmHandle rmwCmdWinGetLine(HWND frame);
bool rmwCmdWinPreTranslate(MSG* msg);
int rmwCmdWinHeight();
void rmwCmdWinPlace(const RECT* r);

// Projects of the navigation pane.
void rmwNewProject(HWND frame);
int rmwOpenProject(HWND frame, const char* path);
void rmwCloseProject(HWND frame);
int rmwOpenRecentProject(int index, HWND frame);
bool rmwGetProjectName(HWND frame, char* out);
void rmwInitProjectMenu(HWND frame, HMENU popup);
