// Label print parameters, the configuration record and the run's arithmetic.
#include "rtcommands/lpparams.h"
#include <cstdlib>
#include <cstring>
#include "rtdatabase/rcdtext.h"
#include "rtdatabase/rptbdata.h"

namespace {
// Converts label print parameters to and from their stored record, and does the page, cell, text
// and font arithmetic of a run. The record leaves out the computed page layout, so lpFromRecord
// rebuilds it from the stored label layout. Lengths are in page units, 20 to a point. A zeroed
// page layout means no labels: lpPageCount then gives 0.
const int32_t kTwipsPerPoint = 20;
}  // namespace

void lpDefaults(LabelPrintParams* p)
{
    if (!p) return;
    memset(p, 0, sizeof *p);
    p->mode = kLpModePrint;
    // -10 * 20 = -200; a negative lfHeight asks for character height without the internal leading.
    // lpFontPoints turns it back into 10.
    p->font.lfHeight = -10 * kTwipsPerPoint;
    p->font.lfWeight = FW_NORMAL;
    p->font.lfCharSet = DEFAULT_CHARSET;
    strcpy(p->font.lfFaceName, "Arial");
    p->align = kLpAlignDefault;
}

void lpToRecord(const LabelPrintParams* p, LpConfRec* out)
{
    memset(out, 0, sizeof *out);
    out->length = kLpConfSize;
    out->type = kLpConfType;
    out->mode = p->mode;
    out->font = p->font;
    memcpy(out->margins, p->margins, sizeof out->margins);
    out->align = p->align;
    out->borderStyle = p->borderStyle;
    out->borderValue = p->borderValue;
    out->layout = p->layout;
}

GmHandle lpMakeRecord(const LabelPrintParams* p)
{
    if (!p) return nullptr;
    LpConfRec r;
    lpToRecord(p, &r);
    return gmFromBytes(&r, sizeof r);
}

bool lpFromRecord(const void* bytes, int32_t held, LabelPrintParams* p)
{
    // Works on a copy, as the bytes need not be aligned, and makes its checks before the first
    // write to p. A face name without a NUL is refused because later string reads would run past
    // its 32 bytes.
    if (!bytes || !p || held < kLpConfSize) return false;
    LpConfRec r;
    memcpy(&r, bytes, sizeof r);
    if (r.length != kLpConfSize || r.type != kLpConfType) return false;
    if (memchr(r.font.lfFaceName, 0, sizeof r.font.lfFaceName) == nullptr) return false;
    if (!lblIsValid(&r.layout, sizeof r.layout)) return false;
    p->mode = r.mode;
    p->font = r.font;
    memcpy(p->margins, r.margins, sizeof p->margins);
    p->align = r.align;
    p->borderStyle = r.borderStyle;
    p->borderValue = r.borderValue;
    p->layout = r.layout;
    memset(&p->page, 0, sizeof p->page);
    // With unit 0 there is no label layout, and the page stays zeroed.
    if (p->layout.unit != 0) lblLayoutToPage(&p->page, &p->layout);
    return true;
}

int32_t lpPageCount(int32_t items, const LabelSheetLayout* page)
{
    if (!page || items <= 0 || page->columns <= 0 || page->rows <= 0) return 0;
    // Rounds up, in 64 bits so the product and sum cannot overflow. With 3 columns and 8 rows, 24
    // items give 47 / 24 = 1 page and 25 give 48 / 24 = 2.
    const int64_t per = static_cast<int64_t>(page->columns) * page->rows;
    return static_cast<int32_t>((items + per - 1) / per);
}

bool lpCellRect(const LabelPrintParams* p, int32_t column, int32_t row, RECT* out)
{
    if (!p || !out || !lblGetCellRect(&p->page, column, row, out)) return false;
    out->left += p->margins[0];
    out->top += p->margins[1];
    out->right -= p->margins[2];
    out->bottom -= p->margins[3];
    return true;
}

std::string lpRowText(const uint8_t* row)
{
    std::string out;
    if (!row) return out;
    const int16_t n = rptbRowCount(row);
    for (int16_t i = 0; i < n; ++i) {
        const uint8_t* v = rptbRowValue(row, i);
        // The break comes before the test for a missing value, so an absent cell keeps its empty
        // line: A, none, C gives "A\n\nC".
        if (i) out += '\n';
        if (!v) continue;
        uint32_t len;
        memcpy(&len, v, 4);
        out += rcdValueString(v, static_cast<int32_t>(len), 0);
    }
    return out;
}

UINT lpDrawFlags(int16_t align)
{
    UINT f = DT_WORDBREAK | DT_NOPREFIX;
    // The mask drops the vertical flags: the default 9 & 3 is 1, centred. Vertical placing is left
    // to lpDrawLabel, since DrawText's own vertical flags work on single lines only. DT_NOPREFIX
    // keeps "&" as a plain character.
    switch (align & 3) {
    case kLpAlignCenter: f |= DT_CENTER; break;
    case kLpAlignRight: f |= DT_RIGHT; break;
    default: f |= DT_LEFT; break;
    }
    return f;
}

int32_t lpFontPoints(const LOGFONTA* font)
{
    return font ? std::abs(font->lfHeight) / kTwipsPerPoint : 0;
}
