// Tables built for the tests: a memory-form table object of columns x rows
// with fixed widths and heights, given cell texts, joins and entry cells.
#pragma once
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "model/obj.h"
#include "model/objgeom.h"
#include "tables/tbblock.h"

// Builds a complete table object in memory from a short description. TbSpec holds the sizes,
// styles, texts, joins and entries, with defaults for a plain 3 x 4 table, and tbMakeTable turns
// it into one record. It first collects the variable parts, then adds up the length, allocates
// once and copies the parts in their fixed order. The caller owns the returned handle and frees
// it.
struct TbSpec {
    int16_t type = 45;
    int16_t columns = 3, rows = 4;
    int32_t width = 900, height = 450;
    PageRect at = {150, 150, 0, 0};      // right and bottom follow the sizes
    int16_t frameStyle = 0;
    uint8_t hdrCol = 0, hdrRow = 0;
    int16_t hdrColStyle = 0, hdrRowStyle = 0;
    int32_t hdrColour = RGB(0, 160, 0);
    int16_t border = 0;                  // every cell's border word
    int32_t cellFrame = RGB(255, 0, 0);
    uint16_t defEditOpts = 537;
    std::vector<std::string> texts;      // row-major; "" none
    // The first cell, counted from 0, and the number of columns and rows it covers.
    struct Join { int c, r, cs, rs; };
    std::vector<Join> joins;
    // An empty equation still gives the cell an extra block, just without a list after it.
    struct Entry { int c, r; std::string equation; };
    std::vector<Entry> entries;
    bool altRow = false;
    int32_t altColour = RGB(255, 255, 0);
    int16_t altFirst = 1;
    uint8_t fillKind = kFillSolid;
};

inline GmHandle tbMakeTable(const TbSpec& s)
{
    const int cells = s.columns * s.rows;
    std::string pool;
    // Offsets count from the start of the text pool, and -1 means no text. The texts "ab", "" and
    // "c" give 0, -1 and 3, as each stored text ends in a zero byte.
    std::vector<int32_t> textAt(cells, -1);
    for (int i = 0; i < cells && i < static_cast<int>(s.texts.size()); ++i)
        if (!s.texts[i].empty()) {
            textAt[i] = static_cast<int32_t>(pool.size());
            pool += s.texts[i];
            pool += '\0';
        }
    std::string extras;
    std::vector<int32_t> extraAt(cells, -1);
    for (const auto& e : s.entries) {
        // The cells are stored row by row, so the index is row times columns plus column; the
        // entry must lie inside the table.
        extraAt[e.r * s.columns + e.c] = static_cast<int32_t>(extras.size());
        TbCellExtra x = {};
        x.dataType = 14;
        std::string list;
        if (!e.equation.empty()) {
            const int32_t tag = kTbExtraEquation;
            // A list item is a 4-byte tag, a 2-byte length and the text with its zero byte, which
            // the length includes. "A1" has length 3 and makes a list of 4 + 2 + 3 = 9 bytes.
            const int16_t n = static_cast<int16_t>(e.equation.size() + 1);
            list.append(reinterpret_cast<const char*>(&tag), 4);
            list.append(reinterpret_cast<const char*>(&n), 2);
            list += e.equation;
            list += '\0';
            x.mask = kTbExtraEquation;
            x.count = 1;
            x.bytes = static_cast<int16_t>(list.size());
        }
        extras.append(reinterpret_cast<const char*>(&x), sizeof x);
        extras += list;
    }
    std::string ext(16, '\0');
    // The first two words of the extension head depend on the type: 14 and 6 for type 45, else 3
    // and 6.
    int16_t a = s.type == 45 ? 14 : 3, b = 6;
    memcpy(&ext[0], &a, 2);
    memcpy(&ext[2], &b, 2);
    if (s.altRow) {
        TbAltRowExt e = {s.altFirst, s.altColour, 0};
        const int32_t tag = kTbExtAltRow;
        const int16_t n = sizeof e;
        ext.append(reinterpret_cast<const char*>(&tag), 4);
        ext.append(reinterpret_cast<const char*>(&n), 2);
        ext.append(reinterpret_cast<const char*>(&e), sizeof e);
        // The head is read back, completed and written again, which keeps the two words set above.
        // Its byte count leaves out the 16 bytes of the head itself.
        TbExtHead h;
        memcpy(&h, ext.data(), sizeof h);
        h.mask = kTbExtAltRow;
        h.count = 1;
        h.bytes = static_cast<int16_t>(ext.size() - 16);
        memcpy(&ext[0], &h, sizeof h);
    }
    // This sum must match what is copied below, or the last copy would run past the block. Widths
    // and heights take 4 bytes each, so a 3 x 4 table needs 28 for them.
    const int32_t data = kTbHeadSize + static_cast<int32_t>(ext.size()) + 4 * (s.columns + s.rows) + cells * kTbCellSize +
                         static_cast<int32_t>(extras.size() + pool.size());
    // The extra 4 bytes hold the name "Tab" with its zero byte.
    const int32_t length = kObHeaderSize + 4 + data;
    GmHandle h = gmNewCounted(length);
    LOGFONTA font = {};
    font.lfHeight = -200;
    font.lfWeight = 400;
    strcpy(font.lfFaceName, "Arial");
    {
        GmLock<ObjRec> r(h);
        r->type = s.type;
        r->layer = 1;
        r->nameLen = 4;
        memcpy(reinterpret_cast<char*>(r.get()) + kObHeaderSize, "Tab", 4);
        r->fillKind = s.fillKind;
        r->lineColor = RGB(0, 0, 255);
        r->fillColor = RGB(0, 0, 0);
        r->backColor = RGB(255, 255, 255);
        r->xScale = r->yScale = kObScaleOne;
        unsigned char* d = reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize + 4;
        TbHead head = {};
        head.frameStyle = s.frameStyle;
        head.tabSeq = 1;
        head.hdrCol = s.hdrCol;
        head.hdrRow = s.hdrRow;
        head.columns = s.columns;
        head.rows = s.rows;
        head.defColWidth = s.width;
        head.defRowHeight = s.height;
        head.hdrColStyle = s.hdrColStyle;
        head.hdrColColor = s.hdrColour;
        head.hdrRowStyle = s.hdrRowStyle;
        head.hdrRowColor = s.hdrColour;
        head.extSize = static_cast<int16_t>(ext.size());
        head.cellBytes = cells * kTbCellSize;
        head.extraBytes = static_cast<int32_t>(extras.size());
        head.textBytes = static_cast<int32_t>(pool.size());
        head.format = 3;
        head.defBorder = s.border;
        head.defEditOpts = s.defEditOpts;
        head.font = font;
        memcpy(d, &head, sizeof head);
        // The pointer moves by the size of the structure while the length was counted with
        // kTbHeadSize, so the two must be equal. The same goes for TbCell and kTbCellSize.
        d += sizeof head;
        memcpy(d, ext.data(), ext.size());
        d += ext.size();
        for (int i = 0; i < s.columns; ++i, d += 4) memcpy(d, &s.width, 4);
        for (int i = 0; i < s.rows; ++i, d += 4) memcpy(d, &s.height, 4);
        std::vector<TbCell> cs(cells);
        for (int i = 0; i < cells; ++i) {
            TbCell& c = cs[i];
            memset(&c, 0, sizeof c);
            // Cell 7 of a table with three columns is column 1, row 2.
            c.column = static_cast<uint8_t>(i % s.columns);
            c.row = static_cast<uint8_t>(i / s.columns);
            c.border = s.border;
            c.editOpts = static_cast<int16_t>(s.defEditOpts);
            c.frameColor = s.cellFrame;
            c.textColor = RGB(0, 0, 0);
            c.backColor = RGB(255, 255, 255);
            c.font = font;
            c.textOffset = textAt[i];
            c.extraOffset = extraAt[i];
        }
        // Joins come after the plain cells are filled, because they overwrite the cells they
        // cover.
        for (const auto& j : s.joins) {
            TbCell& an = cs[j.r * s.columns + j.c];
            an.colSpan = static_cast<uint8_t>(j.cs);
            an.rowSpan = static_cast<uint8_t>(j.rs);
            for (int r = j.r; r < j.r + j.rs; ++r)
                for (int c = j.c; c < j.c + j.cs; ++c) {
                    if (r == j.r && c == j.c) continue;
                    TbCell& x = cs[r * s.columns + c];
                    // A covered cell names the join's first cell instead of itself and gives up
                    // its text and extra. With a join of 2 x 2 at (1, 1), the cell at (2, 2),
                    // index 8, holds column 1, row 1.
                    x.column = static_cast<uint8_t>(j.c);
                    x.row = static_cast<uint8_t>(j.r);
                    x.textOffset = kTbCovered;
                    x.extraOffset = -1;
                }
        }
        memcpy(d, cs.data(), cs.size() * sizeof(TbCell));
        d += cs.size() * sizeof(TbCell);
        memcpy(d, extras.data(), extras.size());
        d += extras.size();
        memcpy(d, pool.data(), pool.size());
    }
    // The right and bottom come from the sizes, not from the description: by default 150 + 3 x 900
    // = 2850 and 150 + 4 x 450 = 1950.
    PageRect rc = {s.at.left, s.at.top, s.at.left + s.columns * s.width, s.at.top + s.rows * s.height};
    obSetRect(h, &rc);
    return h;
}
