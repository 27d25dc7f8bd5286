// Font codes leaving cell texts of the edit table when a cell font changes,
// so that the cell font applies to the whole text. The texts are copied and
// stripped first and stored afterwards: when memory runs out while copying,
// no cell has changed.
#pragma once
#include <cstdint>
#include <vector>
#include "foundation/gm.h"

struct TbCellPos {
    int16_t column, row;
};

enum TbStrip { kTbStripFont, kTbStripSize };

class TbStrippedTexts {
public:
    TbStrippedTexts() = default;
    TbStrippedTexts(const TbStrippedTexts&) = delete;
    TbStrippedTexts& operator=(const TbStrippedTexts&) = delete;
    ~TbStrippedTexts();
    // Copies the texts of the cells that have one, without every font code
    // or without the size codes. False (nothing kept) when memory ran out.
    bool take(const std::vector<TbCellPos>& cells, TbStrip what);
    // Stores the stripped texts back into their cells. A text only shrinks,
    // so the pool never grows; false if one could not be stored all the same.
    bool store();

private:
    struct Held {
        TbCellPos at;
        GmHandle text;
    };
    std::vector<Held> held_;
    void release();
};
