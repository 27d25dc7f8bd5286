// Each operation of the model's kind table for the graphics types: a switch
// over the types of this library that calls the type's own function.
#include "graphics/grkinds.h"
#include "graphics/bmpobj.h"
#include "graphics/grarrow.h"
#include "graphics/grbrush.h"
#include "graphics/grfill.h"
#include "graphics/grgroup.h"
#include "graphics/grlnend.h"
#include "graphics/grfnew.h"
#include "graphics/grgrid.h"
#include "graphics/imgeffect.h"
#include "graphics/grfdraw.h"
#include "graphics/grpict.h"
#include "graphics/grpgref.h"
#include "graphics/grpline.h"
#include "graphics/grratspan.h"
#include "graphics/grrule.h"
#include "graphics/grshape.h"
#include "graphics/imgfile.h"
#include "graphics/imglayer.h"
#include "graphics/imgobj.h"
#include "graphics/wmfobj.h"
#include "model/obkind.h"
#include "model/obdata.h"
#include "model/obfill.h"
#include "model/objtree.h"
#include "model/pgbk.h"
#include <cstring>

namespace {
// True means that the type has a function here, not that anything was painted. Groups, chains,
// internal lines and the old composite are registered below but have no case, so they answer
// false.
bool draw(HDC dc, ObjRec* r)
{
    switch (r->type) {
    case kObtLine: case kObtPolyline: case kObtPolyHV: case kObtHLine: case kObtVLine:
        plnDraw(dc, r);
        break;
    case kObtPolygon: polyDraw(dc, r); break;
    case kObtCube: cubeDraw(dc, r); break;
    case kObtBezier: bzDraw(dc, r); break;
    case kObtClosedCurve: bzDrawClosed(dc, r); break;
    case kObtSquare: case kObtRectangle: rctDraw(dc, r); break;
    case kObtRoundRect: rrDraw(dc, r); break;
    case kObtCircle: case kObtEllipse: ellDraw(dc, r); break;
    case kObtPie: pieDraw(dc, r); break;
    case kObtArc: arcDraw(dc, r); break;
    case kObtDiamond: dmdDraw(dc, r); break;
    case kObtArrow: arwDraw(dc, r); break;
    case kObtBitmap: bmpDraw(dc, r); break;
    case kObtComposite: cmpDraw(dc, r); break;
    case kObtBrushLine: blnDraw(dc, r); break;
    case kObtDimensionSpan: dimDraw(dc, r); break;
    case kObtGrid: grdDraw(dc, r); break;
    case kObtGridPart1: grdHDraw(dc, r); break;
    case kObtGridPart2: grdVDraw(dc, r); break;
    case kObtMarkRect: fstDraw(dc, r); break;
    case kObtMetaPict: wmfDraw(dc, r); break;
    case kObtRating: ratDraw(dc, r); break;
    case kObtImageFile: imgFileDraw(dc, r); break;
    case kObtImage: imgObjDraw(dc, r); break;
    case kObtXYPlot: case kObtBarChart: case kObtTSPlot: case kObtPieChart: grfDraw(dc, r); break;
    case kObtEnhancedMF: emfDraw(dc, r); break;
    case kObtRulerLine1: case kObtRulerLine2: case kObtHorzRule: rulDrawLine(dc, r); break;
    case kObtPagePicture: pgrDraw(dc, r); break;
    default: return false;
    }
    return true;
}

// Only composites bring a shadow routine of their own; for other types false tells the caller that
// nothing was drawn.
bool drawShadow(HDC dc, ObjRec* r, int32_t color, int32_t dx, int32_t dy)
{
    if (r->type != kObtComposite) return false;
    cmpDrawShadow(dc, r, color, dx, dy);
    return true;
}

// Only the brush line has a simplified form for dragging; false leaves the drawing to the caller.
bool drawDragOutline(HDC dc, ObjRec* r)
{
    if (r->type != kObtBrushLine) return false;
    blnDrawSkeleton(dc, r);
    return true;
}

bool drawTiled(HDC dc, GmHandle h, const PageRect* rect, int how)
{
    if (obGetType(h) != kObtBitmap) return false;
    // 0 tiles the whole rectangle and 1 a single column; every other value falls to the row, so an
    // unknown number still draws something.
    switch (how) {
    case 0: bmpDrawTiled(dc, h, rect); break;
    case 1: bmpDrawTiledColumn(dc, h, rect); break;
    default: bmpDrawTiledRow(dc, h, rect); break;
    }
    return true;
}

// The type is tested first, so imgIsDwgObjLocked is only asked about records that really are image
// files.
bool keptWithDrawing(const ObjRec* r) { return r->type == kObtImageFile && imgIsDwgObjLocked(r); }

// Hands back the record length through n, which stays unset when the answer is false. Some of the
// functions called also write the length into the record, as grdCalcSize does, so this is not a
// pure query.
bool size(ObjRec* r, int32_t* n)
{
    switch (r->type) {
    // Wider than the line case in draw: internal lines and open Bezier curves are sized as point
    // lists too. A closed curve goes with the polygon instead.
    case kObtLine: case kObtPolyline: case kObtPolyHV: case kObtInternalLine: case kObtHLine:
    case kObtVLine: case kObtBezier:
        *n = plnCalcSize(r);
        break;
    case kObtPolygon: case kObtClosedCurve: *n = polyCalcSize(r); break;
    case kObtCube: *n = cubeCalcSize(r); break;
    case kObtSquare: case kObtRectangle: *n = rctCalcSize(r); break;
    case kObtRoundRect: *n = rrCalcSize(r); break;
    case kObtCircle: case kObtEllipse: *n = ellCalcSize(r); break;
    case kObtPie: *n = pieCalcSize(r); break;
    case kObtArc: *n = arcCalcSize(r); break;
    case kObtDiamond: *n = dmdCalcSize(r); break;
    case kObtArrow: *n = arwCalcSize(r); break;
    case kObtBitmap: *n = bmpCalcSize(r); break;
    // The stored length is kept, since a group may carry bytes after its name that no field
    // accounts for.
    case kObtGroup: case kObtChain: *n = grpCalcSize(r); break;
    case kObtOldComposite: case kObtComposite: *n = cmpCalcSize(r); break;
    case kObtBrushLine: *n = blnCalcSize(r); break;
    case kObtDimensionSpan: *n = dimCalcSize(r); break;
    case kObtGrid: *n = grdCalcSize(r); break;
    case kObtGridPart1: *n = grdHCalcSize(r); break;
    case kObtGridPart2: *n = grdVCalcSize(r); break;
    case kObtMarkRect: *n = fstCalcSize(r); break;
    case kObtMetaPict: *n = wmfCalcSize(r); break;
    case kObtRating: *n = ratCalcSize(r); break;
    case kObtImageFile: *n = imgFileCalcSize(r); break;
    case kObtImage: *n = imgObjCalcSize(r); break;
    case kObtXYPlot: case kObtBarChart: case kObtTSPlot: case kObtPieChart: *n = grfGetSize(r); break;
    case kObtEnhancedMF: *n = emfCalcSize(r); break;
    case kObtRulerLine1: case kObtRulerLine2: case kObtHorzRule: *n = rulCalcSize(r); break;
    case kObtPagePicture: *n = pgrCalcSize(r); break;
    default: return false;
    }
    return true;
}

// Done and DoneNoFill both mean the object was turned; the caller is told apart the types whose
// fill is not to be followed up. The choice belongs to the operation as well as the type: an arrow
// answers DoneNoFill here but Done in scale, and lines do the reverse. Keep the two switches
// separate when changing either.
ObkDone rotate(GmHandle h, PagePoint pivot, int16_t angle)
{
    switch (obGetType(h)) {
    case kObtLine: case kObtPolyline: case kObtPolyHV: case kObtHLine: case kObtVLine:
    case kObtPolygon: case kObtCube:
        plnRotate(h, pivot, angle);
        return ObkDone::Done;
    case kObtBezier: bzRotate(h, pivot, angle); return ObkDone::DoneNoFill;
    case kObtClosedCurve: bzRotate(h, pivot, angle); return ObkDone::Done;
    case kObtSquare: case kObtRectangle: rctRotate(h, pivot, angle); return ObkDone::Done;
    case kObtRoundRect: rrRotate(h, pivot, angle); return ObkDone::Done;
    case kObtCircle: case kObtEllipse: ellRotate(h, pivot, angle); return ObkDone::Done;
    // Pie and arc share one routine and differ only in the answer, as do the closed and the open
    // Bezier curve above.
    case kObtPie: arcRotate(h, pivot, angle); return ObkDone::Done;
    case kObtArc: arcRotate(h, pivot, angle); return ObkDone::DoneNoFill;
    case kObtDiamond: dmdRotate(h, pivot, angle); return ObkDone::Done;
    case kObtArrow: arwRotate(h, pivot, angle); return ObkDone::DoneNoFill;
    case kObtComposite: cmpRotate(h, pivot, angle); return ObkDone::DoneNoFill;
    case kObtBrushLine: blnRotate(h, pivot, angle); return ObkDone::Done;
    case kObtDimensionSpan: dimRotate(h, pivot, angle); return ObkDone::Done;
    case kObtGrid: grdRotate(h, pivot, angle); return ObkDone::Done;
    case kObtGridPart1: grdHRotate(h, pivot, angle); return ObkDone::Done;
    case kObtGridPart2: grdVRotate(h, pivot, angle); return ObkDone::Done;
    case kObtImage: imgObjRotate(h, pivot, angle); return ObkDone::Done;
    case kObtEnhancedMF: emfRotate(h, pivot, angle); return ObkDone::Done;
    // Bitmaps, old metafile pictures, ratings, image files, charts, rulers and groups all end here
    // unchanged.
    default: return ObkDone::NotMine;
    }
}

// The handle is passed on unlocked, since the type's function locks the record itself, as
// grdSetRect does. Internal lines can be scaled although rotate has no case for them.
ObkDone scale(GmHandle h, const PageRect* rect)
{
    switch (obGetType(h)) {
    case kObtLine: case kObtPolyline: case kObtPolyHV: case kObtHLine: case kObtVLine:
    case kObtInternalLine:
        plnScaleToRect(h, rect);
        return ObkDone::DoneNoFill;
    case kObtPolygon: case kObtCube: plnScaleToRect(h, rect); return ObkDone::Done;
    case kObtBezier: bzScale(h, rect); return ObkDone::DoneNoFill;
    case kObtClosedCurve: bzScale(h, rect); return ObkDone::Done;
    case kObtSquare: case kObtRectangle: rctScale(h, rect); return ObkDone::Done;
    case kObtRoundRect: rrScale(h, rect); return ObkDone::Done;
    case kObtCircle: case kObtEllipse: ellScale(h, rect); return ObkDone::Done;
    case kObtPie: pieScale(h, rect); return ObkDone::Done;
    case kObtArc: arcScale(h, rect); return ObkDone::DoneNoFill;
    case kObtDiamond: dmdScale(h, rect); return ObkDone::Done;
    case kObtArrow: arwScale(h, rect); return ObkDone::Done;
    case kObtComposite: cmpScale(h, rect); return ObkDone::DoneNoFill;
    case kObtBrushLine: blnScale(h, rect); return ObkDone::Done;
    case kObtDimensionSpan: dimScale(h, rect); return ObkDone::Done;
    // The grid ends on whole cells, so its final rectangle may be a little smaller than the one
    // passed in.
    case kObtGrid: grdSetRect(h, rect); return ObkDone::Done;
    case kObtGridPart1: grdHSetRect(h, rect); return ObkDone::Done;
    case kObtGridPart2: grdVSetRect(h, rect); return ObkDone::Done;
    case kObtMarkRect: fstScale(h, rect); return ObkDone::Done;
    case kObtMetaPict: wmfScale(h, rect); return ObkDone::Done;
    case kObtRating: ratScale(h, rect); return ObkDone::Done;
    case kObtImage: imgObjScale(h, rect); return ObkDone::Done;
    case kObtXYPlot: case kObtBarChart: case kObtTSPlot: case kObtPieChart:
        grfSetRect(h, rect);
        return ObkDone::Done;
    case kObtEnhancedMF: emfScale(h, rect); return ObkDone::Done;
    // Two of the ruler types are scaled as plain lines. kObtHorzRule has no case and answers
    // NotMine.
    case kObtRulerLine1: case kObtRulerLine2: plnScaleToRect(h, rect); return ObkDone::DoneNoFill;
    default: return ObkDone::NotMine;
    }
}

// The caller may pass no output and still have the type's calculation run, which matters because
// some of these functions also renew the record. Round rectangles, bitmaps, ratings, image files
// and charts answer false.
bool rect(GmHandle h, PageRect* out)
{
    PageRect own;
    // Stands in for a missing output, so the functions below can be given a real address every
    // time.
    PageRect* dst = out ? out : &own;
    // The common types answer the rectangle they compute.
    switch (obGetType(h)) {
    case kObtLine: case kObtPolyline: case kObtPolyHV: case kObtHLine: case kObtVLine:
    case kObtPolygon: case kObtCube:
        plnCalcRect(dst, h);
        return true;
    case kObtBezier: case kObtClosedCurve: bzCalcRect(dst, h); return true;
    case kObtSquare: case kObtRectangle: rctCalcRect(dst, h); return true;
    case kObtCircle: case kObtEllipse: ellCalcRect(dst, h); return true;
    case kObtPie: case kObtArc: arcFitRect(dst, h); return true;
    case kObtDiamond: dmdCalcRect(dst, h); return true;
    case kObtArrow: arwCalcRect(dst, h); return true;
    case kObtComposite: cmpCalcRect(dst, h); return true;
    case kObtDimensionSpan:
        // Computed into the local rectangle first and copied only when the caller wants it.
        dimCalcRect(&own, h);
        if (out) *out = own;
        return true;
    // The rarer ones store it; the stored one is answered.
    case kObtBrushLine: blnCalcRect(&own, h); break;
    // More than a query: grdSnapSize trims the grid to whole cells and rewrites the header's width
    // and height. A width of 1000 in 3 columns is 999 afterwards.
    case kObtGrid: grdSnapSize(&own, h); break;
    case kObtGridPart1: grdHSnapSize(&own, h); break;
    case kObtGridPart2: grdVSnapSize(&own, h); break;
    case kObtMetaPict: wmfRect(&own, h); break;
    case kObtImage: imgObjRect(&own, h); break;
    case kObtEnhancedMF: emfRect(&own, h); break;
    case kObtRulerLine1: case kObtRulerLine2: plnCalcRect(&own, h); break;
    default: return false;
    }
    // Read back from the record after the calculation above has stored its result; the local
    // rectangle is dropped. This line must therefore stay behind the switch.
    if (out) obGetRect(h, out);
    return true;
}

// True means the type is handled here, not that the object changed: the result of imgApplyEffect
// is not looked at.
bool mirrorH(GmHandle h)
{
    switch (obGetType(h)) {
    case kObtBrushLine: blnMirrorX(h); return true;
    case kObtComposite: cmpFlipH(h); return true;
    // The picture is rewritten inside the object's own block (handles are
    // stable), so the page goes on holding this handle; a picture that
    // cannot be turned keeps its pixels.
    case kObtBitmap: imgApplyEffect(h, kFxReverse, 0, 0, nullptr); return true;
    default: return false;
    }
}

// Counterpart of mirrorH for the other axis. The two must cover the same types, or an object could
// be mirrored one way only.
bool mirrorV(GmHandle h)
{
    switch (obGetType(h)) {
    case kObtBrushLine: blnMirrorY(h); return true;
    case kObtComposite: cmpFlipV(h); return true;
    case kObtBitmap: imgApplyEffect(h, kFxFlip, 0, 0, nullptr); return true;
    default: return false;
    }
}

// The ellipse outline of a copy whose first type-data int32 is replaced by
// the second; the copy is freed.
GmHandle placeableOutline(ObjRec* r, int16_t* count)
{
    // The change below is made on a snapshot, so the caller's record keeps its own values. If no
    // snapshot can be made there is no outline, and count is left as it was.
    GmHandle copy = obSnapshotLocked(r);
    if (!copy) return nullptr;
    {
        GmLock<ObjRec> c(copy);
        int32_t data = kObHeaderSize + c->nameLen;
        // Both 32-bit values must lie inside the record before they are touched; a shorter copy
        // goes on unchanged.
        if (data + 8 <= c->length) {
            unsigned char* p = reinterpret_cast<unsigned char*>(c.get()) + data;
            // Values of 300 and 200 become 200 and 200, so the ellipse routine sees the second one
            // twice.
            memcpy(p, p + 4, 4);
        }
    }
    // Called after the lock's scope has closed, because this variant takes the handle. The copy
    // may only be freed once the outline has been built.
    GmHandle out = ellGetOutlineH(copy, count);
    obFreeRecord(copy);
    return out;
}

// True only says that the type is known: out can still be null, for instance when placeableOutline
// gets no snapshot. For other types out and count are not written, so callers must test the answer
// before using either.
bool outline(ObjRec* r, int16_t* count, GmHandle* out)
{
    switch (r->type) {
    case kObtLine: case kObtPolyline: case kObtPolyHV: case kObtHLine: case kObtVLine:
    case kObtPolygon: case kObtCube: case kObtBezier: case kObtClosedCurve:
    case kObtDimensionSpan:
        *out = plnGetOutline(r, count);
        break;
    case kObtSquare: case kObtRectangle: *out = rctGetOutline(r, count); break;
    case kObtRoundRect: *out = rrGetOutline(r, count); break;
    case kObtCircle: case kObtEllipse: *out = ellGetOutline(r, count); break;
    case kObtPie: *out = pieGetOutline(r, count); break;
    case kObtArc: *out = arcGetOutline(r, count); break;
    case kObtDiamond: *out = dmdGetPoints(r, count); break;
    case kObtArrow: *out = arwGetOutline(r, count); break;
    // These four corners are relative to the grid's centre and already turned; they form a new
    // block.
    case kObtGrid: case kObtGridPart1: case kObtGridPart2: *out = grdGetOutline(r, count); break;
    case kObtPlaceable802: case kObtPlaceable803: *out = placeableOutline(r, count); break;
    default: return false;
    }
    return true;
}

// Only arrows answer with extents of their own. The unnamed last parameter is part of the table's
// signature and is ignored, so nothing is ever written through it.
bool extents(ObjRec* r, PageRect* out, int32_t*)
{
    if (r->type != kObtArrow) return false;
    arwGetExtents(r, out);
    return true;
}

// No switch here: every record is handed to plnLineEndExtents, which decides for itself, and its
// number is turned into a plain yes or no.
bool lineEnds(ObjRec* r, PageRect* out) { return plnLineEndExtents(r, out) != 0; }

// Null means that this library names no fill record for the type, not that the object has no fill.
unsigned char* fillRec(ObjRec* r)
{
    switch (r->type) {
    case kObtArrow: return arwGetFillRec(r);
    case kObtGrid: case kObtGridPart1: case kObtGridPart2: return grdGetFillRec(r);
    default: return nullptr;
    }
}

// Two answers in one: the return value says whether the type can be judged here, and fits holds
// the verdict. fits is written only when the return is true. data is the number of type-data bytes
// the record really holds.
bool dataFits(ObjRec* r, int64_t data, bool* fits)
{
    switch (r->type) {
    case kObtLine: case kObtInternalLine: case kObtHLine: case kObtVLine: case kObtPolyline:
    case kObtPolygon: case kObtPolyHV: case kObtBezier: case kObtClosedCurve: case kObtCube: {
        // A negative need counts as not fitting; without that test it would pass as smaller than
        // any data length.
        int64_t need = plnDataNeed(r);
        *fits = need >= 0 && need <= data;
        return true;
    }
    case kObtSquare: case kObtRectangle: case kObtRoundRect: case kObtCircle: case kObtEllipse:
    case kObtPie: case kObtArc: case kObtDiamond: {
        // The fill record counts only for box types that can hold one. Longer data is accepted,
        // since spare bytes at the end do no harm to the fixed part.
        int64_t need = shpBoxDataSize(r->type) + (shpBoxHasFill(r->type) ? obFillExtraSize(r->fillKind) : 0);
        *fits = need <= data;
        return true;
    }
    case kObtArrow:
        *fits = static_cast<int64_t>(sizeof(ArrowData)) + obFillExtraSize(r->fillKind) <= data;
        return true;
    // A grid with a 40-byte gradient record needs 20 + 40 = 60 bytes; with 59 it does not fit. The
    // sum is made in 64 bits to match data.
    case kObtGrid: case kObtGridPart1: case kObtGridPart2:
        *fits = static_cast<int64_t>(sizeof(GridData)) + obFillExtraSize(r->fillKind) <= data;
        return true;
    case kObtPagePicture: {
        // The fallback of -1 is below any valid size, so a record whose size word cannot be read
        // fails the test. The word may name fewer bytes than are present, but not more.
        int32_t size = obDataI32(r, 0, -1);
        *fits = size >= static_cast<int32_t>(sizeof(PageRefData)) && size <= data;
        return true;
    }
    // Asks for the start of the type data with a length of zero and leaves the whole judgement to
    // blnDataFits.
    case kObtBrushLine:
        *fits = blnDataFits(obDataAt(r, 0, 0), data);
        return true;
    // Stricter than the page picture: the size must match exactly. A size word of 58 fits 58 bytes
    // of data but not 60, and anything below the 50 bytes of CmpData is refused.
    case kObtComposite: case kObtOldComposite: {
        // The size word names the whole type data.
        int32_t size = obDataI32(r, 0, -1);
        *fits = size >= static_cast<int32_t>(sizeof(CmpData)) && size == data;
        return true;
    }
    case kObtRating:
        // The size word names the whole type data, which is always 34 bytes.
        *fits = data == kRatingDataSize && obDataI32(r, 0, -1) == kRatingDataSize;
        return true;
    // The length must be exact and the leading 16-bit value must be 2; the fallback of -1 makes an
    // unreadable value fail.
    case kObtDimensionSpan:
        *fits = data == kDimSpanDataSize && obDataI16(r, 0, -1) == 2;
        return true;
    case kObtMarkRect: {
        // Its two size fields must describe bytes the record holds, the
        // fields themselves among them.
        int32_t base = obDataI32(r, kFstSizeAt, -1);
        // Both fields fall back to -1 and are refused when negative, so one cannot offset the
        // other. They are added in 64 bits, as a huge first size could otherwise wrap round and
        // seem to fit.
        int16_t extra = obDataI16(r, kFstExtraAt, -1);
        *fits = base >= 0 && extra >= 0 && static_cast<int64_t>(base) + extra >= kFstMinData &&
                static_cast<int64_t>(base) + extra <= data;
        return true;
    }
    // No verdict for the rest, among them groups, bitmaps, image files and charts; fits stays as
    // the caller left it.
    default:
        return false;
    }
}

// Fits imgImportFile to the shape of the page-background hook, which passes only a window and a
// path; the remaining arguments are fixed here.
GmHandle importImage(HWND owner, const char* path) { return imgImportFile(owner, path, 0, false, 0); }

// Filled member by member, so the order of fields in ObKindOps does not matter, and an operation
// not assigned here stays null because k starts out zeroed. A new function in this file has no
// effect until it is assigned here.
const ObKindOps kGraphicsOps = [] {
    ObKindOps k = {};
    k.draw = draw;
    k.drawShadow = drawShadow;
    k.drawDragOutline = drawDragOutline;
    k.drawTiled = drawTiled;
    k.keptWithDrawing = keptWithDrawing;
    k.size = size;
    k.rotate = rotate;
    k.scale = scale;
    k.rect = rect;
    k.mirrorH = mirrorH;
    k.mirrorV = mirrorV;
    k.outline = outline;
    k.extents = extents;
    k.lineEnds = lineEnds;
    k.fillRec = fillRec;
    k.dataFits = dataFits;
    return k;
}();

// A type reaches the functions above only if it is listed here, so a new type needs an entry as
// well as its cases. A listing alone promises little: kObtLineKind22 has no case in any switch,
// and groups and chains have one only in size.
const int16_t kGraphicsTypes[] = {
    kObtLine, kObtInternalLine, kObtHLine, kObtVLine, kObtSquare, kObtRectangle, kObtRoundRect,
    kObtCircle, kObtEllipse, kObtPie, kObtArc, kObtDiamond, kObtPolyline, kObtPolygon, kObtPolyHV,
    kObtBezier, kObtClosedCurve, kObtLineKind22, kObtBrushLine, kObtDimensionSpan, kObtGrid, kObtCube,
    kObtMarkRect, kObtBitmap, kObtMetaPict, kObtRating, kObtImageFile, kObtImage, kObtGroup, kObtChain,
    kObtOldComposite, kObtXYPlot, kObtBarChart, kObtTSPlot, kObtPieChart, kObtEnhancedMF,
    kObtArrow, kObtRulerLine1, kObtRulerLine2, kObtHorzRule, kObtGridPart1, kObtGridPart2,
    kObtComposite, kObtPlaceable802, kObtPlaceable803, kObtPagePicture,
};

const PgbkHooks kBackgroundHooks = {importImage};
}  // namespace

// Hands over addresses, not copies made here. The type list, the operations and the hooks are all
// constants with static storage, so the pointers stay valid for the life of the program.
void grRegisterKinds()
{
    // The count is taken from the array itself, so adding a type to the list needs no change here.
    obRegisterKinds(kGraphicsTypes, static_cast<int>(sizeof kGraphicsTypes / sizeof kGraphicsTypes[0]),
                    &kGraphicsOps);
    pgbkSetHooks(&kBackgroundHooks);
}
