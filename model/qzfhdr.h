// The common file header that begins every file the programs write in one of
// their own formats, its checks, and the file kinds named by its type word.
//
// FileHeader, 40 bytes at offset 0, little-endian:
//   +0   char[8]   logo, NUL-padded ("Quvane"; "Nimbo" and "Zolvu" are read)
//   +8   char[8]   version text of the format, NUL-padded ("3.0")
//   +16  char[12]  type word, NUL-padded ("FORM", "PALETTE", ...)
//   +28  int32     time of writing, seconds since 1970 UTC
//   +32  int32     build number of the writing program (522), or 0
//   +36  4 bytes   zero
// A text may fill its field without a NUL; every comparison stays within the
// field and ignores case.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct FileHeader {
    char logo[8];
    char version[8];
    char type[12];
    int32_t time;
    int32_t build;
    uint8_t zero[4];
};
#pragma pack(pop)
static_assert(sizeof(FileHeader) == 40, "file header is 40 bytes");
static_assert(offsetof(FileHeader, version) == 8, "version text at 8");
static_assert(offsetof(FileHeader, type) == 16, "type word at 16");
static_assert(offsetof(FileHeader, time) == 28, "time at 28");
static_assert(offsetof(FileHeader, build) == 32, "build number at 32");
static_assert(offsetof(FileHeader, zero) == 36, "zero bytes at 36");

enum { kQzfBuild = 522 };
extern const char kQzfVersion[];   // "3.0", the page files' format version

// Results of the checks.
enum { kQzfHdrOk = 1, kQzfHdrUnreadable = 2, kQzfHdrForeign = 3, kQzfHdrVersion = 4 };

// File-kind codes of the type words.
enum {
    kQzfKindNone = 0, kQzfKindForm = 1, kQzfKindData = 2, kQzfKindDbDic = 3, kQzfKindSysLog = 4,
    kQzfKindDbLog = 5, kQzfKindLibrary = 6, kQzfKindPatterns = 7, kQzfKindRecords = 9,
    kQzfKindRecordsX = 10, kQzfKindFormDb = 11,
};

// String-table texts of the page-file layer.
enum {
    kQzfTextWriteHeader = 603, kQzfTextReadHeader = 604, kQzfTextNotOurs = 605,
    kQzfTextWrongType = 606, kQzfTextWrongVersion = 607,
    kQzfTextContinue = 5000, kQzfTextUnknownKind = 5200,
};

// Every text this layer shows by string-table id goes through one reporter:
// an error box with the text and, when captionId is not 0, that caption.
// A test replaces it to see the ids; null restores the message boxes.
typedef void (*QzfReportFn)(int textId, int captionId);
QzfReportFn qzfSetReporter(QzfReportFn fn);
void qzfReport(int textId, int captionId);

void qzfGetLogo(char* out);   // out holds at least 8 bytes
// Each writes the 40 bytes at offset 0 and answers 40, or 0 after reporting
// a short write (text 603).
int32_t qzfWriteHdr(HANDLE file, const char* type);
int32_t qzfWriteHdrAs(HANDLE file, const char* type, const char* version);

// Reads and checks the header at offset 0. An empty expected type or version
// accepts any. On kQzfHdrOk the header is copied to out (may be null) and the
// counter (may be null) lowered by 40.
int qzfCheckHdr(HANDLE file, int32_t* left, FileHeader* out, const char* type,
                const char* version, bool report);
int qzfCheckHdrMsg(HANDLE file, int32_t* left, FileHeader* out, const char* type,
                   const char* version);
// The page-file reader's check: only "Quvane" and "Nimbo", no text of its
// own but the packet layer's on a short read.
int qzfCheckFormHdr(HANDLE file, int32_t* left, FileHeader* out, const char* type,
                    const char* version);
bool qzfCheckFormHdrMsg(HANDLE file, int32_t* left, FileHeader* out);

bool qzfReadHdrByNameEx(const char* path, FileHeader* out, bool report);
bool qzfReadHdrByName(const char* path, FileHeader* out);

int qzfTypeCode(const char* type, bool report);
int qzfFileKind(const char* path, bool report);
bool qzfIsForm(const char* path);
bool qzfIsLibrary(const char* path);
// New 256-byte block naming the header's logo and version; the caller frees it.
GmHandle qzfHeaderText(const FileHeader* hdr);
