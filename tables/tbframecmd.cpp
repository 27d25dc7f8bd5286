// The table frame's values on objects and on the working header, and the
// tab sequence of the table being edited.
#include "tables/tbframecmd.h"
#include "model/obj.h"
#include "tables/rptbcmd.h"
#include "tables/rptbdlg.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tables/tbinval.h"
#include "tables/tbops.h"

namespace {
// Moves frame settings between a table's header, the object's colour fields and the value record
// that the dialog edits. Writing works on a copy of the header: the values and the alternate-row
// entry go into the copy, which replaces the current header once it is complete, and the object's
// line colour follows last. Stored objects and the table being edited share this path, while edit
// type 54 goes to the report dialog, which changes a header copy itself. The tab sequence is
// written straight into the working header.
const int16_t kReportEditType = 54;

void valuesFromHead(const TbHead* h, const int32_t colours[3], TbFrameValues* v)
{
    *v = TbFrameValues{};
    v->frameStyle = h->frameStyle;
    v->corner = static_cast<uint32_t>(h->frameCorner);
    v->frameColour = static_cast<COLORREF>(colours[0]);
    v->hdrRow = h->hdrRow != 0;
    v->hdrRowStyle = h->hdrRowStyle;
    v->hdrRowColour = static_cast<COLORREF>(h->hdrRowColor);
    v->hdrCol = h->hdrCol != 0;
    v->hdrColStyle = h->hdrColStyle;
    v->hdrColColour = static_cast<COLORREF>(h->hdrColColor);
    // Set before the lookup, so a table without an alternate-row entry still has a colour to
    // offer.
    v->altColour = kTbDefaultAltColour;
    v->altRow = tbGetAltRowLocked(h, &v->altColour, &v->altFirstRow);
    v->colour2 = static_cast<COLORREF>(colours[1]);
    v->colour3 = static_cast<COLORREF>(colours[2]);
}

// Frame colour and alternate rows are not handled here: the colour lives in the object record, and
// the alternate-row entry is stored by tbSetAltRowBlock.
void headFromValues(TbHead* h, const TbFrameValues* v)
{
    h->frameStyle = v->frameStyle;
    h->frameCorner = static_cast<int32_t>(v->corner);
    h->hdrRow = v->hdrRow ? 1 : 0;
    h->hdrRowStyle = v->hdrRowStyle;
    h->hdrRowColor = static_cast<int32_t>(v->hdrRowColour);
    h->hdrCol = v->hdrCol ? 1 : 0;
    h->hdrColStyle = v->hdrColStyle;
    h->hdrColColor = static_cast<int32_t>(v->hdrColColour);
}

// A copy of the header block (the caller's, freed here on failure) with
// the values and the alternate-row entry; null when the entry could not be
// stored.
GmHandle withValues(GmHandle block, const TbFrameValues* v)
{
    if (!block) return nullptr;
    {
        // The inner scope ends the lock before the block is handed to tbSetAltRowBlock, which may
        // answer a different handle.
        GmLock<TbHead> h(block);
        if (!h) {
            gmFree(block);
            return nullptr;
        }
        headFromValues(h.get(), v);
    }
    GmHandle set = tbSetAltRowBlock(block, v->altRow, v->altColour, v->altFirstRow);
    // A different handle, null included, means the old block is still ours to free. If the same
    // handle comes back, it goes on as the result.
    if (set != block) gmFree(block);
    if (!set) return nullptr;
    bool stored;
    {
        GmLock<TbHead> h(set);
        // Reading the entry back shows whether it was stored or removed as asked. The check covers
        // its presence, not its colour or first row.
        stored = h && tbGetAltRowLocked(h.get(), nullptr, nullptr) == v->altRow;
    }
    if (!stored) {
        gmFree(set);
        return nullptr;
    }
    return set;
}

// The order line, fill, back is what valuesFromHead expects: index 0 is the frame colour, 1 and 2
// become colour2 and colour3.
bool objColours(GmHandle obj, int32_t colours[3])
{
    GmLock<ObjRec> r(obj);
    if (!r) return false;
    colours[0] = r->lineColor;
    colours[1] = r->fillColor;
    colours[2] = r->backColor;
    return true;
}

void setFrameColour(GmHandle obj, COLORREF colour)
{
    GmLock<ObjRec> r(obj);
    if (r) r->lineColor = static_cast<int32_t>(colour);
}

void changed(HWND view)
{
    const TbViewHooks& hk = tbGetViewHooks();
    if (hk.setModified) hk.setModified(view);
    tbInvalidateToEnd(view, 0, 0, true);
}

bool editReportFrame(HWND view, GmHandle obj, COLORREF colour)
{
    // Taken before the dialog, because tbPutHeader changes the working header and the old border
    // could not be compared afterwards.
    const int16_t oldBorder = tbEditHead()->defBorder;
    GmHandle copy = tbDupHeader();
    if (!copy) return false;
    // The order of the tests matters: after OK the same object must still be under edit before its
    // header is replaced. The copy is freed on either outcome.
    const bool ok = rptbFrameDlg(view, copy, &colour) && tbGetEditTable() == obj && tbPutHeader(view, copy);
    gmFree(copy);
    if (!ok) return false;
    setFrameColour(obj, colour);
    // The header is fetched again after the replacement, and the guides are applied just when the
    // default border differs.
    const int16_t border = tbEditHead()->defBorder;
    if (border != oldBorder) rptbApplyGuidesEdit(border);
    changed(view);
    return true;
}
}  // namespace

bool tbFrameValuesOf(GmHandle obj, TbFrameValues* out)
{
    GmLock<ObjRec> r(obj);
    TbAreas a;
    if (!out || !r || !tbAreasOf(r.get(), &a)) return false;
    const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    valuesFromHead(a.head, colours, out);
    return true;
}

bool tbApplyFrameValues(HWND view, GmHandle obj, const TbFrameValues* v)
{
    if (!v || !tbIsTable(obj)) return false;
    // withValues takes over the copied block, accepts null and frees the block on failure, so
    // there is nothing to release when it answers null.
    GmHandle set = withValues(tbCopyData(obj), v);
    if (!set) return false;
    tbReplaceData(view, obj, set);
    gmFree(set);
    TbFrameValues now;
    // The object is read again to see whether the replacement took hold. The line colour is
    // written after this check, so a failure here leaves the colour alone.
    if (!tbFrameValuesOf(obj, &now) || now.altRow != v->altRow || now.frameStyle != v->frameStyle) return false;
    setFrameColour(obj, v->frameColour);
    return true;
}

bool tbEditFrameCmd(HWND view)
{
    GmHandle obj = tbGetEditTable();
    const TbHead* h = tbEditHead();
    int32_t colours[3];
    if (!obj || !h || !objColours(obj, colours)) return false;
    if (tbGetEditType() == kReportEditType) return editReportFrame(view, obj, static_cast<COLORREF>(colours[0]));
    TbFrameValues v;
    valuesFromHead(h, colours, &v);
    if (!tbFrameDlg(view, &v)) return false;
    // The dialog ran a message loop: the edit may have ended meanwhile.
    if (tbGetEditTable() != obj || !tbEditHead()) return false;
    // The header is duplicated after the dialog, so the copy starts from the working header as it
    // stands now.
    GmHandle set = withValues(tbDupHeader(), &v);
    if (!set) return false;
    const bool ok = tbPutHeader(view, set);
    gmFree(set);
    if (!ok) return false;
    setFrameColour(obj, v.frameColour);
    changed(view);
    return true;
}

bool tbSetTabSequence(HWND view, int value)
{
    TbHead* h = tbEditHead();
    if (!h) return false;
    // Any non-zero value becomes 1, so 5 on a table already set to 1 does not mark the form
    // modified.
    const uint8_t byte = value ? 1 : 0;
    if (h->tabSeq != byte) {
        const TbViewHooks& hk = tbGetViewHooks();
        if (hk.setModified) hk.setModified(view);
    }
    h->tabSeq = byte;
    return true;
}
