// Recent-file lists kept as named settings ("File1" ... "FileN"), shown at
// the end of a menu, and the history log of opened files. Lists are read
// afresh by every operation, so menus always show what is stored; files
// that no longer exist drop out silently.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

const char kMruDelim = '\r';
const int16_t kMruFirstId = 121;
const int16_t kMruCount = 8;

// The list of existing files, most recent first, as a DelimList with
// kMruDelim; none when there is none. Stale values are compacted at once.
GmHandle mruRead(const char* prefix, int16_t n);
// Writes the list's entries to values 1 ... n and empties the rest; 1.
int mruWrite(const char* prefix, int16_t n, GmHandle list);
// Normalise the path in place; 0 when it is (or becomes) empty, else 1.
int mruAdd(const char* prefix, int16_t n, char* path);
int mruRemove(const char* prefix, int16_t n, char* path);
// buffer holds kFlPathMax bytes and is emptied first.
bool mruGetLatestOf(const char* prefix, int16_t n, char* buffer);
bool mruGetItem(const char* prefix, int16_t n, int16_t firstId, int16_t commandId, char* buffer);
GmHandle mruGetItemDup(const char* prefix, int16_t n, int16_t firstId, int16_t commandId);
void mruAppendMenu(const char* prefix, int16_t n, HMENU menu, int16_t firstId);
void mruFillMenuAt(const char* prefix, HMENU menu, int16_t keep, int16_t most, int16_t firstId);
int mruAdd8(const char* prefix, char* path);
GmHandle mruGetItemDup8(const char* prefix, int16_t index);
void mruRemoveAt8(const char* prefix, int16_t index);

// The program's "File" list.
void mruInit(HWND window, const char* listFile, int16_t firstId, int16_t n, bool history);
void mruAddFile(char* path);
void mruRemoveFile(char* path);
bool mruGetLatest(char* buffer);
bool mruGetFile(int16_t commandId, char* buffer);
GmHandle mruGetFileDup(int16_t commandId);
void mruAppendFileMenu(HMENU menu);
void mruTerm();

// History log: one "MM/DD/YY hh:mm:ss AM <path>\r\n" line per opened file.
void histEnable(bool on);
void histSetPath(const char* path);
void histFreePath();
void histAppend(const char* path);
void histDelete();
// The "History" choice over the log; true with the chosen path in buffer
// (kFlPathMax bytes).
bool histShow(HWND owner, char* buffer);
// Whether histShow would show anything: the history is on and its log is
// there (or its path cannot be made, which it reports).
bool histCanShow();
// The path of one log line: what follows its third blank, line end cut,
// at most size - 1 characters; false (out empty) when the line has no path.
bool histLinePath(const char* line, char* out, int32_t size);
