// Repair of a record database whose directory no longer matches its data:
// the check of a file step by step with a log of what it found, the scan for
// record images anywhere after the identification block, and the recovery
// of every image found into a new database. The damaged file is only read.
//
// Record head, 12 bytes at a candidate offset, little-endian:
//   +0  u32  n, the record image's length (itself included)
//   +4  i16  310
//   +6  u32  m, the length of the first page record
//   +10 i16  301
// A head is a candidate when n fits in the bytes left and m < n; the scan
// then takes it only when the whole image of n bytes walks soundly (the
// record image rules of rtdatabase/rcdimage.h), and skips a candidate that
// lies inside a record it has already taken (with a log line).
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "foundation/gm.h"
#include "foundation/prg.h"

enum { kDbrpHeadSize = 12, kDbrpBlock = 65536 };

// Found offsets, the lines the scan logs, and the path of the recovered
// file once one was written.
struct DbrpScan {
    std::vector<int32_t> offsets;
    std::string log;
    std::string newPath;
    bool cancelled = false;
};

// Progress of the long steps: the dialog's own bar (may be null) and the
// progress window with Cancel (may be null).
// The repair dialog's own bar takes a position at most every kPrgInterval
// ms (and always its last), as the progress window does.
struct DbrpProgress {
    HWND bar = nullptr;
    PrgWindow window = nullptr;
    mutable int32_t high = 0;
    mutable DWORD shownAt = 0;
    mutable bool shown = false;
    void range(int32_t high) const;
    void at(int32_t pos) const;
    bool cancelled() const;
};

bool dbrpIsRecordHead(const uint8_t* head, int32_t left);
// Every record image from start on: offsets up to size - 12 inclusive, read
// in blocks of 64 KiB. The count found; cancelled leaves what was found.
int32_t dbrpScanRecords(HANDLE file, int32_t size, int32_t start, DbrpScan* out, const DbrpProgress& progress);

// Writes the candidates to a new database at target (beside it first, then
// renamed in): common header, the FormID as read, a directory of one slot
// per candidate, the records in the order found. nameField names the
// records (empty: 1, 2, 3 ...); now stamps them. Log lines for records that
// fail to read. The number written; 0 and no file on failure or Cancel.
int32_t dbrpWriteRecovered(HANDLE file, int32_t size, GmHandle formId, DbrpScan* scan, const char* target,
                           const char* nameField, int32_t now, const DbrpProgress& progress);
// The recovery the dialog runs: asks for the new file ("Recover DB to") and
// the naming field, refuses the damaged file itself as target, writes. The
// number written; the new path in scan->newPath.
int32_t dbrpRecoverTo(HWND dlg, HANDLE file, int32_t size, int32_t start, GmHandle formId, DbrpScan* scan,
                      const DbrpProgress& progress, const char* damagedPath);

// What the check found: the values shown, the log, and where to go on.
struct DbrpReport {
    std::string size, version, formName, created, updated, records, counter, increment;
    bool counterShown = false;
    std::vector<std::string> fields;
    std::string log;
    bool recover = false;      // the directory or records are damaged: scan
    int32_t fileSize = 0;
    int32_t start = 0;         // the LibHdr's position, where the scan starts
    GmHandle formId = nullptr; // as read; owned by the report
    DbrpReport() = default;
    ~DbrpReport() { gmFree(formId); }
    DbrpReport(const DbrpReport&) = delete;
    DbrpReport& operator=(const DbrpReport&) = delete;
};
// Steps of the check up to the scan; false when it stopped (the log says why).
bool dbrpExamine(const char* path, DbrpReport* report);

// The "dbrepair" dialog and its check of the file named in control 100.
int dbrpShowDlg(HWND owner);
void dbrpCheckFile(HWND dlg);

// Dialog controls.
enum {
    kDbrpPath = 100, kDbrpVersion = 101, kDbrpCreated = 102, kDbrpUpdated = 103, kDbrpRecords = 104,
    kDbrpCounter = 105, kDbrpIncrement = 106, kDbrpFormName = 107, kDbrpSize = 110, kDbrpFields = 121,
    kDbrpOpen = 200, kDbrpLog = 210, kDbrpBar = 220, kDbrpHelp = 999,
    kDbrpCounterLabel = 115, kDbrpIncrementLabel = 116,
};
// The command the owner receives with the recovered file's path (a text
// block the receiver frees) when the user opens it.
enum { kDbrpOpenDbCmd = 111 };
