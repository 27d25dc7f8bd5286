// The port of a record database written for an older version of a form to
// one that fits the current form: every record rewritten field by field
// through the field map between the two definitions into a new file, which
// then takes the target's place. The source is never changed.
//
// Ported file: common header "FORMDB" "2.0", the new FormID, a LibHdr of as
// many slots as the source had used entries (size, slot count, used count,
// creation time now, largest record; the other head words 0), then the
// converted records. Each entry keeps the source entry's name and time stamp.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "foundation/gm.h"

enum {
    kDbPortOk = 0, kDbPortEmpty = 1, kDbPortHeader = 2, kDbPortFormId = 3, kDbPortLibHdr = 4, kDbPortNoMap = 5,
    kDbPortNoMemory = 6, kDbPortCreate = 7, kDbPortWrite = 8, kDbPortOpen = 9, kDbPortProtected = 10,
    // Our own: the user stopped the port (Cancel, or the dropped-record
    // question), or the new file could not be renamed in.
    kDbPortCancelled = 11, kDbPortReplace = 12,
    kDbPortNoSource = 20, kDbPortNoFolder = 21,
};

// What a port did besides its code: records written and dropped.
struct DbPortStats {
    int32_t written = 0;
    int32_t dropped = 0;
};

// 1 when the target now holds the ported database; *code tells why not.
// Records that cannot be read or converted are dropped and counted; when any
// were, the user is asked before the target is replaced. The old target moves
// to a "~" backup that is deleted only after the new file took its place.
int dbPortDb(HWND w, GmHandle formId, const char* target, const char* source, int* code,
             DbPortStats* stats = nullptr);
// The message of a code (none for codes without one).
const char* dbPortErrText(int code);
void dbPortErrMsg(HWND w, int code);
// Runs "dbport" over the page window and the port; the new database path on
// success, empty otherwise.
std::string dbPortDlg(HWND page);

// Controls of "dbport".
enum { kPortFrom = 100, kPortFromBtn = 101, kPortTo = 102, kPortToBtn = 103, kPortSelf = 104, kPortHelp = 150 };
