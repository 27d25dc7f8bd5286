// The outline dispatchers: an object's outline as points relative to its
// centre, moved to the page, and flattened for the curved types.
#include "model/obdisp.h"
#include "model/objtree.h"
#include "model/obkind.h"
#include "foundation/outline.h"
#include <cstring>

namespace {
// The first test depends on the numeric order of the type codes: a code added between
// kObtRoundRect and kObtArc would count as curved too.
bool isCurved(int16_t type)
{
    return (type >= kObtRoundRect && type <= kObtArc) || type == kObtBezier ||
           type == kObtClosedCurve;
}

// Success is told by the result and not by the block, so when an operation returns true with a
// null block, the callers pass that null on.
bool kindOutline(ObjRec* r, int16_t* count, GmHandle* out)
{
    auto outline = obKindSlot(r->type, &ObKindOps::outline);
    return outline && outline(r, count, out);
}
}  // namespace

// The corners run around the rectangle, so joining them in order gives a closed shape without
// crossings. A local rectangle from (-50, -20) to (50, 20) gives (-50, -20), (50, -20), (50, 20),
// (-50, 20). The caller owns the block.
GmHandle obCornerOutline(const ObjRec* r, int16_t* count)
{
    // Cleared first, so that each early return pairs a null block with a count of 0.
    if (count) *count = 0;
    if (!r) return nullptr;
    PageRect local;
    obGetLocalRect(r, &local);
    GmHandle block = gmReAlloc(nullptr, 4 * sizeof(PagePoint));
    if (!block) return nullptr;
    GmLock<PagePoint> p(block);
    p.get()[0] = PagePoint{local.left, local.top};
    p.get()[1] = PagePoint{local.right, local.top};
    p.get()[2] = PagePoint{local.right, local.bottom};
    p.get()[3] = PagePoint{local.left, local.bottom};
    if (count) *count = 4;
    return block;
}

GmHandle obGetOutlineByType(ObjRec* r, int16_t* count)
{
    int16_t scratch = 0;
    // With the scratch counter in place, the code below can write the count without testing the
    // pointer again.
    if (!count) count = &scratch;
    *count = 0;
    if (!r) return nullptr;
    switch (r->type) {
    case kObtInternalLine: case kObtText: case kObtEntry: case kObtListField:
    case kObtEquationField: case kObtButton: case kObtCheckbox: case kObtRadioButton:
    case kObtGroupBox: case kObtSimpleField: case kObtTable: case kObtReport: case kObtBitmap:
    case kObtGroup: case kObtChain: case kObtOldComposite: case kObtComposite: case kObtLabel:
    case kObtReportRows: case kObtKnown146: case kObtPage:
        // These types answer with their rectangle's corners; the outline operation of their kind
        // is not asked.
        return obCornerOutline(r, count);
    default: {
        GmHandle out = nullptr;
        if (kindOutline(r, count, &out)) return out;
        return obGetOutlineOther(r, count);
    }
    }
}

GmHandle obGetOutline(GmHandle h, int16_t* count)
{
    if (count) *count = 0;
    GmLock<ObjRec> r(h);
    return r ? obGetOutlineByType(r.get(), count) : nullptr;
}

GmHandle obGetOutlineOther(ObjRec* r, int16_t* count)
{
    int16_t scratch = 0;
    if (!count) count = &scratch;
    *count = 0;
    if (!r) return nullptr;
    GmHandle out = nullptr;
    if (obIsOtherType(r->type) && kindOutline(r, count, &out)) return out;
    // A type that belongs to the other types but gives no outline falls back to the corners
    // without a note.
    if (!obIsOtherType(r->type)) obNoteUnknownType(r->type);
    return obCornerOutline(r, count);
}

GmHandle obGetOutlineOtherH(GmHandle h, int16_t* count)
{
    if (count) *count = 0;
    GmLock<ObjRec> r(h);
    return r ? obGetOutlineOther(r.get(), count) : nullptr;
}

GmHandle obGetPageOutlineLocked(ObjRec* r, int16_t* count)
{
    int16_t scratch = 0;
    if (!count) count = &scratch;
    // A null record gives a null block here, so the record is read only after the block test.
    GmHandle block = obGetOutlineByType(r, count);
    if (!block) return nullptr;
    GmLock<PagePoint> p(block);
    // Adding the centre turns relative points into page points: (-50, -20) with centre (300, 200)
    // becomes (250, 180).
    ptOffsetList(p.get(), *count, r->cx, r->cy);
    return block;
}

GmHandle obGetPageOutline(GmHandle h, int16_t* count)
{
    if (count) *count = 0;
    GmLock<ObjRec> r(h);
    return r ? obGetPageOutlineLocked(r.get(), count) : nullptr;
}

GmHandle obGetFlatOutlineLocked(ObjRec* r, int16_t* count)
{
    int16_t scratch = 0;
    if (!count) count = &scratch;
    GmHandle block = obGetPageOutlineLocked(r, count);
    // The block is tested first, because a null record also arrives here as a null block and its
    // type must not be read.
    if (!block || !isCurved(r->type)) return block;
    // Kept apart from the caller's count, so that after a failed flattening the count still
    // matches the control points returned.
    int16_t flatCount = 0;
    GmHandle flat;
    {
        // The inner scope ends the lock before the block is freed below.
        GmLock<PagePoint> p(block);
        flat = geoFlattenBezierPx(p.get(), *count, &flatCount);
    }
    // Without memory for the flattening the control points stand in.
    if (!flat) return block;
    // The caller receives one block to free, so the control points are released once the flattened
    // copy exists.
    gmFree(block);
    *count = flatCount;
    return flat;
}

GmHandle obGetFlatOutline(GmHandle h, int16_t* count)
{
    if (count) *count = 0;
    GmLock<ObjRec> r(h);
    return r ? obGetFlatOutlineLocked(r.get(), count) : nullptr;
}

GmHandle obGetPageOutlineOther(GmHandle h, int16_t* count)
{
    int16_t scratch = 0;
    if (!count) count = &scratch;
    *count = 0;
    // Only these six types get an answer; for others the result is null with a count of 0.
    switch (obGetType(h)) {
    case kObtDimensionSpan: case kObtGrid: case kObtGridPart1: case kObtGridPart2:
    case kObtPlaceable802: case kObtPlaceable803:
        break;
    default:
        return nullptr;
    }
    GmLock<ObjRec> r(h);
    GmHandle block = obGetOutlineOther(r.get(), count);
    if (!block) return nullptr;
    GmLock<PagePoint> p(block);
    ptOffsetList(p.get(), *count, r->cx, r->cy);
    return block;
}
