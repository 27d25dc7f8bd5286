// Empty counterparts of services the programs lack.
#include "model/stubs.h"
#include "model/obdraw.h"
#include "foundation/app.h"

// With no environment here and no connection from odbcConnect, a caller has no handle to pass on
// to the table, column and row calls below.
void* odbcAllocEnv() { return nullptr; }
// The runtime's counterpart answers 1 (runtime/rtcounter.h).
int odbcFreeEnv(void*) { return appIsRuntime() ? 1 : 0; }
void odbcDisconnect(void**) {}
int odbcFreeHandle(int16_t, void*) { return 0; }
// Answers 0 in both programs; only the state of the buffers differs. Each pointer may be null, and
// only the first byte of a buffer is written.
int odbcGetConnStrings(GmHandle, char* source, char* user, char* password)
{
    // The runtime's counterpart empties the texts it is given.
    if (appIsRuntime()) {
        if (source) source[0] = 0;
        if (user) user[0] = 0;
        if (password) password[0] = 0;
    }
    return 0;
}
GmHandle stubGetNull(GmHandle, void*) { return nullptr; }
void* odbcConnect(void*, const char*, const char*, const char*) { return nullptr; }
void* odbcOpenByPath(void*, const char*) { return nullptr; }
int odbcFetchRow(void*) { return 0; }
int odbcListSources(void*, HWND) { return 0; }
int odbcSelectSource(HWND, char*) { return 0; }
int odbcGetSourceTexts(const char*, char*, char*) { return 0; }
GmHandle odbcMakeConnBlock(const char*, const char*, const char*) { return nullptr; }
void* odbcQueryTable(void*, const char*) { return nullptr; }
int odbcListTables(void*, HWND) { return 0; }
int odbcListColumns(void*, const char*, HWND) { return 0; }
// The count is set to 0 along with the null answer, so a caller that loops over the count without
// testing the handle does nothing.
GmHandle odbcGetColumnDescs(void*, int16_t* count)
{
    if (count) *count = 0;
    return nullptr;
}
int odbcCopyColumnDesc(void*, int16_t, void*) { return 0; }

// Answers 1 for an operation taken as handled and 0 otherwise; the runtime answers 0 for every
// operation.
int dwgCall(HDC target, int16_t op, const void*, const char*, const PageRect* rect)
{
    // The runtime has no viewer and shows nothing for a drawing file; the
    // design program shows where the picture would be.
    if (appIsRuntime()) return 0;
    switch (op) {
    case kDwgDrawFile:
        // Without a target or rectangle nothing is drawn, yet the answer is still 1.
        if (target && rect) obDrawMissingBmp(GetModuleHandleA(nullptr), target, rect);
        return 1;
    case kDwgOp8:
        return 1;
    default:
        return 0;
    }
}

void stubDrawReportRows(GmHandle, void*, int16_t) {}
int32_t stubReportValueText(GmHandle, GmHandle) { return 0; }
GmHandle stubRunSelect(GmHandle, const char*, int16_t) { return nullptr; }
GmHandle stubDefaultDataOptions() { return nullptr; }
// Passes the caller's handle straight through, unlike the neighbours that answer null, so the
// options it already holds are not lost.
GmHandle stubPassDataOptions(GmHandle options, int32_t) { return options; }
int32_t stubReportDefault(GmHandle) { return 0; }

LRESULT stubFrameHook(WPARAM, HWND, int16_t, LPARAM, LPARAM) { return 0; }
void stubFrameInit(int32_t) {}
void stubSetFrameData(int32_t) {}
int stubWsQuery(HWND, int16_t, char*) { return 0; }
