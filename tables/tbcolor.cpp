// Table colours on the edit table's selection and on a whole table object.
#include "tables/tbcolor.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbinval.h"
#include "tables/tbjoin.h"
#include "tables/tbops.h"
#include "tables/tbsel.h"

namespace {
// Puts one colour into one slot of a {frame, text, background} triple and carries it to cells, the
// table object and the current edit colours. The separate colour fields are loaded into an array,
// clrSetByKind picks the slot, and all three are stored back. tbApplyColor serves the edit table,
// on its selection or else on the object itself, and tbSetAllColor serves a whole table object.
// Both refuse an unknown kind before they touch anything.
bool validKind(int kind) { return kind == kTbColourText || kind == kTbColourBack || kind == kTbColourFrame; }

// The cell's three colours in triple order.
void setCellSlot(TbCell* c, int32_t colour, int kind)
{
    int32_t t[3] = {c->frameColor, c->textColor, c->backColor};
    clrSetByKind(t, colour, kind);
    c->frameColor = t[0];
    c->textColor = t[1];
    c->backColor = t[2];
}

void setObjectTriple(GmHandle obj, const int32_t t[3])
{
    GmLock<ObjRec> r(obj);
    if (!r) return;
    // The object names its slots differently: lineColor holds the frame colour and fillColor the
    // text colour.
    r->lineColor = t[0];
    r->fillColor = t[1];
    r->backColor = t[2];
}
}  // namespace

bool clrSetByKind(int32_t triple[3], int32_t colour, int kind)
{
    if (!triple) return false;
    int slot;
    switch (kind) {
    case kTbColourFrame: slot = 0; break;
    case kTbColourText: slot = 1; break;
    case kTbColourBack: slot = 2; break;
    default: return false;
    }
    // An equal colour answers false just as an unknown kind does, so false alone does not mean the
    // kind was wrong.
    if (triple[slot] == colour) return false;
    triple[slot] = colour;
    return true;
}

bool tbGetCellColors(int16_t column, int16_t row, int32_t triple[3])
{
    if (!triple) return false;
    triple[0] = triple[1] = triple[2] = 0;
    if (tbIsValidCell(column, row)) {
        TbCell c;
        tbGetCellRec(&c, column, row);
        tbUnlockCells();
        triple[0] = c.frameColor;
        triple[1] = c.textColor;
        triple[2] = c.backColor;
        return true;
    }
    GmLock<ObjRec> r(tbGetEditTable());
    if (r) {
        triple[0] = r->lineColor;
        triple[1] = r->fillColor;
        triple[2] = r->backColor;
    }
    return false;
}

bool tbApplyColor(HWND view, int32_t colour, int kind)
{
    if (!validKind(kind) || !tbEditHead()) return false;
    int32_t current[3];
    const int32_t* held = tbEditColours();
    // The change is made on a copy, and tbSetCurColors then gets a complete triple with the other
    // two slots as they were.
    for (int i = 0; i < 3; ++i) current[i] = held[i];
    clrSetByKind(current, colour, kind);
    tbSetCurColors(current);
    TbCell a, e;
    if (!tbSelGet(&a, &e) || !tbIsValidRec(&a)) {
        setObjectTriple(tbGetEditTable(), current);
        obInvalidate(view, tbGetEditTable());
        return true;
    }
    int16_t c0, r0, c1, r1;
    tbNormRange(&a, &e, &c0, &r0, &c1, &r1);
    // The test of c0 in the loop condition keeps the loop from running when the corners give no
    // range.
    for (int16_t r = r0; c0 >= 0 && r <= r1; ++r)
        for (int16_t c = c0; c <= c1; ++c) {
            // A cell changes in the given slot only: kind 6 replaces its text colour and keeps its
            // own frame and background.
            if (TbCell* p = tbCellAt(c, r)) setCellSlot(p, colour, kind);
            tbUnlockCells();
        }
    // Unlike the stored cells, an open edit takes all three current colours.
    if (tbHasCurCell()) tbEditSetColors(view, current);
    tbInvalidateRange(view, &a, &e, true);
    return true;
}

bool tbSetAllColor(GmHandle obj, int32_t colour, int kind)
{
    if (!validKind(kind) || !tbIsTable(obj)) return false;
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!r || !tbAreasOf(r.get(), &a)) return false;
    int32_t t[3] = {r->lineColor, r->fillColor, r->backColor};
    clrSetByKind(t, colour, kind);
    r->lineColor = t[0];
    r->fillColor = t[1];
    r->backColor = t[2];
    if (kind == kTbColourFrame) a.head->hdrColColor = a.head->hdrRowColor = colour;
    // The cells lie in one array, so a table of 4 columns and 3 rows is covered by indexes 0 to
    // 11.
    const int32_t n = a.head->columns * a.head->rows;
    for (int32_t i = 0; i < n; ++i) setCellSlot(&a.cells[i], colour, kind);
    return true;
}
