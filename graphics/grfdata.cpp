/*
 * Finds the parts of a chart record inside its single block: the fixed part behind the header and
 * name, the tags straight after it, and the series list at a stored offset. The typed accessors
 * and the list functions go through grfCheckRec first and answer null, false or 0 when it refuses
 * the record. The pointers they hand out lead into the record itself, so writes change it, and
 * they hold only while the block is locked and keeps its size. The item functions work on what
 * grfSeriesItem returns.
 */
#include "graphics/grfdata.h"
#include "model/qzfcheck.h"
#include "model/tag.h"
#include <cstring>

// A range test, so it relies on the chart type codes lying in one run from kGrfXY to kGrfPie.
bool grfIsChart(int16_t type) { return type >= kGrfXY && type <= kGrfPie; }

int32_t grfFixedSize(int16_t type)
{
    switch (type) {
    case kGrfXY: case kGrfTS: return kGrfPlotFixed;
    case kGrfBar: return kGrfBarFixed;
    case kGrfPie: return kGrfPieFixed;
    default: return 0;
    }
}

// One rule for files and memory alike: the page-file reader refuses what
// this refuses, and every walk below runs only after it.
bool grfCheckData(int16_t type, const void* typeData, int32_t avail)
{
    return qzfChartDataFits(type, static_cast<const unsigned char*>(typeData), avail);
}

// Tests the sizes from outside in: the type, then room for the fixed part, and only then the
// contents, which grfCheckData judges within the bytes left after header and name.
bool grfCheckRec(const ObjRec* r)
{
    if (!r || !grfIsChart(r->type)) return false;
    // Computed in 64 bits so that a damaged length cannot wrap round to a large positive size.
    const int64_t data = int64_t(r->length) - kObHeaderSize - r->nameLen;
    if (data < grfFixedSize(r->type)) return false;
    return grfCheckData(r->type, reinterpret_cast<const unsigned char*>(r) + kObHeaderSize + r->nameLen,
                        static_cast<int32_t>(data));
}

// Does the address arithmetic only. Callers run grfCheckRec before they read through the result.
unsigned char* grfTypeData(ObjRec* r)
{
    return r ? reinterpret_cast<unsigned char*>(r) + kObHeaderSize + r->nameLen : nullptr;
}

// XY and TS charts share one layout, so both types are accepted here.
PlotChartData* grfPlotData(ObjRec* r)
{
    if (!r || (r->type != kGrfXY && r->type != kGrfTS) || !grfCheckRec(r)) return nullptr;
    return reinterpret_cast<PlotChartData*>(grfTypeData(r));
}

BarChartData* grfBarData(ObjRec* r)
{
    if (!r || r->type != kGrfBar || !grfCheckRec(r)) return nullptr;
    return reinterpret_cast<BarChartData*>(grfTypeData(r));
}

PieChartData* grfPieData(ObjRec* r)
{
    if (!r || r->type != kGrfPie || !grfCheckRec(r)) return nullptr;
    return reinterpret_cast<PieChartData*>(grfTypeData(r));
}

namespace {
// The fixed parts use the same field names at different offsets, so one template serves them all.
// The tags are taken to start directly behind the structure, so its size must match the stored
// fixed part.
template <class T>
void fieldsOf(T* d, GrfFixedFields* out)
{
    out->margins = &d->marginLeft;
    out->borderStyle = &d->borderStyle;
    out->borderCorner = &d->borderCorner;
    out->fontSize = &d->fontSize;
    out->fontStyle = &d->fontStyle;
    out->face = d->face;
    out->tagMask = &d->tagMask;
    out->tagCount = &d->tagCount;
    out->tagBytes = &d->tagBytes;
    out->listLen = &d->listLen;
    out->tags = reinterpret_cast<unsigned char*>(d) + sizeof(T);
}
}  // namespace

// The four margins lie back to back in every fixed part, so margins[0..3]
// are left, top, right and bottom.
static_assert(offsetof(PlotChartData, marginBottom) == offsetof(PlotChartData, marginLeft) + 12, "");
// 12 bytes are three 4-byte fields, which puts marginBottom at margins[3].
static_assert(offsetof(BarChartData, marginBottom) == offsetof(BarChartData, marginLeft) + 12, "");
static_assert(offsetof(PieChartData, marginBottom) == offsetof(PieChartData, marginLeft) + 12, "");

bool grfFixedFields(ObjRec* r, GrfFixedFields* out)
{
    // grfCheckRec also refuses a null record, so r->type can be read below.
    if (!out || !grfCheckRec(r)) return false;
    unsigned char* d = grfTypeData(r);
    switch (r->type) {
    case kGrfXY: case kGrfTS: fieldsOf(reinterpret_cast<PlotChartData*>(d), out); return true;
    case kGrfBar: fieldsOf(reinterpret_cast<BarChartData*>(d), out); return true;
    case kGrfPie: fieldsOf(reinterpret_cast<PieChartData*>(d), out); return true;
    default: return false;
    }
}

// Repeats the whole record check on each call through grfFixedFields. The text stays in the record
// and is not the caller's to free.
const char* grfTagText(ObjRec* r, uint32_t tag)
{
    GrfFixedFields f;
    if (!grfFixedFields(r, &f)) return nullptr;
    return reinterpret_cast<const char*>(tagFindData(f.tags, *f.tagCount, tag));
}

ChartSeriesList* grfSeriesList(ObjRec* r)
{
    GrfFixedFields f;
    // A list length of 0 means there is no list, so the offset is not used.
    if (!grfFixedFields(r, &f) || *f.listLen == 0) return nullptr;
    int32_t own;
    // The first four bytes of the type data give the distance from there to the list. They are
    // copied out because a name of any length may leave them unaligned.
    memcpy(&own, grfTypeData(r), 4);
    return reinterpret_cast<ChartSeriesList*>(grfTypeData(r) + own);
}

int16_t grfSeriesCount(ObjRec* r)
{
    ChartSeriesList* list = grfSeriesList(r);
    return list ? list->count : 0;
}

// Items vary in size and each begins with its own length, head included, so item n is reached by
// stepping over those before it: lengths 40 and 52 put item 2 at 92 bytes past the first. The loop
// has no bounds test of its own and depends on the check made in grfSeriesList.
unsigned char* grfSeriesItem(ObjRec* r, int16_t n)
{
    ChartSeriesList* list = grfSeriesList(r);
    if (!list || n < 0 || n >= list->count) return nullptr;
    unsigned char* item = reinterpret_cast<unsigned char*>(list) + kGrfListHead;
    for (int16_t i = 0; i < n; ++i) {
        int32_t len;
        memcpy(&len, item, 4);
        item += len;
    }
    return item;
}

// The item code sits behind the 4-byte length. Only the two text codes answer a pointer; others
// give null, so a caller can pass any item of the list.
const char* grfItemText(const unsigned char* item)
{
    if (!item) return nullptr;
    int16_t code;
    memcpy(&code, item + 4, 2);
    if (code != kGrfItemXYText && code != kGrfItemTSText) return nullptr;
    return reinterpret_cast<const char*>(item + kGrfSeriesHead);
}

// The counterpart of grfItemText for slices and bars, whose heads differ in size, so the label
// offset depends on the code.
const char* grfItemLabel(const unsigned char* item)
{
    if (!item) return nullptr;
    int16_t code;
    memcpy(&code, item + 4, 2);
    if (code == kGrfItemSlice) return reinterpret_cast<const char*>(item + kGrfSliceHead);
    if (code == kGrfItemBar) return reinterpret_cast<const char*>(item + kGrfBarHead);
    return nullptr;
}
