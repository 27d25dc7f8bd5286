// Changing the characters of the edited text: typing (single- and
// double-byte, insert and overwrite, number fields), Enter, the indent key,
// Delete, Backspace, deleting to the next word, inserting rich text at the
// caret, deleting a range, the selection or a marked stretch, clearing the
// whole text, and scaling the size codes of a text.
//
// Every change records its undo step first, notes what to repaint, changes
// the lines, re-wraps a fixed frame and marks the edit modified.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "editor/txedit.h"
#include "editor/txeditstate.h"
#include "foundation/gm.h"

// The texts of the system.
extern const char kTxMustBeNumber[];   // "Must be a number"

// 1 when entered, 0 when refused (with a beep). Also takes 9 (Tab) and 5
// (the indent code).
int16_t txTypeChar(HWND window, int16_t ch);
// A lead byte and its trail byte as one character.
int16_t txTypeDbcs(HWND window, const char* two);
// Enter: splits the line; a one-line text posts 1025 (1, 1) to end the edit.
int txEnterKey(HWND window);
// F7: the indent code, except in a table cell.
int txIndentKey(HWND window);
int txDeleteKey(HWND window);
// 0 at the very start of the text (a beep).
int txBackspace(HWND window);
// 0 when there is no next word.
int txDeleteWord(HWND window);
// Inserts rich text at the caret; the inserted range's ends when asked. 0
// for an empty string.
int txInsertRich(HWND window, const char* rich, TxPos* start, TxPos* end);
// The line of the start.
GmHandle txDeleteRange(TxPos start, TxPos end);
int txDeleteSel(HWND window);
int txDeleteMarked(HWND window, GmHandle first, GmHandle last, int16_t kindA, int16_t kindB, TxPos* out);
// In place: size (13) and extra-spacing (180) codes times the vertical
// factor, width codes (62) times the horizontal one, rounded, kept within
// 16 bits.
void txScaleSizeCodes(char* rich, double horizontal, double vertical);
// In a fixed frame: re-wraps the caret's paragraph; its first line, none
// otherwise.
GmHandle txReflowCaretPara();
// Whether pasted text passes the number field's filter.
int txNumPasteOk(HWND window, const char* text);
// Command 495: undo kind 30, then one empty line with the caret at its start.
void txClearText(HWND window);
// The caret line against the frame after typing: a fixed frame re-wraps, a
// growing one widens to a line that outgrew it.
void txFitCaretLine(HWND window);
// Writes a paragraph's own attribute (28 every one, 45 alignment, 46 line
// spacing) at its start, its codes of that kind inside removed.
void txStampPara(GmHandle line, int kind);

// The number filter on a copy of a line's text: the character typed at the
// offset in insert or overwrite mode. 1 with the new text and caret offset,
// 0 when refused.
int txApplyNumFilter(const TxNumFilter& f, const std::string& text, int32_t caret, char ch, bool insert,
                     std::string* out, int32_t* newCaret);
