// Font, size and face of the selected cells.
#include "tables/tbcellfont.h"
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>
#include "foundation/fnt.h"
#include "foundation/msg.h"
#include "richtext/txplain.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tables/tbsel.h"
#include "tables/tbtextcodes.h"

namespace {
const int kMsgSelectCells = 972;

// The normalised selection; without one the user is told (972).
bool selRange(HWND view, int16_t* c0, int16_t* r0, int16_t* c1, int16_t* r1)
{
    tbSelRange(c0, r0, c1, r1);
    if (*c0 >= 0) return true;
    msgMessageId(view, kMsgSelectCells, MB_OK | MB_ICONINFORMATION);
    return false;
}

// Gives every cell of the range that `differs` the font `change` makes of
// its own and strips the font codes of its text. Answers how many cells
// changed, -1 when memory ran out (nothing changed then).
int changeFonts(HWND view, int16_t c0, int16_t r0, int16_t c1, int16_t r1,
                const std::function<bool(const LOGFONTA&)>& differs, const std::function<void(LOGFONTA*)>& change)
{
    std::vector<TbCellPos> cells;
    for (int16_t r = r0; r <= r1; ++r)
        for (int16_t c = c0; c <= c1; ++c) {
            LOGFONTA f;
            tbCellGetFont(c, r, &f);
            if (differs(f)) cells.push_back({c, r});
        }
    TbStrippedTexts texts;
    if (!texts.take(cells, kTbStripFont)) return -1;
    for (const TbCellPos& p : cells) {
        if (TbCell* c = tbCellAt(p.column, p.row)) change(&c->font);
        tbUnlockCells();
    }
    texts.store();
    if (!cells.empty()) {
        const TbViewHooks& h = tbGetViewHooks();
        if (h.setModified) h.setModified(view);
    }
    return static_cast<int>(cells.size());
}

// Sets the height of every cell of the selection; true when the selection
// has a cell.
bool setHeight(HWND view, int16_t c0, int16_t r0, int16_t c1, int16_t r1, int32_t size)
{
    const int n = changeFonts(
        view, c0, r0, c1, r1, [&](const LOGFONTA& f) { return std::abs(f.lfHeight) != size; },
        [&](LOGFONTA* f) { f->lfHeight = -size; });
    return n >= 0;
}
}  // namespace

bool tbCellsFontDlg(HWND view)
{
    int16_t c0, r0, c1, r1;
    if (!selRange(view, &c0, &r0, &c1, &r1)) return false;
    LOGFONTA lf;
    tbCellGetFont(c0, r0, &lf);
    int32_t changed = 0;
    if (!fntChooseFont(view, &lf, &changed)) return false;
    return changeFonts(
               view, c0, r0, c1, r1, [](const LOGFONTA&) { return true; }, [&](LOGFONTA* f) { *f = lf; }) > 0;
}

bool tbCellsSizeDlg(HWND view)
{
    int16_t c0, r0, c1, r1;
    if (!selRange(view, &c0, &r0, &c1, &r1)) return false;
    LOGFONTA lf;
    tbCellGetFont(c0, r0, &lf);
    int32_t height = lf.lfHeight;
    if (!fntSelectSize(view, lf.lfFaceName, &height)) return false;
    const int32_t size = std::abs(height);
    return size > 0 && setHeight(view, c0, r0, c1, r1, size);
}

bool tbCellsSetFace(HWND view, const char* face)
{
    int16_t c0, r0, c1, r1;
    if (!selRange(view, &c0, &r0, &c1, &r1) || !face) return false;
    // Both sides as the 32-byte field holds them (a stored face may lack
    // its NUL).
    char wanted[LF_FACESIZE] = {};
    strncpy(wanted, face, LF_FACESIZE - 1);
    return changeFonts(
               view, c0, r0, c1, r1,
               [&](const LOGFONTA& f) { return _strnicmp(f.lfFaceName, wanted, LF_FACESIZE) != 0; },
               [&](LOGFONTA* f) { memcpy(f->lfFaceName, wanted, LF_FACESIZE); }) > 0;
}

bool tbCellsSetSize(HWND view, const char* size)
{
    int16_t c0, r0, c1, r1;
    if (!selRange(view, &c0, &r0, &c1, &r1)) return false;
    const int32_t units = txParsePointSize(size);
    return units > 0 && setHeight(view, c0, r0, c1, r1, units);
}
