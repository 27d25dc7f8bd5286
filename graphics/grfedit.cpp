// Stored values a chart derives from its data and size: pie radius and
// angles, the bar chart's default range and bar width, resizing, colours
// and the title font.
#include "graphics/grfdraw.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "foundation/fnt.h"
#include "graphics/grfcalc.h"
#include "graphics/grfset.h"
#include "model/obdraw.h"
#include "model/objgeom.h"

namespace {
// Bars of a checked record, in list order.
std::vector<ChartBar*> barsOf(ObjRec* r)
{
    // The pointers lead into the record's own block, so the list is good only while the caller
    // keeps the record locked.
    std::vector<ChartBar*> out;
    int16_t n = grfSeriesCount(r);
    for (int16_t i = 0; i < n; ++i) {
        unsigned char* item = grfSeriesItem(r, i);
        // Items that are missing or carry another code are passed over, so the list can be shorter
        // than grfSeriesCount says and its indexes need not match the record's.
        if (item && reinterpret_cast<ChartBar*>(item)->code == kGrfItemBar)
            out.push_back(reinterpret_cast<ChartBar*>(item));
    }
    return out;
}

// Works like barsOf for the slices of a pie: the pointers write straight into the record and hold
// only under the caller's lock.
std::vector<ChartSlice*> slicesOf(ObjRec* r)
{
    std::vector<ChartSlice*> out;
    int16_t n = grfSeriesCount(r);
    for (int16_t i = 0; i < n; ++i) {
        unsigned char* item = grfSeriesItem(r, i);
        if (item && reinterpret_cast<ChartSlice*>(item)->code == kGrfItemSlice)
            out.push_back(reinterpret_cast<ChartSlice*>(item));
    }
    return out;
}

// Expects the record already locked, so that grfSetRect can call it under its own lock. The answer
// speaks only of the margins, not of the angles.
bool pieValidateLocked(ObjRec* r)
{
    PieChartData* d = grfPieData(r);
    if (!d) return false;
    const bool fit = grfMarginsFit(r->width, r->height, d->marginLeft, d->marginTop, d->marginRight,
                                   d->marginBottom);
    // The radius is stored before the fit is judged, so a false answer still leaves a radius for
    // the new size, while the angles keep their old values.
    d->radius = grfPieRadius(r->width, r->height, d->marginLeft, d->marginTop, d->marginRight, d->marginBottom);
    if (!fit) return false;
    std::vector<ChartSlice*> slices = slicesOf(r);
    if (slices.empty()) return true;
    const int32_t n = static_cast<int32_t>(slices.size());
    std::vector<double> values(n), fractions(n);
    std::vector<int16_t> starts(n), ends(n);
    for (int32_t i = 0; i < n; ++i) values[i] = slices[i]->value;
    // The results go to scratch arrays first; when grfPieAngles refuses the values, each slice
    // keeps its old fraction and angles and the answer is still true.
    if (grfPieAngles(values.data(), n, starts.data(), ends.data(), fractions.data()))
        for (int32_t i = 0; i < n; ++i) {
            slices[i]->fraction = fractions[i];
            slices[i]->startAngle = starts[i];
            slices[i]->endAngle = ends[i];
        }
    return true;
}
}  // namespace

bool grfPieValidate(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r && pieValidateLocked(r.get());
}

bool grfBarValidate(GmHandle h)
{
    {
        // This lock lives in its own block so that it ends before grfBarDataRange, which works
        // from the handle. The record is then locked and its data looked up again, because
        // pointers from the first lock must not be used after it.
        GmLock<ObjRec> r(h);
        BarChartData* d = r ? grfBarData(r.get()) : nullptr;
        if (!d) return false;
        if (!grfMarginsFit(r->width, r->height, d->marginLeft, d->marginTop, d->marginRight, d->marginBottom))
            return false;
    }
    grfBarDataRange(h);
    GmLock<ObjRec> r(h);
    BarChartData* d = r ? grfBarData(r.get()) : nullptr;
    if (!d) return false;
    // Equal ends count as a range not yet set, and the data range is taken over. When both ends
    // are positive the axis starts at zero: data from 20 to 80 gives 0 to 80, while data from -5
    // to 80 stays as it is. A range with different ends is kept.
    if (d->plotYMin == d->plotYMax) {
        d->plotYMin = d->dataYMin;
        d->plotYMax = d->dataYMax;
        if (d->plotYMin > 0 && d->plotYMax > 0) d->plotYMin = 0;
    }
    size_t bars = barsOf(r.get()).size();
    // Width 0 means none chosen yet. A chart without bars keeps the 0, so a later call can still
    // work out the default, and a width already set is not replaced.
    if (bars > 0 && d->barWidth == 0) {
        PageRect a;
        obGetRectLocked(r.get(), &a);
        grfInsetMargins(&a, d->marginLeft, d->marginTop, d->marginRight, d->marginBottom);
        d->barWidth = grfBarDefaultWidth(a.right - a.left, static_cast<int32_t>(bars));
    }
    return true;
}

bool grfSetRect(GmHandle h, const PageRect* rect)
{
    if (!h || !rect) return false;
    GmLock<ObjRec> r(h);
    if (!r) return false;
    PageRect old;
    obGetRectLocked(r.get(), &old);
    const int32_t ow = old.right - old.left, oh = old.bottom - old.top;
    // The old width and height are the divisors below; with either at zero there is no ratio, and
    // nothing is changed.
    if (ow == 0 || oh == 0) return false;
    GrfFixedFields f;
    if (!grfFixedFields(r.get(), &f)) {
        // Type data that fails the check is left alone; the header alone
        // still follows the rectangle so that the object can be handled.
        obSetRectLocked(r.get(), rect);
        return false;
    }
    // Going from 2000 to 3000 units wide at the same height gives fx 1.5 and fy 1: margins 0 and 2
    // (left and right) grow by half, margins 1 and 3 (top and bottom) stay.
    const double fx = static_cast<double>(rect->right - rect->left) / ow;
    const double fy = static_cast<double>(rect->bottom - rect->top) / oh;
    f.margins[0] = grfScalePoints(f.margins[0], fx);
    f.margins[2] = grfScalePoints(f.margins[2], fx);
    f.margins[1] = grfScalePoints(f.margins[1], fy);
    f.margins[3] = grfScalePoints(f.margins[3], fy);
    if (BarChartData* b = grfBarData(r.get())) b->barWidth = grfScalePoints(b->barWidth, fx);
    *f.borderCorner = static_cast<int32_t>(
        grfScaleCorner(static_cast<uint32_t>(*f.borderCorner), *f.borderStyle & 0xFF, &old, rect));
    // The header takes the new rectangle only after the scaling, which needs the old one, and
    // before the pie step, which reads width and height from the header.
    obSetRectLocked(r.get(), rect);
    if (r->type == kGrfPie) return pieValidateLocked(r.get());
    return true;
}

bool grfSetColors(GmHandle h, COLORREF line, COLORREF second, COLORREF back)
{
    GmLock<ObjRec> r(h);
    if (!r || !grfIsChart(r->type)) return false;
    // The comparison must come before the three assignments, since afterwards the old colours are
    // gone.
    bool changed = static_cast<COLORREF>(r->lineColor) != line || static_cast<COLORREF>(r->fillColor) != second ||
                   static_cast<COLORREF>(r->backColor) != back;
    r->lineColor = static_cast<int32_t>(line);
    r->fillColor = static_cast<int32_t>(second);
    r->backColor = static_cast<int32_t>(back);
    if (r->type == kGrfXY || r->type == kGrfTS) {
        int16_t n = grfSeriesCount(r.get());
        for (int16_t i = 0; i < n; ++i) {
            unsigned char* item = grfSeriesItem(r.get(), i);
            if (!item) continue;
            ChartSeries* s = reinterpret_cast<ChartSeries*>(item);
            // A series whose colour differed counts as a change even when the header colours were
            // already the same.
            if (s->style.color != second) changed = true;
            s->style.color = second;
        }
    }
    return changed;
}

int grfGetLogFont(GmHandle h, LOGFONTA* lf)
{
    GmLock<ObjRec> r(h);
    GrfFixedFields f;
    if (!r || !lf || !grfFixedFields(r.get(), &f)) return 0;
    char face[kGrfFaceLen];
    // The stored name may fill its field without a closing zero, so the copy is always ended by
    // hand.
    std::memcpy(face, f.face, kGrfFaceLen - 1);
    face[kGrfFaceLen - 1] = 0;
    // The sign is dropped, and the cap of 1600 keeps large sizes within the 16 bits of the cast
    // below.
    int32_t pts = std::min<int32_t>(std::abs(*f.fontSize), 1600);
    fntMakeLogFont(lf, face, static_cast<int16_t>(pts), static_cast<int16_t>(*f.fontStyle));
    return 1;
}

int grfSetLogFont(GmHandle h, const LOGFONTA* lf)
{
    GmLock<ObjRec> r(h);
    GrfFixedFields f;
    if (!r || !lf || !grfFixedFields(r.get(), &f)) return 0;
    // Clearing the whole field first removes the rest of a longer old name; copying at most
    // kGrfFaceLen - 1 bytes leaves a closing zero.
    std::memset(f.face, 0, kGrfFaceLen);
    size_t n = strnlen(lf->lfFaceName, LF_FACESIZE);
    std::memcpy(f.face, lf->lfFaceName, std::min<size_t>(n, kGrfFaceLen - 1));
    // The sign of lfHeight only tells character height from cell height, so it is dropped: -240
    // and 240 are both stored as size 12.
    double height = std::fabs(static_cast<double>(lf->lfHeight));
    *f.fontSize = geoRound(height / 20);
    *f.fontStyle = static_cast<uint16_t>(fntStyleFlags(lf));
    return 1;
}

int grfChooseFont(HWND window, GmHandle h, bool sizeOnly)
{
    LOGFONTA lf;
    // The font is copied out and the lock released before the dialog opens, so the record is not
    // held locked by this function while the user chooses.
    if (!grfGetLogFont(h, &lf)) return 0;
    int result;
    if (sizeOnly) {
        int32_t height = lf.lfHeight;
        result = fntSelectSize(window, lf.lfFaceName, &height);
        if (result) lf.lfHeight = height;
    } else {
        int32_t changed = 0;
        result = fntChooseFont(window, &lf, &changed) ? 1 : 0;
    }
    if (!result) return 0;
    // The undo step must be recorded before grfSetLogFont writes, or it would hold the new font
    // instead of the old one.
    grfRecordChange(window, h);
    grfSetLogFont(h, &lf);
    obInvalidate(window, h);
    return result;
}
