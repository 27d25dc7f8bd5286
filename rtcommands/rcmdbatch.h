// Batch files of command lines: loadbat remembers one (for the page window,
// or the frame's global one with -G), execbat runs it whole or one section,
// unloadbat forgets it.
#pragma once
#include <windows.h>

// Where the frame keeps its global batch file: the runtime installs its
// frame data's accessors; until then the name is kept here. get fills out
// (MAX_PATH bytes) and answers false when there is none.
typedef void (*RcmdSetGlobalBatchFn)(HWND frame, const char* path);
typedef bool (*RcmdGetGlobalBatchFn)(HWND frame, char* out);
void rcmdSetGlobalBatchStore(RcmdSetGlobalBatchFn set, RcmdGetGlobalBatchFn get);
void rcmdSetGlobalBatch(HWND frame, const char* path);
bool rcmdGetGlobalBatch(HWND frame, char* out);
