// Printing the rows of a report table as labels: the walk over the sheet's
// cells, one label drawn into its cell, and the run straight to the printer
// ("Print right away.").
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "rtcommands/lpparams.h"

// One run over the rows of a report table's data block (kind 140): the
// block stays locked while the walk lives.
class LpWalk {
public:
    explicit LpWalk(GmHandle data);
    ~LpWalk();
    LpWalk(const LpWalk&) = delete;
    LpWalk& operator=(const LpWalk&) = delete;
    int32_t count() const { return count_; }
    int32_t walked() const { return walked_; }
    bool done() const { return walked_ >= count_; }
    // The next row's label text; false when the walk has ended.
    bool next(std::string* text);
    // Back to row n (a band of the same sheet again).
    void seek(int32_t n) { walked_ = n < 0 ? 0 : n; }

private:
    GmHandle data_;
    const uint8_t* bytes_;
    uint32_t held_;
    int32_t count_;
    int32_t walked_;
};

// Draws one label's text into the rectangle (page units on a prepared
// context) with the alignment word: lines broken at "\n" and at words,
// placed left, centred or right and top, middle or bottom as a block.
void lpDrawLabel(HDC dc, const RECT* cell, const char* text, int16_t align);
// Walks one sheet from the walk's position: rows top to bottom, columns left
// to right, each cell taking the next row; a label whose cell meets the clip
// rectangle (none: every cell) is drawn. Ends early when the walk ends.
void lpDrawSheet(HDC dc, LpWalk* walk, const LabelPrintParams* p, const RECT* clip);
// "Print right away.": the stored printer, the abort window, "Print Label";
// 1 when every page printed, 0 after an abort, a failure (with its box) or
// without a printer (940 "Printer not available").
int lpPrintLabels(HWND owner, GmHandle data, const LabelPrintParams* p);
