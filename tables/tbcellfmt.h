// The cell format commands on the selected cells of the edit table: the
// alignment word (the Cell Align dialog, 522, and the alignment tool
// buttons), the border word (Cell Style, 467), the edit-option word (Edit
// Option, 529) and its bit 15 (679 sets, 686 clears). Every cell of the
// normalised selection changes, covered cells of joins included; a dialog
// starts from the selection's first cell. Without a selection, or on
// Cancel, nothing changes and the answer is false; otherwise the form is
// marked modified and the selection repainted.
#pragma once
#include <windows.h>
#include <cstdint>

// Stores the word in every selected cell; an open cell text of the range
// is stored and opened again with it.
bool tbCellsSetAlign(HWND view, uint16_t align);
// "Cell Align" on the first cell's word; OK stores it (tbCellsSetAlign).
bool tbCellsAlignDlg(HWND view);
bool tbCellsBorderDlg(HWND view);
// An entry cell of a numeric data type keeps the word adjusted for its type.
bool tbCellsEditOptDlg(HWND view);
// Sets (on non-zero) or clears bit 0x8000 of every selected cell's word;
// true when a word changed.
bool tbCellsSetEditBit(HWND view, int on);

// The edit-option word a cell keeps: for an entry cell of a numeric data
// type the word adjusted for the type; otherwise the word as given.
uint16_t tbCellEditWordFor(int16_t column, int16_t row, uint16_t word);
