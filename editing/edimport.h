// Bringing files onto the current page of a page view: pictures become
// bitmap objects, metafiles metafile objects, text files text objects, and
// a page of another page file is merged object by object. A dropped picture
// can instead be linked as an image-file object naming the file.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "graphics/imppath.h"

// How a file is read, by its extension.
enum ImpKind : int16_t {
    kImpByContent = 0, kImpBmp = 3, kImpEmf = 4, kImpFpx = 5, kImpImg = 6, kImpIco = 7,
    kImpJpg = 8, kImpPage = 9, kImpPcx = 10, kImpPcd = 11, kImpEps = 12, kImpTga = 13,
    kImpTif = 14, kImpText = 15, kImpWmf = 16, kImpPng = 17,
};
// A text file is read up to this many bytes.
const uint32_t kImpTextMax = 4000000;
// A dropped file's name is 1 to this many characters long.
const size_t kImpDropNameMax = 519;
// The Import dialog's filter list in its "|"-separated form: sixteen
// entries, label then patterns.
extern const char kImpFilter[];

// The kind of an extension (one leading dot skipped, case ignored); 0 for
// any other.
int16_t impKindOfExt(const char* ext);
// The kind of a file by its extension; 0 without one.
int16_t impKindOfFile(const char* path);

// 104: asks for a file and brings it in; non-zero when an object was made.
// mapping is the current page's picture mapping (1 screen, 2 printer).
int impCmdImport(HWND ws, int16_t mapping);
// The Import dialog: the chosen path (kFlPathMax bytes) and its kind; false
// on Cancel.
bool impAskFile(HWND owner, const char* title, char* path, int16_t* kind);
// The filter entry the dialog starts on (0 at start), as a test sees it.
int impGetFilterIndex();
void impSetFilterIndex(int index);

// Reads the file and adds what it made to the page (undo kind 7); none when
// nothing was added (a page merged is added directly and answers none).
// kind 0 decides by the extension, then by the content; point (page units)
// is the top-left of the new object, or none.
GmHandle impAddFileToPage(HWND ws, const char* path, int16_t kind, int16_t mapping,
                          const PagePoint* point);
// The new object, not yet on the page, placed; *kind takes the kind used.
GmHandle impReadFile(HWND ws, const char* path, int16_t* kind, int16_t mapping,
                     const PagePoint* point);
// A text object holding the file's text; none after telling why.
GmHandle impImportText(HWND ws, const char* path);
// Merges a chosen page of the other file into the current page; always none.
GmHandle impImportPage(HWND ws, const char* path);
// Moves the page record's objects onto the current page as one undo step
// (kind 22); frees the page record when freePage is set.
void impMergePageObjs(HWND ws, GmHandle page, bool freePage);
// A dropped file linked as an image-file object with its top-left at the
// point (page units); none when the picture cannot be read.
GmHandle impLinkDroppedFile(HWND ws, const char* path, int16_t mapping, PagePoint point);

// A dropped file: its name and the drop point in page units.
struct ImpDrop {
    const char* path;
    PagePoint at;
};
// One dropped file brought in as the drop settings say: linked when image
// frames are on or the file is a drawing file, else imported by content.
// A name of 260 characters or more is refused with the file-name error.
GmHandle impDropFile(HWND ws, const ImpDrop* drop);

// The page's picture mapping (1 screen, 2 printer).
int16_t impPageMapping(HWND ws);

// 141: scans a picture with the page's mapping and adds it; none when the
// scan gave nothing.
GmHandle impScanNow(HWND ws);
