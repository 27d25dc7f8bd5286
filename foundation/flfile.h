// The file access layer: every file either program reads or writes goes
// through these calls. Handles belong to the caller, who closes them with
// flClose; INVALID_HANDLE_VALUE (-1) means "no file". Sizes and positions are
// 32-bit. Reporting operations show their own message box (a null owner is
// the main window); quiet ones leave the reporting to the caller.
//
// Packets, the unit of all of the programs' own formats:
//   offset 0  int32  L, the total length, these 4 bytes included (L >= 4)
//   offset 4  L - 4 bytes of content (as a rule an int16 type code first)
// They are read against a bytes-left counter owned by the caller: a counted
// read lowers it by what it read, a failed read leaves it alone.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "foundation/gm.h"

// Buffer size of a path in the whole code base, NUL included.
enum { kFlPathMax = MAX_PATH };

// String-table texts of this layer.
enum { kFlTextUnexpectedEnd = 600, kFlTextReadError = 602 };

// File error codes: each selects one text formatted with the path.
enum {
    kFlErrMissing = 1,
    kFlErrCannotOpen = 2,
    kFlErrCannotSave = 3,
    kFlErrReadFailed = 4,
    kFlErrUnexpectedEnd = 5,
    kFlErrWrite = 6,
    kFlErrReadOnly = 21,
    kFlErrInUse = 22,
    kFlErrDenied = 23,
};

// Packet read status (flReadPacketErr, flGetPacketError).
enum { kFlPacketOk = 0, kFlPacketBad = -1, kFlPacketShort = -2, kFlPacketNoMemory = -3 };

// The system calls a test must be able to fail. Every field is used as is,
// so a test copies the current table (flGetOsHooks) and replaces what it needs.
struct FlOsHooks {
    BOOL(WINAPI* writeFile)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
    BOOL(WINAPI* getVersion)(OSVERSIONINFOA*);
    // The extended free-space query; the real one looks GetDiskFreeSpaceExA
    // up in kernel32 and fails when it is missing.
    BOOL(WINAPI* diskFreeEx)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    BOOL(WINAPI* diskFree)(LPCSTR, LPDWORD, LPDWORD, LPDWORD, LPDWORD);
    // Every open and create of this layer; a test counts or refuses opens.
    HANDLE(WINAPI* createFile)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
};
// Installs a table (null restores the real calls); answers the previous one.
FlOsHooks flSetOsHooks(const FlOsHooks* hooks);
FlOsHooks flGetOsHooks();

// Opening, creating, closing.
bool flExists(const char* path);
// The stat mode of a path (tried again without a trailing "\\" or "/");
// 0 when the path does not exist.
uint32_t flStatMode(const char* path);
HANDLE flOpenReadEx(const char* path, uint32_t* size, bool report);
HANDLE flOpenRead(const char* path);
HANDLE flOpenReadQuiet(const char* path);
bool flConfirmOverwrite(HWND owner, const char* path);
HANDLE flCreateEx(const char* path, bool confirm, int* cancelled);
HANDLE flCreate(const char* path, bool confirm);
HANDLE flOpenReadWrite(const char* path);
void flClose(HANDLE h);

// Reading, writing, positioning (quiet).
uint32_t flRead(HANDLE h, void* buffer, uint32_t n);
uint32_t flWrite(HANDLE h, const void* buffer, uint32_t n);
bool flSeek(HANDLE h, uint32_t position);
bool flSeekStart(HANDLE h);
bool flSeekEnd(HANDLE h);
uint32_t flTell(HANDLE h);
uint32_t flGetSize(HANDLE h);
uint32_t flGetSizeByName(const char* path);

// Counted reads and packets.
bool flReadCountedEx(HANDLE h, int32_t* left, void* buffer, int32_t n, bool report);
bool flReadCounted(HANDLE h, int32_t* left, void* buffer, int32_t n);
// Each answers a new block the caller frees, or none.
GmHandle flReadPacketErr(HANDLE h, int32_t* left, bool report, int16_t* status);
GmHandle flReadPacketEx(HANDLE h, int32_t* left, bool report);
GmHandle flReadPacket(HANDLE h, int32_t* left);
void flGetPacketError(int32_t* position, int16_t* status);
uint32_t flWriteBlock(HANDLE h, GmHandle block);
uint32_t flCopyBytes(HANDLE to, HANDLE from, uint32_t n);

// Sources of counted reads: an open file, or a file's bytes already read
// into memory. The memory form lets a reader take a whole block with one
// read and then parse it with exactly the checks it makes on a file; base is
// the file position of the first byte held, so positions in messages match.
// A memory source may be changed in place by its reader (unscrambling).
struct FlSource {
    HANDLE file;          // INVALID_HANDLE_VALUE for a memory source
    uint8_t* bytes;
    uint32_t size;
    uint32_t pos;
    uint32_t base;
};
FlSource flFileSource(HANDLE h);
FlSource flMemSource(void* bytes, uint32_t n, uint32_t base);
uint32_t flSrcTell(const FlSource* s);
bool flSrcReadCountedEx(FlSource* s, int32_t* left, void* buffer, int32_t n, bool report);
bool flSrcReadCounted(FlSource* s, int32_t* left, void* buffer, int32_t n);
GmHandle flSrcReadPacketErr(FlSource* s, int32_t* left, bool report, int16_t* status);
GmHandle flSrcReadPacket(FlSource* s, int32_t* left);
// Reads one packet with the checks of flSrcReadPacketErr (reporting) and
// answers its bytes (*length of them, the length field included): in place
// for a memory source, else in a new block put in *block for the caller to
// free. Null on failure.
uint8_t* flSrcPacketBytes(FlSource* s, int32_t* left, GmHandle* block, int32_t* length);
// Reads n bytes from position of the file with one seek and one read into
// out (resized to n); answers the bytes that arrived.
uint32_t flReadAt(HANDLE h, uint32_t position, uint32_t n, std::vector<uint8_t>* out);

// Buffered writing: while a guard lives, the writes to its handle collect in
// memory and reach the file in large writes. flWrite, flTell, flSeek,
// flGetSize and flCopyBytes of that handle see the buffered bytes. A write
// the system refuses or cuts short fails the flWrite that caused it and every
// later one, so callers check each write as before; flush() (also run by the
// destructor) answers whether every byte reached the file.
class FlBufferedWrites {
public:
    explicit FlBufferedWrites(HANDLE h);
    ~FlBufferedWrites();
    FlBufferedWrites(const FlBufferedWrites&) = delete;
    FlBufferedWrites& operator=(const FlBufferedWrites&) = delete;
    bool flush();
    struct State;
private:
    State* st_;
};

// Room for n bytes at the end of the write buffer of a guarded handle, for a
// writer that makes its bytes in place instead of copying them in; null when
// the handle has no guard, a write has failed, or n bytes are more than a
// buffer holds. flWriteCommit then takes the n bytes made there and answers
// n (0 when there is no such room). Nothing reaches the file in between.
uint8_t* flWriteRoom(HANDLE h, uint32_t n);
uint32_t flWriteCommit(HANDLE h, uint32_t n);

// Whole files, lines, texts. Loaders answer a new block the caller frees.
GmHandle flLoadFile(const char* path, bool report);
GmHandle flLoadFileReport(const char* path);
GmHandle flLoadPrefixed(const char* path);
int32_t flLineLength(HANDLE h, int* atEnd);
// Answers the line in the given block (or a new one); the caller frees it.
GmHandle flReadLine(HANDLE h, GmHandle block, int* atEnd);
bool flWriteStringFile(const char* path, const char* text, bool confirm);
bool flWriteTextFile(const char* path, const char* text, bool confirm);
bool flAppendBytes(const char* path, const void* bytes, uint32_t n);
bool flAppendString(const char* path, const char* text);

// File management.
bool flIsReadOnly(const char* path);
bool flClearReadOnly(const char* path);
bool flDelete(const char* path);
bool flWipeDelete(const char* path);
bool flRename(const char* oldPath, const char* newPath);
bool flCopy(const char* target, const char* source);
uint32_t flGetDiskFree(const char* path);

// Reports.
int flReportError(HWND owner, const char* path, int code);
void flWarnLines(HWND owner, const char* line1, const char* line2, const char* line3);
