// Object-level operations on tables (45) and report tables (54): counts,
// sizes, the extension entries, header replacement, cells and their extra
// blocks, cell names and the cell under a point. Every function accepts a
// null handle and answers 0, false or null.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "model/obj.h"
#include "tables/tbblock.h"

struct TxFormat;

// The areas of a locked table record; false when the record is no table or
// its counts do not fit its length.
struct TbAreas {
    TbHead* head;
    unsigned char* ext;      // the extension area, head first
    int32_t* widths;
    int32_t* heights;
    TbCell* cells;
    unsigned char* extras;
    char* texts;
};
bool tbAreasOf(ObjRec* r, TbAreas* out);

bool tbIsTable(GmHandle obj);
int16_t tbGetColCount(GmHandle obj);
int16_t tbGetRowCount(GmHandle obj);
int32_t tbCountEntryCells(GmHandle obj);
// One input box per entry cell and one for the table; 0 without entry cells.
int32_t tbInputBoxCount(GmHandle obj);

// Header plus extension area: what tbCopyData copies.
int32_t tbBlockSize(const TbHead* head);
// Recomputes and stores the record's size; answers it.
int32_t tbUpdateSize(GmHandle obj);
// New block (the caller frees it) with the header and the extension area.
GmHandle tbCopyData(GmHandle obj);

// New blocks (the caller frees them) with one extension entry's data; null
// when the entry is not there.
GmHandle tbGetExtEntry(const TbHead* lockedHead, uint32_t tag);
GmHandle tbGetExtBlock(GmHandle block, uint32_t tag);
GmHandle tbGetObjExt(GmHandle obj, uint32_t tag);
GmHandle tbGetDbLink(GmHandle obj);
// The entry's data inside the object, left locked for the caller to
// unlock; null (and unlocked) when the entry is not there.
unsigned char* tbLockExtData(GmHandle obj, uint32_t tag);
unsigned char* tbLockDbLink(GmHandle obj);
// Adds or replaces the entry (a replaced entry moves to the end), or
// removes it for length 0; answers the block (unchanged on failure).
GmHandle tbSetExtBlock(GmHandle block, const void* data, int16_t length, uint32_t tag);
GmHandle tbSetAltRowBlock(GmHandle block, bool on, COLORREF colour, int16_t firstRow);
// The same on an object through tbReplaceData; answers the object.
GmHandle tbSetObjExt(GmHandle obj, const void* data, int16_t length, uint32_t tag);
GmHandle tbSetFrameExt(GmHandle obj, bool on, COLORREF colour, int16_t firstRow);
// Stores a database-interface record (its own size word long) as the
// object's entry; a null or unsound record leaves the object as it is.
GmHandle tbSetDbLink(GmHandle obj, GmHandle record);
bool tbGetAltRowLocked(const TbHead* lockedHead, COLORREF* colour, int16_t* firstRow);
bool tbGetAltRow(GmHandle obj, COLORREF* colour, int16_t* firstRow);
bool tbIsAltRow(int32_t row, int32_t firstRow);

// Replaces the object's header and extension area by the block's; cells,
// extras and texts stay and are laid out again. Answers the object.
GmHandle tbReplaceData(HWND view, GmHandle obj, GmHandle block);

// Vertical-text tables. The installed-face test is a seam: tests answer it.
typedef bool (*TbFaceCheckFn)(const char* face);
void tbSetFaceCheck(TbFaceCheckFn check);
bool tbIsVerticalLocked(const TbHead* head);
bool tbIsVertical(GmHandle obj);
// A vertical face: its name begins with "@" and it is installed (the
// installed-face seam above answers in tests).
bool tbIsVerticalFace(const char* face);

void tbInitCell(TbCell* cell, int16_t column, int16_t row, int16_t border, int16_t align, int16_t editOpts,
                const int32_t colours[3], uint8_t colSpan, uint8_t rowSpan, const LOGFONTA* font);
bool tbGetCell(GmHandle obj, int16_t column, int16_t row, TbCell* out);
bool tbSetCell(GmHandle obj, int16_t column, int16_t row, const TbCell* cell);
// The cell's extra block inside the locked record, or a new copy the caller
// frees; null when the cell has none.
unsigned char* tbCellExtraAt(ObjRec* r, int16_t column, int16_t row);
GmHandle tbGetCellExtra(GmHandle obj, int16_t column, int16_t row);
// The equation (tag 4) of an extra block into buf (size bytes); "" without.
void tbExtraGetEquation(char* buf, int32_t size, const unsigned char* extra);

// "A".."Z", "AA"...; the cell name adds the row counted from 1.
void tbColName(char* buf, int16_t column);
void tbCellName(char* buf, int16_t column, int16_t row);
// The column and row stored in the cell under the point (a covered cell
// answers its anchor); false outside the object.
bool tbCellAtPoint(GmHandle obj, PagePoint point, int16_t* column, int16_t* row);

// Replaces the cell's extra block by the given one (16 + n bytes); later
// extra offsets and the area length follow. Nothing for a cell without an
// extra block. Answers the object.
GmHandle tbSetCellExtra(GmHandle obj, int16_t column, int16_t row, GmHandle extra);
// (Re)builds an extra block from the description: one equation entry for a
// non-empty text, else none. A null block makes a new one. Answers the
// block, or the block unchanged (null for a new one) without memory.
GmHandle tbExtraBuild(GmHandle block, const TbEntryDesc* desc, const char* equation);
// The description from an extra block (may be null), the cell's alignment
// and its text format.
void tbEntryDescFromExtra(TbEntryDesc* out, const unsigned char* extra, int32_t align, const TxFormat* format);
// The cell's text format: its font, alignment and edit-option word as the
// low word of the flags; everything else zero.
void tbCellFormat(TxFormat* out, const TbCell* cell);

// Drops the column links (tag 8) of a database-interface record that name
// a column the table no longer has; removes the entry when none is left.
// True when one was dropped. The record stays as it was when it is unsound.
bool tbTrimDbLinks(GmHandle record, int32_t columns);

// A new text object (the caller frees it) with the cell's text in the
// cell's rectangle less its margin, placed by a middle or bottom vertical
// alignment; null when the cell has no text.
GmHandle tbCellTextObj(GmHandle obj, int16_t column, int16_t row);
