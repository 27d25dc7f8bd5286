// The lists a table cell offers: the key values of the database linked to
// its table (choosing one fills the row from the record) and the column
// list read from a list file. The head box of a linked table keeps the
// link: the link record (cellDbList), the database path (linkedDbPath),
// the key data (keyList) and the file's stat mode and stamp with the
// database's FormID (keyValues, as a field's link keeps them). A first-row
// cell with a column link of its own keeps its path and key data the same
// way. Key cells and cells with a column list carry in cellDbList the key
// field's name or the list-file reference, which gives them a list button.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "fillin/ibrec.h"

// The list drop-down's command for a column list.
enum : int { kIbCmdColumnList = 9631 };

// Loads the table's database link into its head box (the previous link
// data freed first); a missing file is reported with code 1, a key list
// that cannot be read with the utilities' error word. The link stays only
// when both the path and the descriptor were obtained. True.
bool tbLoadDbLink(HWND w, InputBoxRec* head);
// The column link of a first-row cell (path tag 0x1000000, key field tag
// 0x8000000 of its entry block); true when the key data was read.
bool ibLoadColumnLink(HWND w, InputBoxRec* cell);
// Marks the table's key cells (when the head holds a link) and the cells of
// columns with a list: their cellDbList names the key field or list file.
void ibMarkListCells(InputBoxRec* boxes, int16_t count, int16_t head);
// The key column of the table's link and its field name (33 bytes; may be
// null); -1 when the table has no key link.
int16_t tbGetKeyColumn(GmHandle table, char* name);
// A cell (not a head) of the key column of a table whose head holds a link.
bool ibIsKeyCell(const InputBoxRec* boxes, int16_t count, int16_t n);
// A cell (not a head) whose column has a column list.
bool ibHasColumnList(const InputBoxRec* cell);
// The key list of cell n: the user picks a record, which fills the cell's
// row; true when the row was filled (a database file gone: false, silent).
bool ibTableKeyList(HWND w, int16_t n);
// The column list of cell n as a sorted drop-down (command 9631) with the
// cell's text; its answer, 0 when there is no list.
int ibTableColumnList(HWND w, int16_t n);
// The cell's flag word (its alignment word); the others 0. False for a
// box that is no cell.
bool ibCellAlign(const InputBoxRec* cell, int32_t* flags, int32_t* second, int32_t* third);
// A cell that takes in-place text editing.
bool ibIsEditableCell(const InputBoxRec* box);
