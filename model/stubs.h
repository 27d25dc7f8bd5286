// Counterparts of services that only the runtime has, or that neither
// program has: the data-source (ODBC) link, the drawing-file (DWG) viewer,
// the runtime's report-table and query services and the frame hooks. Each
// has the interface shared code calls and answers 0, no handle or nothing,
// so that the caller takes its "not available" path.
//
// Both programs link the same libraries; where the answer differs per
// program it is chosen at run time from appIsRuntime().
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Data-source link: empty in both programs.
void* odbcAllocEnv();
int odbcFreeEnv(void* env);
void odbcDisconnect(void** connection);       // the caller clears its slot
int odbcFreeHandle(int16_t kind, void* handle); // kind 3: a statement
// Data-source name, user and password of a stored connection into three
// 256-byte buffers; 0: none stored, the buffers untouched.
int odbcGetConnStrings(GmHandle object, char* source, char* user, char* password);
GmHandle stubGetNull(GmHandle object, void* connection);
// The other operations the fill-in engine's data-source port and the
// report-table link dialog call.
void* odbcConnect(void* env, const char* source, const char* user, const char* password);
void* odbcOpenByPath(void* env, const char* path);
int odbcFetchRow(void* statement);
int odbcListSources(void* env, HWND listControl);
int odbcSelectSource(HWND owner, char* source);
int odbcGetSourceTexts(const char* source, char* description, char* driver);
GmHandle odbcMakeConnBlock(const char* source, const char* user, const char* password);
void* odbcQueryTable(void* connection, const char* table);
int odbcListTables(void* connection, HWND listControl);
int odbcListColumns(void* connection, const char* table, HWND listControl);
GmHandle odbcGetColumnDescs(void* statement, int16_t* count);
int odbcCopyColumnDesc(void* statement, int16_t column, void* out);

// Drawing-file viewer. target is the device context for operation 3 (draw
// the file into the rectangle).
enum { kDwgDrawFile = 3, kDwgOp8 = 8 };
int dwgCall(HDC target, int16_t op, const void* pointOrRect, const char* fileName,
            const PageRect* rect);

// Report tables and the fill-in engine.
void stubDrawReportRows(GmHandle table, void* tableBlock, int16_t flag);
int32_t stubReportValueText(GmHandle object, GmHandle rows);
GmHandle stubRunSelect(GmHandle box, const char* selectText, int16_t limit);
GmHandle stubDefaultDataOptions();
GmHandle stubPassDataOptions(GmHandle options, int32_t value);
int32_t stubReportDefault(GmHandle block);

// Frame hooks of the design program's main window.
LRESULT stubFrameHook(WPARAM value, HWND window, int16_t code, LPARAM a, LPARAM b);
void stubFrameInit(int32_t unused);
void stubSetFrameData(int32_t data);
int stubWsQuery(HWND workspace, int16_t code, char* text);
