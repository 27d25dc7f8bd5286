// The database export: the option record the "Database Export" wizard
// edits, and the writer that puts the records of a database into a
// delimited text file, one line per record.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

struct DbTextOptions {
    int32_t allFields;      // 1 every field, 0 the selected list
    GmHandle allList;       // delimited text of every field name
    int16_t listDelim;      // the lists' delimiter
    GmHandle selList;       // delimited text of the selected names, in order
    GmHandle outFile;       // output file name
    int32_t includeNames;   // names line first
    int16_t delimiter;      // text delimiter, 0 none
    int16_t separator;      // field separator
    int32_t lineEndAtLast;  // CR LF after the last line
    int32_t append;         // append to an existing file
    int16_t flags;          // kDbxTrailingSep, kDbxShownRows
};
enum : int16_t { kDbxTrailingSep = 1, kDbxShownRows = 2 };

// Writer errors (the caller's messages).
enum {
    kDbxErrOutput = -1,     // output not created or opened
    kDbxErrDb = -2,         // database not readable
    kDbxErrRecord = -3,     // a record not readable
    kDbxErrWrite = -4,      // a write failed
    kDbxErrNoField = -5,    // no exportable field
    kDbxErrNoDir = -6,      // no directory
    kDbxErrIsDb = -7,       // the output is a database (refused, nothing touched)
};

// Defaults: selected fields, '"', TAB, everything else off; the all-fields
// list is a copy of the one given.
void dbxInitOptions(DbTextOptions* o, const char* allList, int16_t listDelim);
// Frees the three handles.
void dbxFreeOptions(DbTextOptions* o);
// A copy whose handles are new blocks.
void dbxCopyOptions(DbTextOptions* to, const DbTextOptions* from);

// Writes the records of the database (descriptor db; hdr its directory or
// none to read it) to path: the named fields of the list (null: every named
// field), in list order. The answer is the number of record lines written,
// -1 when the user cancelled (the file-exists question or the progress
// window), with *error 0 or one of the codes above. The file is written
// beside the target and renamed in: a failed or cancelled export leaves the
// old file as it was.
int32_t dbxWriteAll(HWND owner, const char* path, GmHandle db, GmHandle hdr, const char* fieldList,
                    int16_t listDelim, const DbTextOptions* o, int* error);
// The same for the given slots only, in their order.
int32_t dbxWriteRows(HWND owner, const char* path, GmHandle db, GmHandle hdr, const char* fieldList,
                     int16_t listDelim, const DbTextOptions* o, const int32_t* slots, int32_t count,
                     int* error);

// "Select an Option": 1 Cancel, 2 Overwrite, 3 Append.
int fileExistsQuery(HWND owner, const char* path);
enum { kFileqCancel = 1, kFileqOverwrite = 2, kFileqAppend = 3 };
// A test answers the question itself (null restores the dialog).
typedef int (*FileExistsFn)(HWND owner, const char* path);
FileExistsFn dbxSetFileExistsHook(FileExistsFn fn);

// True when a path names a record database: the descriptor's own file, a
// file a DataView shows, or any file whose header says it is one.
bool dbxIsDatabaseFile(const char* path, GmHandle db);
