/*
 * Changes chart records through their handles and hands out copies of their texts and series
 * items. The text, slice, bar and series setters first test the record's type, unpack it with
 * grfCopyOut, alter the GrfCopy and finish with grfCopyBack, so a failure before that last call
 * leaves the record alone. A GrfCopy that does not reach grfCopyBack has to be released with
 * grfCopyFree. Plot ranges are fixed-size fields and are written directly into the locked record.
 * The getters build their new block while the record is still locked, because the text or item
 * they copy lies inside it.
 */
#include "graphics/grfset.h"
#include "graphics/grfitem.h"
#include "graphics/grfrebuild.h"
#include "foundation/plist.h"
#include "model/tag.h"
#include <cstring>

namespace {
// Common path of the text setters. ok is the caller's test of the record's type; when it is false
// the answer is null before anything is copied.
GmHandle setTextOfKind(GmHandle h, bool ok, uint32_t tag, const char* text, int32_t length)
{
    if (!ok) return nullptr;
    GrfCopy c;
    if (!grfCopyOut(h, &c)) return nullptr;
    if (!grfCopySetText(&c, tag, text, length)) {
        grfCopyFree(&c);
        return nullptr;
    }
    return grfCopyBack(h, &c);
}

// Answers 0 for a record that cannot be locked. That equals none of the chart types 134 to 137, so
// the type comparisons in this file then fail.
int16_t typeOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? r->type : 0;
}
}  // namespace

GmHandle grfPlotSetText(GmHandle h, uint32_t tag, const char* text, int32_t length)
{
    const int16_t t = typeOf(h);
    return setTextOfKind(h, t == kGrfXY || t == kGrfTS, tag, text, length);
}

GmHandle grfPieSetText(GmHandle h, uint32_t tag, const char* text, int32_t length)
{
    return setTextOfKind(h, typeOf(h) == kGrfPie, tag, text, length);
}

GmHandle grfBarSetText(GmHandle h, uint32_t tag, const char* text, int32_t length)
{
    return setTextOfKind(h, typeOf(h) == kGrfBar, tag, text, length);
}

GmHandle grfSetText(GmHandle h, uint32_t tag, const char* text, int32_t length)
{
    return setTextOfKind(h, grfIsChart(typeOf(h)), tag, text, length);
}

GmHandle grfSetLeftTitle(GmHandle h, const char* text) { return grfSetText(h, kGrfTagLeft, text, -1); }
GmHandle grfSetBottomTitle(GmHandle h, const char* text) { return grfSetText(h, kGrfTagBottom, text, -1); }
GmHandle grfSetTopTitle(GmHandle h, const char* text) { return grfSetText(h, kGrfTagTop, text, -1); }
GmHandle grfSetRightTitle(GmHandle h, const char* text) { return grfSetText(h, kGrfTagRight, text, -1); }

namespace {
// An answer of 0 does not always mean that nothing changed. A text with three good slices stores
// text and slices and answers 1. A text that fails its check is stored with an empty list and
// answers 0, and so is a null text, which counts as valid with no items.
int setItems(GmHandle h, int16_t type, const char* text)
{
    if (typeOf(h) != type) return 0;
    const bool pie = type == kGrfPie;
    int32_t count = 0, bad = 0;
    const int status = text ? (pie ? grfCheckItemText(text, &count, &bad) : grfCheckBarText(text, &count, &bad))
                            : kGrfTextOk;
    GmHandle list = nullptr;
    // The items are built before the record is unpacked, so running out of memory here needs no
    // cleanup.
    if (status == kGrfTextOk && count > 0) {
        list = pie ? grfBuildSlices(text) : grfBuildBars(text);
        if (!list) return 0;   // no memory: the record stays as it was
    }
    GrfCopy c;
    if (!grfCopyOut(h, &c)) {
        // The list is still separate from the copy at this point and has to be freed by itself.
        // After grfCopySetList the failure path frees just the copy.
        gmFree(list);
        return 0;
    }
    grfCopySetList(&c, list);
    if (!grfCopySetText(&c, kGrfTagData, text, -1)) {
        grfCopyFree(&c);
        return 0;
    }
    {
        // The lock is confined to this block so that it is released before grfCopyBack takes the
        // copy.
        GmLock<unsigned char> f(c.fixed);
        uint16_t flags = 0;
        // sourceFlags lies at a different offset in the two structures, so the flag word is read
        // and written as bytes at the offset for the type. Only the kGrfSourceArrays bit is
        // cleared.
        const int32_t at = pie ? offsetof(PieChartData, sourceFlags) : offsetof(BarChartData, sourceFlags);
        if (unsigned char* p = f.get()) {
            memcpy(&flags, p + at, 2);
            flags &= ~kGrfSourceArrays;
            memcpy(p + at, &flags, 2);
        }
    }
    if (!grfCopyBack(h, &c)) return 0;
    return status == kGrfTextOk && count > 0 ? 1 : 0;
}
}  // namespace

int grfPieSetData(GmHandle h, const char* text) { return setItems(h, kGrfPie, text); }

int grfBarSetData(GmHandle h, const char* text) { return setItems(h, kGrfBar, text); }

namespace {
// An item handed in from outside: its length within its block, at least its
// head, of the plot's kinds, its text ending inside it, its values inside it.
bool itemFitsPlot(GmHandle item, int16_t type, int32_t* size)
{
    *size = gmPrefixSize(item);
    // The length word is checked against the real block before it is relied on: a stated length of
    // 200 in a block of 120 bytes is refused. The first test also removes negative lengths, which
    // would turn into huge values in the unsigned comparison.
    if (*size < kGrfSeriesHead || static_cast<uint32_t>(*size) > gmSize(item)) return false;
    GmLock<unsigned char> p(item);
    ChartSeries s;
    memcpy(&s, p.get(), sizeof s);
    // A pair takes 16 bytes, so 10 pairs need 160 bytes after the head. The product is computed in
    // 64 bits because a count of 200,000,000 would overflow 32 bits and could appear to fit.
    if (type == kGrfXY && s.code == kGrfItemXYPairs)
        return s.n >= 0 && kGrfSeriesHead + int64_t(s.n) * 16 <= *size;
    if (type == kGrfTS && s.code == kGrfItemTSValues)
        return s.n >= 0 && kGrfSeriesHead + int64_t(s.n) * 8 <= *size;
    // The terminating NUL must lie within the stated length, so later readers of the text stop
    // inside the item.
    if ((type == kGrfXY && s.code == kGrfItemXYText) || (type == kGrfTS && s.code == kGrfItemTSText))
        return *size > kGrfSeriesHead && memchr(p.get() + kGrfSeriesHead, 0, *size - kGrfSeriesHead);
    return false;
}
}  // namespace

GmHandle grfPlotPutSeries(GmHandle h, GmHandle item, int16_t n)
{
    const int16_t type = typeOf(h);
    if (type != kGrfXY && type != kGrfTS) return nullptr;
    int32_t size = 0;
    if (item && !itemFitsPlot(item, type, &size)) return nullptr;
    GrfCopy c;
    if (!grfCopyOut(h, &c)) return nullptr;
    GmHandle list = c.list;
    if (item) {
        GmLock<unsigned char> i(item);
        // An n outside 0 to count - 1, such as -1, appends. Without a list the null handle goes to
        // plAppend, whose result becomes the list.
        if (list && n >= 0 && n < plGetCount(list))
            list = plReplaceItem(list, n, i.get(), size);
        else
            list = plAppend(list, i.get(), size);
    } else if (list) {
        list = plDeleteItem(list, n);
    }
    // A null list is acceptable only when there was neither an item nor a list to begin with.
    // c.list is assigned after this test, so grfCopyFree still sees the handle that grfCopyOut
    // delivered.
    if (!list && (item || c.list)) {
        grfCopyFree(&c);
        return nullptr;
    }
    c.list = list;
    if (!grfCopyBack(h, &c)) return nullptr;
    // The range functions take the record's handle, so they can run only after the new series are
    // back in the record.
    if (type == kGrfXY) grfXYDataRange(h);
    else grfTSDataRange(h);
    return h;
}

bool grfSetPlotRange(GmHandle h, double xmin, double xmax, double ymin, double ymax)
{
    GmLock<ObjRec> r(h);
    if (PlotChartData* d = grfPlotData(r.get())) {
        d->plotXMin = xmin;
        d->plotXMax = xmax;
        d->plotYMin = ymin;
        d->plotYMax = ymax;
        return true;
    }
    if (BarChartData* d = grfBarData(r.get())) {
        d->plotYMin = ymin;
        d->plotYMax = ymax;
        return true;
    }
    return false;
}

bool grfGetDataRange(GmHandle h, double out[4])
{
    GmLock<ObjRec> r(h);
    if (!out || !grfSeriesList(r.get())) return false;
    if (PlotChartData* d = grfPlotData(r.get())) {
        out[0] = d->dataXMin;
        out[1] = d->dataXMax;
        out[2] = d->dataYMin;
        out[3] = d->dataYMax;
        return true;
    }
    if (BarChartData* d = grfBarData(r.get())) {
        // For a bar chart the X pair comes from the axis start and end, while Y comes from the
        // data range.
        out[0] = d->axisXStart;
        out[1] = d->axisXEnd;
        out[2] = d->dataYMin;
        out[3] = d->dataYMax;
        return true;
    }
    return false;
}

bool grfGetTSDataRange(GmHandle h, double out[4])
{
    // Data from 0 to 10 with an increment of 1 gives -1 to 11. out is filled here before the plot
    // test below, so after a false answer its contents mean nothing.
    if (!grfGetDataRange(h, out)) return false;
    GmLock<ObjRec> r(h);
    PlotChartData* d = grfPlotData(r.get());
    if (!d) return false;
    out[0] -= d->xIncrement;
    out[1] += d->xIncrement;
    return true;
}

namespace {
GmHandle textOf(GmHandle h, int16_t type, uint32_t tag)
{
    GmLock<ObjRec> r(h);
    if (!r || r->type != type) return nullptr;
    const char* s = grfTagText(r.get(), tag);
    return s ? gmFromStr(s) : nullptr;
}
}  // namespace

GmHandle grfPieGetText(GmHandle h, uint32_t tag) { return textOf(h, kGrfPie, tag); }

GmHandle grfBarGetText(GmHandle h, uint32_t tag) { return textOf(h, kGrfBar, tag); }

GmHandle grfGetSeries(GmHandle h, int16_t n)
{
    GmLock<ObjRec> r(h);
    const unsigned char* item = grfSeriesItem(r.get(), n);
    if (!item) return nullptr;
    int32_t len;
    // The length word is the item's first field and counts the whole item, itself included, so the
    // copy starts at the item and can be passed to grfPlotPutSeries.
    memcpy(&len, item, 4);
    return gmFromBytes(item, len);
}

GmHandle grfGetSeriesText(GmHandle h, int16_t n)
{
    GmLock<ObjRec> r(h);
    const char* s = grfItemText(grfSeriesItem(r.get(), n));
    return s && *s ? gmFromStr(s) : nullptr;
}
