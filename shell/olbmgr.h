// The object library manager: the open library views ("olbview" popups, a
// name list 936 over an object grid), the template descriptor of new views,
// their placement and the library log that brings them back at the next
// start. The geometry new views inherit and the log's items are in
// store/olbmgrdata.h.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "store/ogwset.h"

extern const char kOlbViewClass[];   // "olbview"
enum { kOlbViewCmdInsert = 117, kOlbViewCmdAdd = 118, kOlbMsgAlreadyOpen = 530 };

bool olbMgrInit(HWND owner, int16_t kind, GmHandle idBlock, const char* type, const char* filter,
                const char* ext, const char* logName, const char* libPath);
void olbMgrEnd(HWND owner);
int16_t olbMgrViewCount();
HWND olbMgrViewAt(int16_t i);
bool olbMgrGetPath(char* out);   // 260 bytes
GmHandle olbMgrNewDesc();
HWND olbMgrFindView(const char* path);
void olbMgrCascade(RECT* r);
HWND olbMgrNewView(HWND owner, const char* title, DWORD style, int x, int y, HFONT font);
HWND olbMgrBuildView(HWND owner, const char* title, DWORD style, int x, int y, HFONT font);
HWND olbMgrBuildViewFrom(HWND owner, const char* title, DWORD style, const RECT* rect,
                         const OgwSettings* settings, HFONT font);
HWND olbMgrOpenInView(HWND view, const char* path);
int olbMgrSetLibrary(HWND grid, GmHandle lib);
bool olbMgrOpenLib(HWND grid, const char* caption);
bool olbMgrNewLib(HWND grid, const char* caption);
HWND olbMgrOpenInNewView(HWND grid, const char* caption);
void olbMgrProtectView(HWND view);
SIZE olbMgrViewSize(DWORD style, HFONT font);
int olbMgrLayout(HWND view, int32_t cellW, int32_t cellH, int32_t cols, int32_t rows);
// The grid of a view, none for another window.
HWND olbMgrGridOf(HWND view);
// The library log: written at the end of a run, read at its start. The
// log's file name is joined to the user home folder.
bool olbMgrSaveLog();
void olbMgrLoadLog();
void olbMgrLogPath(char* out);   // 260 bytes; empty without a log name
// The style of the views both programs open.
DWORD olbMgrViewStyle();
