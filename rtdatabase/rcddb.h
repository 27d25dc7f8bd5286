// The record database of a form: a library container (store/olb.h) of kind
// 32, file-type word "FORMDB", extension "xdb", whose identification block
// is the form's FormID (compared with dbCompareLayout) and whose entries are
// record images (rtdatabase/rcdimage.h) named by their record names (at most
// 31 characters). Deleting only marks an entry; every walk here skips the
// entries that are not valid, so deleted records are invisible until
// undeleted.
//
// Every operation takes the page window whose fill-in state holds the form
// and its attached database; none attached (and none that can be opened)
// makes it do nothing and answer 0 or none.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

extern const char kRcdDbType[];     // "FORMDB"
extern const char kRcdDbFilter[];   // "KZ Database (*.xdb)" and "*.xdb"
extern const char kRcdDbExt[];      // "xdb"

// Outcomes of the neighbour lookup.
enum { kRcdNbFound = 1, kRcdNbNone = 0, kRcdNbLast = -1, kRcdNbFirst = -2, kRcdNbMissing = -3, kRcdNbNoMemory = -4 };

// ---- descriptors (each answered one is new; the caller frees it with olbFreeLib)
// A copy of the attached descriptor, or a new one for the form's default
// path (the form's path with the extension "xdb").
GmHandle rcdGetFormDbDesc(HWND page);
// A new form database descriptor over the FormID (taken over: freed when no
// descriptor can be made) and the path.
GmHandle rcdNewDbDesc(HWND page, GmHandle formId, const char* path, int (*compare)(GmHandle, GmHandle));
GmHandle rcdDescWithPath(HWND page, const char* path);
// The form's FormID: the fill-in state's copy, else built from the form.
GmHandle rcdFormIdOf(HWND page);

// ---- binding
bool rcdGetFormDbPath(HWND page, char* out);   // 260 bytes
// A database is attached and passes the container check; with none attached
// the form's default database is opened first.
bool rcdHasFormDb(HWND page);
// A new empty database for the form at the path (the database counter
// seeded when the form numbers its records from it); 1 created.
int rcdCreateFormDb(HWND page, const char* path);
// 1 when the file is a database this form can use; the container's error
// code otherwise (olbGetLastErr). Nothing is attached.
int rcdCheckFormDb(HWND page, const char* path);
// Attaches the database at the path: "Can not find database: %s" for a
// missing file, rcdReportDbError for one the form cannot use (the old one
// stays attached); 1 attached.
int rcdAttachDb(HWND page, const char* path);
void rcdUnbindDb(HWND page);
// -102 "Database: \r\n%s \r\n does not match the form.", -101 "Error reading
// the database: %s", -100 "Can not open the database: %s", others "Read
// database failed: %s".
void rcdReportDbError(HWND page, int code, const char* path);
bool rcdDbIsValid(HWND page);
int32_t rcdRecordCount(HWND page);
// The proposed name of a new database: the form's name with "xdb", else
// "name(1).xdb" ... "name(999).xdb", the first that does not exist; false
// when all are taken (the user names it).
bool rcdDefaultDbName(HWND page, char* out);   // 260 bytes
bool rcdDefaultDbNameFor(const char* formPath, char* out);

// ---- records (names: 32-byte buffers)
GmHandle rcdReadAtIndex(HWND page, int32_t slot, char* name);
GmHandle rcdReadNth(HWND page, int32_t n, char* name);
// The names of all valid entries in slot order, each followed by delim.
GmHandle rcdListNames(HWND page, char delim);
GmHandle rcdPickNames(HWND page, const char* title, char delim);
int32_t rcdFindIndex(HWND page, const char* name);
// The one save primitive: stores the image under the name (a record of the
// same name is replaced). 1 stored.
int rcdDbAppend(HWND page, GmHandle lib, GmHandle image, const char* name);
int rcdDeleteRecords(HWND page);
int rcdUndeleteRecords(HWND page);
// "Select Record" over the database file; the name into the buffer.
bool rcdPickRecordIn(HWND page, char* name);
// The neighbour of the name among the valid entries of the directory block,
// in case-blind name order: kRcdNb* (the name into out on kRcdNbFound).
int rcdNeighborIn(GmHandle hdr, const char* cur, int dir, char* out);
// Replaces the name in the buffer by its neighbour (dir 1 next, any other
// previous); 1 found, else 0 after its message.
int dbGetNeighborRcdBSN(HWND page, char* name, int dir);
// Tells a DataView that shows the database to reload (posted / sent).
void rcdNotifyDataView(HWND page, const char* path);
void rcdNotifyDataViewNow(HWND page, const char* path);
