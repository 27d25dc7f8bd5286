// Page files (*.qz): a whole form in one file, its writer and its reader.
//
// Layout, all integers little-endian:
//   1  FileHeader, type "FORM", version "3.0"                     40 bytes
//   2  form packet: the form record less 14 bytes (below)
//   3  optional form blocks 1, 2, 3, each a PrefixBuf, when flagged
//   4  WSB packet, 20 bytes (files before 2.20: int32 L and L raw bytes)
//   5  base page, a page block, when form flag 0x1 is set
//   6  page-size array when the form has more than one page:
//      int32 4 * (n + 1), then n int32 page sizes
//   7  the pages in order, each a page block of its size in the array
//
// Form packet:
//   +0 int32 length (66 + resource bytes)   +4 int16 type   +6 int32 update time
//   +10 char[14] file name without folder (information only)
//   +24, +26, +28 int16 optional blocks 1 to 3 present   +30 int16 block 4 set
//   +32 int16 view options (only 0x10 read back)   +34 options   +36 page count
//   +38 style   +40 int32 form flags   +44 int16 (form +36)   +46 int32 (form +38)
//   +50 int32 resource mask   +54 int16 count   +56 int16 bytes   +58 0
//   +60 int16 current page   +62 0   +64 0   +66 the form resources; the page
//   numbering resource's font is the 50-byte file font there
//
// WSB packet: +0 int32 20, +4 view mode (1 grid as points, 2 as lines),
//   +5 snap, +6 rulers, +7 form +20, +8 int16 form +22, +10 form +21,
//   +12 int16 form +24 (0 reads as 3), +14 int32 form +26, +18 two zero bytes
//
// Page block: the page record's tree; the layer state (int16 N, int16 4N,
// int16 current, N 4-byte entries, int16 M, M int16, int16 K, K int16) when
// block flag 0x2 is set (a flags word of 0 counts as 0x2); the palette
// packet when 0x40; the extra packet when 0x100; then the trees of the
// page's objects, as many as its object count.
//
// Object tree: the record (file layout, scrambled body for a form with a
// password), its extra-data block, then the trees of its next sibling, its
// first child and its attached object, as the record's presence flags say.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/flfile.h"
#include "foundation/gm.h"
#include "model/layer.h"
#include "model/pg.h"

enum {
    kQzfFormPacketSize = 66,      // without the resources
    kQzfWsbSize = 20,
    kQzfLowestVersion = 210,
    kQzfWsbPacketVersion = 220,
    kQzfOwnVersion = 300,
};
// Last form-read errors (qzfLastReadError).
enum { kQzfErrEmpty = 5207, kQzfErrOld = 607, kQzfErrNewer = 614 };
// String-table texts of the page-file layer.
enum { kQzfTextNoSpace = 609, kQzfTextEndOfFile = 5207 };

#pragma pack(push, 1)
struct WsbPacket {
    int32_t length;
    uint8_t viewMode;
    uint8_t snap;
    uint8_t rulers;
    uint8_t view20;
    int16_t view22;
    uint8_t view21;
    uint8_t zero11;
    int16_t view24;
    int32_t viewFlags;
    uint8_t zero18[2];
};
#pragma pack(pop)
static_assert(sizeof(WsbPacket) == kQzfWsbSize, "WSB packet is 20 bytes");
static_assert(offsetof(WsbPacket, view22) == 8, "WSB +8");
static_assert(offsetof(WsbPacket, view21) == 10, "WSB +10");
static_assert(offsetof(WsbPacket, view24) == 12, "WSB +12");
static_assert(offsetof(WsbPacket, viewFlags) == 14, "WSB +14");

// Saving. Every writer answers what it wrote; a short or failed write shows
// in that count (or in a false answer), never as success.
bool qzfSaveForm(HWND owner, const char* path, GmHandle form, bool confirm, bool update);
int32_t qzfWriteForm(HANDLE file, GmHandle form);
GmHandle qzfFormToFile(GmHandle form);    // new block: the form packet
GmHandle qzfWsbFromForm(GmHandle form);   // new block: the WSB packet
int32_t qzfFormFileSize(GmHandle form);
// Writes every page from the start position; answers the page-size array
// (none for one page). *ok (may be null) tells whether every page was
// written whole; with update, the directory learns the new offsets only then.
GmHandle qzfWritePages(HWND owner, GmHandle form, HANDLE file, uint32_t start, HANDLE source,
                       bool update, bool* ok = nullptr);
int32_t qzfWritePage(HANDLE file, GmHandle page);
// Answers the page's size, or -1 when a record or block could not be written.
int32_t qzfWritePageEx(HANDLE file, GmHandle page, bool scramble);
// The same with the size pgStoredSize answered for the page, nothing changed
// since (a save that measured every page first).
int32_t qzfWritePageSized(HANDLE file, GmHandle page, bool scramble, int32_t size);
uint32_t qzfCopyPage(HANDLE file, HANDLE source, uint32_t size, bool scramble, int* status);
bool qzfWriteObjTree(HANDLE file, GmHandle rec);
bool qzfWriteObjRec(HANDLE file, GmHandle rec);
bool qzfWriteObjList(HANDLE file, GmHandle first);
// The same, each record scrambled where its type is when scramble is set.
bool qzfWriteObjRecEx(HANDLE file, GmHandle rec, bool scramble);
bool qzfWriteObjTreeEx(HANDLE file, GmHandle rec, bool scramble);
bool qzfWriteObjListEx(HANDLE file, GmHandle first, bool scramble);
bool qzfWriteLayerState(HANDLE file, const LayerState* st);
bool qzfReadLayerState(HANDLE file, int32_t* left, LayerState* st);
int32_t qzfObjTreeSize(GmHandle rec);
int32_t qzfObjListSize(GmHandle first);
int32_t qzfLayerStateSize(const LayerState* st);

// Reading. Every reader frees what it read when it fails.
GmHandle qzfOpenForm(HWND owner, const char* path, int index, GmHandle* page);
GmHandle qzfReadFormFile(HANDLE file, int32_t left);
int16_t qzfLastReadError();
GmHandle qzfReadFormRec(HANDLE file, int32_t* left, bool wsbIsPacket);
GmHandle qzfFormFromFile(GmHandle packet, GmHandle opt1, GmHandle opt2, GmHandle opt3,
                         GmHandle wsb);
GmHandle qzfReadWsb(HANDLE file, int32_t* left, bool isPacket);
GmHandle CreatePGDList(int32_t position, GmHandle sizes, int count);
bool qzfCheckSizes(GmHandle sizes, int count, int32_t bytesAfter);
GmHandle qzfReadPage(HANDLE file, int32_t* left);
bool qzfReadPageExtras(HANDLE file, int32_t* left, GmHandle page);
bool qzfReadObjList(HANDLE file, int32_t* left, int16_t* count, GmHandle* first);
GmHandle qzfReadObjTree(HANDLE file, int32_t* left, GmHandle parent);
GmHandle qzfReadObj(HANDLE file, int32_t* left);
// The page readers on any source (the forms above read a file).
GmHandle qzfReadPageFrom(FlSource* src, int32_t* left);
bool qzfReadPageExtrasFrom(FlSource* src, int32_t* left, GmHandle page);
bool qzfReadObjListFrom(FlSource* src, int32_t* left, int16_t* count, GmHandle* first);
GmHandle qzfReadObjTreeFrom(FlSource* src, int32_t* left, GmHandle parent);
GmHandle qzfReadObjFrom(FlSource* src, int32_t* left);
bool qzfReadLayerStateFrom(FlSource* src, int32_t* left, LayerState* st);
// The page block of size bytes at offset of an open file of fileSize bytes,
// read with one seek and one read and parsed from memory. A block that does
// not lie whole inside the file is refused (reported with report: "Read
// error", or "Unexpected end of file" for a single page that would start
// where the file ends). A size of 0 takes the rest of the file. *consumed
// (may be null) takes the bytes the page took.
GmHandle qzfReadPageBlock(HANDLE file, uint32_t fileSize, int32_t offset, int32_t size,
                          bool report, int32_t* consumed);
// The version text of a header as a number: its value times 100, rounded.
int qzfVersionNumber(const char* text, int width);

// Looking into another form file.
GmHandle qzfReadFormNamed(HWND owner, const char* path);
GmHandle qzfReadFormNamedBlock(HWND owner, GmHandle path);
GmHandle qzfReadFormInfo(HWND owner, const char* path);
GmHandle qzfReadPageNamed(HWND owner, const char* path, GmHandle dir, int index);
GmHandle qzfReadPageAt(HANDLE file, GmHandle dir, int index, int32_t* left);
GmHandle qzfPageTitles(GmHandle ws);
GmHandle qzfPageTitlesInFile(HWND owner, const char* path, GmHandle dir, int count,
                             bool numbered);
GmHandle qzfPageTitlesInFileNumbered(HWND owner, const char* path, GmHandle dir, int count);
int qzfTitleIndex(const char* title);
GmHandle qzfReadRCArray(HWND owner, const char* path, GmHandle dir, int count);
int qzfFindPageInFile(HWND owner, const char* folder, const char* name, const char* pageName);
GmHandle qzfOpenFormIn(HWND owner, const char* folder, const char* name, int index);
GmHandle qzfOpenFormAtPageName(HWND owner, const char* folder, const char* name,
                               const char* pageName);
GmHandle qzfFormDumpText(GmHandle packet);
// Reads the named form (path in a block), checks its password and answers
// its page titles; *count takes its page count.
GmHandle qzfFormPageTitles(HWND owner, GmHandle path, int16_t* count, bool numbered);
GmHandle qzfFormPageTitlesNumbered(HWND owner, GmHandle path, int16_t* count);

// The pages of another page file for an import. Both show what failed.
// A new block of the page names, one a page in order, each numbered
// ("2. Details") and ended by the character 27; none when the file cannot
// be opened.
GmHandle qzfReadPageNames(HWND owner, const char* path, GmHandle dir, int count);
// The page record (the caller's) of the entry, read from the file; none
// when the file or the page's bytes cannot be read.
GmHandle qzfReadPageOf(HWND owner, const char* path, GmHandle dir, int index);
