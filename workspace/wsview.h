// The page view: the child window of a document that shows one page of a
// form. Its state block (workspace/wsstate.h) is reached through the window;
// every accessor accepts none, a window of another class or a view without
// state and then answers 0, none or the default and changes nothing.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "foundation/map.h"
#include "workspace/ws.h"

struct WsState;

// Private messages of the page view.
enum : UINT { kWsMsgEndMode = 1025, kWsMsgModeEntered = 1026, kWsMsgCommit = 1027,
              kWsMsgZoomed = 1028 };
// Page-view commands and notices (WM_COMMAND ids).
enum { kWsCmdSelectTool = 400, kWsCmdObjRemoved = 397, kWsCmdModeChanged = 910,
       kWsCmdAutoSave = 921, kWsCmdActivated = 931, kWsCmdDeactivated = 932,
       kWsCmdDocClosed = 933, kWsCmdShowPage = 619, kWsCmdPageList = 625,
       kWsCmdPageShown = 42, kWsCmdRtFirstChange = 891, kWsCmdRtRetitled = 894,
       kWsCmdRefreshNames = 121, kWsPageListId = 960, kWsCmdOutputClosed = 942 };
enum { kWsTextCannotCreate = 950 };

// Life cycle.
ATOM wsRegisterClass(HINSTANCE inst, const char* className, WNDPROC proc);
void wsReRegisterClass(HINSTANCE inst, const char* className, WNDPROC proc);
// Reports 950 (owner: the parent) and answers none when it cannot be made.
HWND wsCreateWindow(HWND parent, const char* className, const RECT* rect, DWORD style);
void wsOnCreate(HWND view);
void wsOnDestroy(HWND view);
// The state block of a page view; none for another window.
GmHandle wsGetState(HWND view);
// The state locked for one access (null for none); every lock is paired
// with wsUnlockState. Accessors use the WsLock guard instead.
WsState* wsLockState(HWND view);
void wsUnlockState(HWND view);
// Fills a zeroed state block for the view (at creation).
void wsInitState(HWND view, WsState* s);
bool wsIsPageView(HWND view);

// Mode words of the window extra data.
WNDPROC wsGetBaseProc(HWND view);
int16_t wsGetMode(HWND view);
void wsSetModeWord(HWND view, int16_t mode);
int16_t wsGetPrevMode(HWND view);
void wsSetPrevMode(HWND view, int16_t mode);

// Form and selection (store only).
void wsSetForm(HWND view, GmHandle form);
GmHandle wsGetForm(HWND view);
void wsSetSelObj(HWND view, GmHandle obj);
GmHandle wsGetSelObj(HWND view);
void wsSetSelType(HWND view, int16_t type);
int16_t wsGetSelType(HWND view);
HWND wsGetDocWnd(HWND view);

// Modified flag and title.
void wsSetModified(HWND view);
void wsClearModified(HWND view);
bool wsIsModified(HWND view);
LRESULT wsUpdateTitle(HWND view);

// Auto save: one minute counted (command 921); past the interval with a
// change since the last backup, the backup is made and the count and the
// change flag reset, written or not. 1 when a backup was written.
int wsAutoSaveTick(HWND view);
void wsSetBackupName(HWND view, const char* name);
void wsGetBackupName(HWND view, char* out);   // kFlPathMax bytes

// Wait cursor.
void wsBeginWait(HWND view);
void wsEndWait(HWND view);

// View options of the form (the default form record without a form).
void wsSetSnap(HWND view, bool on);
bool wsIsSnapOn(HWND view);
void wsSetGuidesShown(HWND view, bool on);
bool wsGetGuidesShown(HWND view);
void wsSetGridStyle(HWND view, int style);
int wsGetGridStyle(HWND view);
void wsSetRulersShown(HWND view, bool on);
bool wsGetRulersShown(HWND view);
void wsSetDivisions(HWND view, int16_t n);
int16_t wsGetDivisions(HWND view);
void wsSetFormUnit(HWND view, int16_t unit);
int16_t wsGetFormUnit(HWND view);
uint8_t wsGetViewAlign(HWND view);
void wsSetSnapGrid(HWND view, bool snap, int16_t divisions);
int wsGetSnapStep(HWND view, int32_t* x, int32_t* y);
void wsRulersOffForDisplay(GmHandle form);

// Rulers (the corner window owns both).
HWND wsCreateRulers(HWND doc, HWND view, const RECT* rect, HFONT font, bool snap,
                    int16_t divisions);
void wsSetRulerWnd(HWND view, HWND corner);
HWND wsGetRulerWnd(HWND view);
void wsShowRulers(HWND view, const RECT* rect);
void rulMoveTo(HWND view, const RECT* rect, int flags);
void rulInvalidateAll(HWND view);
// Flags: 1 horizontal, 2 vertical, 3 both; rulers: 1 horizontal, 2 vertical.
void rulInvalidate(HWND view, int flags);
void wsUpdateRulers(HWND view, int flags);
void rulSetPositions(HWND view, LPARAM packed);
void rulSetMarkEdit(HWND view, int ruler, bool movable);
void rulClearMarks(HWND view, int ruler);
void rulSetMarks(HWND view, int ruler, const int32_t* marks, int count, int32_t step);
int rulGetMarks(HWND view, int ruler, int32_t* marks, int max, int32_t* step);
void rulSetState(HWND view, int ruler, int word);

// Output and Panoramic View windows. The output window is made on first use
// (its closing sends the owner WM_COMMAND 942); one the user closed is
// forgotten.
HWND wsOpenOutputWnd(HWND view, const char* caption, HFONT font, HWND owner);
HWND wsGetOutputWnd(HWND view);
void wsSetToolWnd(HWND view, HWND window);
HWND wsGetPanoramicWnd(HWND view);
void wsSetPanoramicWnd(HWND view, HWND grid);

// Small state fields.
bool wsIsPageBound(HWND view);
void wsSetPageBound(HWND view, bool on);
bool wsIsPenMode(HWND view);
void wsSetPenMode(HWND view, bool on);
bool wsIsFullScreen(HWND view);
void wsSetFullScreen(HWND view, bool on);
bool wsIsReport(HWND view);
bool wsIsRepaintOwed(HWND view);
void wsSetRepaintOwed(HWND view, bool on);
bool wsIsFieldView(HWND view);
void wsSetFieldView(HWND view, bool on);
void wsSetCropShape(HWND view, int16_t shape);
void wsSetCropRect(HWND view, const PageRect* r);
void wsClearCropRect(HWND view);
bool wsHasCropRect(HWND view);
// True when a crop region of some size is set (the same as wsHasCropRect).
bool wsHasCropRegion(HWND view);
bool wsGetCropRegion(HWND view, PageRect* r, int16_t* shape);
int32_t wsGetPasteKind(HWND view);
void wsSetPasteKind(HWND view, int32_t kind);
int16_t wsGetReturnPage(HWND view);
void wsSetReturnPage(HWND view, int16_t page);
bool wsIsTableEdit(HWND view);
void wsSetTableEdit(HWND view, bool on);
bool wsIsKeepVisible(HWND view);
void wsSetKeepVisible(HWND view, bool on);
GmHandle wsGetTextEditState(HWND view);
void wsSetTextEditState(HWND view, GmHandle state);   // frees the block it replaces
GmHandle wsGetDbLinkText(HWND view);
void wsSetDbLinkText(HWND view, GmHandle text);       // frees the block it replaces
GmHandle wsGetWholePageSave(HWND view);
void wsSetWholePageSave(HWND view, GmHandle save);
void wsFreeWholePageSave(HWND view);
void wsSetMemberEdit(HWND view, GmHandle group, GmHandle member);
GmHandle wsGetMemberEditGroup(HWND view);
GmHandle wsGetMemberEditObj(HWND view);
void wsGetMemberEditPlace(HWND view, GmHandle* parent, GmHandle* sibling);
int16_t wsGetScrollStyle(HWND view);
int16_t wsGetZoomCodeWord(HWND view);

// Undo slot.
bool wsGetUndoStep(HWND view, UndoStep* out);
void wsPutUndoStep(HWND view, const UndoStep* step);
bool wsHasUndo(HWND view);
void wsClearUndoSlot(HWND view);

// Hidden object types.
void wsSetHiddenTypes(HWND view, GmHandle types, int32_t count);
const int16_t* wsLockHiddenTypes(HWND view, int32_t* count);
void wsUnlockHiddenTypes(HWND view);
int wsToggleHiddenType(HWND view, int16_t type, bool on);

HWND wsFindViewOf(HWND w);
void wsSavedHook(HWND view, int what);

// The view's mapping.
void wsSelectMapping(HWND view);
// The object's area invalidated in the view's present mapping.
void wsInvalidateObj(HWND view, GmHandle obj);
void wsStoreMapping(HWND view);
// A context of the view prepared for page units; the caller releases it.
HDC wsGetDC(HWND view);
// The view record, locked until wsUnlockView; null without state.
MappingState* wsLockView(HWND view);
void wsUnlockView(HWND view);
int16_t wsGetZoomPercent(HWND view);
