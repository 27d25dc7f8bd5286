// Paths and file names: splitting, extensions, joining, relative and
// absolute forms, temporary names and time stamps. All quiet.
//
// A path is ANSI text in Windows form: drive letter and colon, or a network
// prefix of two backslashes, then folders separated by backslashes (slashes
// are accepted). Splitting follows the run-time library: drive, folder with
// its trailing separator, name, extension from the last dot of the last
// component, dot included.
//
// Operations that work in place take a buffer of kFlPathMax bytes. One that
// would grow a path beyond kFlPathMax - 1 characters refuses and leaves the
// buffer as it was (flJoinPath empties its output instead).
#pragma once
#include <cstdint>
#include "foundation/flfile.h"
#include "foundation/gm.h"

bool flIsAbsolutePath(const char* path);

// Splitting and extensions.
void flSplitDirName(const char* path, char* dir, char* name);
char* flStripDir(char* path);
bool flHasNoDir(const char* path);
bool flIsDir(const char* path);
char* flDirOf(char* path);
bool flIsDirPath(const char* path);
bool flIsValidDirSpec(const char* path);   // may change the current folder
char* flExtOf(char* path);
char* flExtNoDot(char* path);
void flExtCopy(const char* path, char* out, int n);   // out holds n + 1 bytes
bool flIsTmpExt(const char* path);
char* flSetExt(char* name, const char* ext);
bool flAddDefaultExt(char* name, const char* ext);
bool flNameBeforeDot(char* out, const char* text, int n);   // out holds n + 1 bytes
bool flNumberedName(char* path, long n);
// The caller's buffer must have room for one more character.
char* strInsertChar(char* text, int position, char c);

// Joining, relative and absolute paths.
bool flNormalizePath(char* path);
// False when the joined path would not fit in kFlPathMax; out is then empty.
bool flJoinPath(char* out, const char* folder, const char* name);
// A new block the caller frees; none for an empty or over-long result.
GmHandle flResolvePath(const char* name, const char* base);
bool flResolvePathBuf(char* out, const char* name, const char* base);
// A new block the caller frees.
GmHandle flRelativePath(const char* path, const char* base);

// Temporary names ("~XXXX.TMP") and the safe save.
bool flMakeTempName(char* path, bool beside, bool keep);
bool flTempNameBeside(char* out, const char* path);
// Like flTempNameBeside, but the empty file the system made is kept, so no
// other process can take the name before the caller writes it.
bool flTempFileBeside(char* out, const char* path);
GmHandle flTempNameBesideBlock(GmHandle path);   // a new block the caller frees
bool flRenameToTemp(char* path);

// Time stamps in seconds since 1970; 0 when there is no such path.
int32_t flModifyTime(const char* path);
int32_t flCreateTime(const char* path);
// 1 when the last time stamp query found no such path.
int flPathMissing();
