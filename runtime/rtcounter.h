// The runtime's counterparts of design-program functions that shared code
// calls: each has the design function's interface and does nothing, answers
// a fixed value, or does the small part the runtime needs.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Status window, selection display, undo, auto save.
void rtSkipFontShow(HWND w);
void rtSkipStatusA(HWND w);
void rtSkipStatusB(HWND w);
void rtSkipStatusC(HWND w);
void rtSkipStatusD(HWND w);
void rtSkipSetCurObj(HWND w, GmHandle obj);
void rtSkipSelColours(HWND w, GmHandle obj);
int rtSkipEditStep(HWND w, GmHandle obj, int16_t kind);   // 1, nothing stored
void rtSkipEditFlush(HWND w);
int rtSkipUndoCheck(HWND w);                              // 0: no undo step
void rtClearPatternRec(void* rec24);
void rtSkipAutoSaveA(HWND w);
int rtSkipAutoSaveB(HWND w);                              // 1
int rtSkipAutoSaveC();                                    // 20
// Owner-drawn menus, tools, queries of the design program.
int rtSkipDrawItem(HWND w, const DRAWITEMSTRUCT* item);   // 0: default handling
int rtSkipMeasureItem(HWND w, MEASUREITEMSTRUCT* item);   // 0
void rtSkipMenuSample(HDC dc, int16_t id, const RECT* r);
void rtSkipMenuSampleTable(int16_t id);
int rtSkipSelectTool(HWND w);
int rtSkipDrawMode();
int rtSkipContextMenu(HWND w, POINT p);
int rtSkipPageLayout(HWND w);
void rtSkipToolNotify(HWND w);
void rtSkipStatusRefreshA(HWND w);
void rtSkipStatusRefreshB(HWND w);
int rtSkipPageName(HWND w);
int rtSkipPageNumbers(HWND w);
int rtSkipTableMenu(HWND w, GmHandle table);
void rtSkipTableMenuA(HMENU menu);
void rtSkipTableMenuB(HMENU menu);
void rtSkipTableMenuC(HMENU menu);
void rtSkipMenuStateA(HMENU menu);
void rtSkipMenuStateB(HMENU menu);
// Field dialogs answer "cancelled".
int rtSkipAlignDlg(HWND owner, GmHandle field);
int rtSkipEditOptDlg(HWND owner, GmHandle field);
int rtSkipFmtDlg(HWND owner, GmHandle field);
int rtSkipFieldDlgA(HWND owner, GmHandle field);
int rtSkipFieldDlgB(HWND owner, GmHandle field);
int rtSkipFieldDlgC(HWND owner, GmHandle field);
int rtSkipCellStyleDlg(HWND owner, GmHandle table);
int rtSkipStyleMap(int16_t dataType);
void rtSkipFieldToType7(GmHandle field);
uint32_t rtPassFieldFlags(int16_t dataType, uint32_t flags);   // flags unchanged
void rtSkipUndoButton(bool on);
void rtSkipToolBoxCmd(int16_t id);
int rtSkipDwgCall(HDC target, int16_t op, const void* pointOrRect, const char* fileName,
                  const PageRect* rect);
int rtOdbcFreeEnv(void* env);                                   // 1
// Empties the three texts that are given; 0.
int rtOdbcGetConnStrings(GmHandle object, char* source, char* user, char* password);
LRESULT CALLBACK rtSkipUtilWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
// Fill-in hooks.
void rtLogMessage(const char* text);
int rtFillHookFlag();                                            // 0
// Runtime-only counterparts.
int rmwCmdLineHook(const char* line);                            // 0
int rtSkipSearchA(HWND w);
int rtSkipSearchB(HWND w);
int rtSkipSearchC(HWND w);
int rtSkipCmdTableD(const char* name, int16_t* id);              // id 0, answers 0
int rtSkipCmdTableE(const char* name, int16_t* id);
GmHandle rtSkipDbQueryList(HWND w, GmHandle box);                // none
int rtSkipDbQueryTest(HWND w, GmHandle box);                     // 0
int rtSkipCmdHook(HWND w);                                       // 1
int rtSkipMergeHook(HWND w);                                     // 0
void rtSkipCloseHook(HWND w);
int rtSkipTabHook(HWND w);                                       // 0
void rtSkipCmdWinOk(HWND w);

// The runtime's object factory: the caller's block gets the type, the
// current layer, no name, no fill, scales 1.0 and the rectangle of the
// points; its type data stays as it was. Answers the block.
GmHandle rtMakeObj(GmHandle obj, int16_t type, const PagePoint* points, int16_t count);
void rtInitObjHeader(GmHandle obj, int16_t type);
// Stores the object as the page window's selection and repaints its area.
int rtSelectObj(HWND w, GmHandle obj);
