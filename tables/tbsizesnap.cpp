/*
 * Copies the edit table's widths, heights, rectangle, header defaults, frame corner and cell
 * texts, and writes them back on request. The constructor takes everything at once, and ok() is
 * true only when there is a table and each text could be read. restore() does nothing if the copy
 * is not ok or the table's column or row count has changed since. Both walk the cells row by row,
 * and the texts match their cells only by that order.
 */
#include "tables/tbsizesnap.h"
#include <cstring>
#include "richtext/txcode.h"
#include "tables/tbedit.h"

namespace {
// The cell's text; *ok turns false when it has one that could not be read.
std::string textAt(int16_t c, int16_t r, bool* ok)
{
    GmHandle t = tbTextDup(c, r);
    if (!t) {
        // No copy but a length above 0 means the copying failed; a length of 0 is simply a cell
        // without text.
        if (ok && tbTextLength(c, r) > 0) *ok = false;
        return std::string();
    }
    std::string s;
    {
        // Laid-out texts hold NUL bytes inside their codes.
        GmLock<char> p(t);
        s.assign(p.get(), static_cast<size_t>(txstrlen(p.get())));
    }
    gmFree(t);
    return s;
}
}  // namespace

TbSizeSnapshot::TbSizeSnapshot()
{
    const TbHead* h = tbEditHead();
    if (!h) return;
    widths_.assign(tbEditWidths(), tbEditWidths() + h->columns);
    heights_.assign(tbEditHeights(), tbEditHeights() + h->rows);
    tbEditRect(&rect_);
    defWidth_ = h->defColWidth;
    defHeight_ = h->defRowHeight;
    corner_ = h->frameCorner;
    ok_ = true;
    for (int16_t r = 0; r < h->rows; ++r)
        for (int16_t c = 0; c < h->columns; ++c) texts_.push_back(textAt(c, r, &ok_));
}

void TbSizeSnapshot::restore() const
{
    TbHead* h = tbEditHead();
    if (!h || !ok_ || widths_.size() != static_cast<size_t>(h->columns) || heights_.size() != static_cast<size_t>(h->rows))
        return;
    memcpy(tbEditWidths(), widths_.data(), widths_.size() * sizeof(int32_t));
    memcpy(tbEditHeights(), heights_.data(), heights_.size() * sizeof(int32_t));
    tbSetEditRect(&rect_);
    h->defColWidth = defWidth_;
    h->defRowHeight = defHeight_;
    h->frameCorner = corner_;
    // Only texts that differ are stored again, so cells the change did not reach are not
    // rewritten.
    size_t i = 0;
    for (int16_t r = 0; r < h->rows; ++r)
        for (int16_t c = 0; c < h->columns; ++c, ++i)
            if (textAt(c, r, nullptr) != texts_[i]) tbPutText(c, r, texts_[i].c_str());
}
