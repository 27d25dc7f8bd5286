// Whole-table font, size and alignment through the edit table.
#include "tables/tbfont.h"
#include <vector>
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbjoin.h"
#include "tables/tbops.h"
#include "tables/tbtextcodes.h"

namespace {
enum FontChangeKind { kChangeFont, kChangeHeight, kChangeAlign };

struct Change {
    FontChangeKind what;
    LOGFONTA font;
    int32_t height;
    int16_t align;
};

void applyTo(const Change& ch, LOGFONTA* font, int16_t* align)
{
    switch (ch.what) {
    case kChangeFont: *font = ch.font; break;
    case kChangeHeight: font->lfHeight = ch.height; break;
    case kChangeAlign: *align = ch.align; break;
    }
}

// On the open edit table: the header and every cell take the change, the
// texts lose the codes it replaces and are laid out again. False when
// memory ran out (the working copies are then to be dropped).
bool changeOpenTable(HWND view, const Change& ch)
{
    TbHead* h = tbEditHead();
    const int16_t columns = h->columns, rows = h->rows;
    std::vector<TbCellPos> all;
    for (int16_t r = 0; r < rows; ++r)
        for (int16_t c = 0; c < columns; ++c) all.push_back({c, r});
    TbStrippedTexts texts;
    if (ch.what != kChangeAlign && !texts.take(all, ch.what == kChangeFont ? kTbStripFont : kTbStripSize)) return false;
    applyTo(ch, &h->font, &h->defAlign);
    for (const TbCellPos& p : all) {
        if (TbCell* c = tbCellAt(p.column, p.row)) applyTo(ch, &c->font, &c->align);
        tbUnlockCells();
    }
    if (ch.what != kChangeAlign && !texts.store()) return false;
    return tbReflow(view, nullptr, nullptr);
}

GmHandle changeTable(HWND view, GmHandle obj, const Change& ch, bool* done)
{
    if (done) *done = false;
    if (!tbIsTable(obj) || tbGetEditTable()) return obj;
    tbBeginCellEdit(view, -1, -1);
    if (!tbOpenEdit(obj)) return obj;
    if (!changeOpenTable(view, ch)) {
        tbCloseEdit();
        return obj;
    }
    GmHandle out = tbFinishEdit(view);
    if (!out) return obj;
    if (done) *done = true;
    return out;
}
}  // namespace

GmHandle tbSetFont(HWND view, GmHandle obj, const LOGFONTA* font, bool* done)
{
    if (!font) {
        if (done) *done = false;
        return obj;
    }
    Change ch = {kChangeFont, *font, 0, 0};
    return changeTable(view, obj, ch, done);
}

GmHandle tbSetFontSize(HWND view, GmHandle obj, int32_t height, bool* done)
{
    Change ch = {kChangeHeight, {}, height, 0};
    return changeTable(view, obj, ch, done);
}

GmHandle tbSetAlign(HWND view, GmHandle obj, int16_t align, bool* done)
{
    Change ch = {kChangeAlign, {}, 0, align};
    return changeTable(view, obj, ch, done);
}
