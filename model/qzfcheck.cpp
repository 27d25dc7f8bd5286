#include "model/qzfcheck.h"
#include "model/obj.h"
#include "model/obdata.h"
#include "model/obkind.h"
#include "model/tag.h"
#include <cstring>

namespace {
// A tagged list of count entries exactly bytes long within avail bytes. The
// mask is not compared: old records carry bits their lists do not hold, and
// the accessors look for the entry itself.
bool listFits(const unsigned char* list, int64_t avail, int16_t count, int16_t bytes)
{
    if (count < 0 || bytes < 0 || bytes > avail) return false;
    int64_t at = 0;
    for (int i = 0; i < count; ++i) {
        if (at + 6 > bytes) return false;
        int16_t n;
        memcpy(&n, list + at + 4, 2);
        if (n < 0 || at + 6 + n > bytes) return false;
        at += 6 + n;
    }
    return at == bytes;
}

// Field and control records: the fixed part, then (controls) the label with
// its NUL, then a tagged list exactly as long as the header says.
bool fieldFits(const unsigned char* d, int64_t data)
{
    if (data < 100) return false;
    uint32_t mask;
    int16_t count, bytes;
    memcpy(&mask, d + 80, 4);
    memcpy(&count, d + 84, 2);
    memcpy(&bytes, d + 86, 2);
    (void)mask;
    return bytes >= 0 && 100 + int64_t(bytes) <= data && listFits(d + 100, data - 100, count, bytes);
}

// A check box's command pair: its two runs inside the entry.
bool commandsFit(const unsigned char* list, int count)
{
    const unsigned char* e = tagFind(list, count, 512);
    if (!e) return true;
    int16_t n, a, b;
    memcpy(&n, e + 4, 2);
    if (n < 18) return false;
    memcpy(&a, e + 6 + 6, 2);
    memcpy(&b, e + 6 + 8, 2);
    return a >= 0 && b >= 0 && 18 + int64_t(a) + b <= n;
}

bool controlFits(const unsigned char* d, int64_t data)
{
    if (data < 80) return false;
    uint16_t label;
    uint32_t mask;
    int16_t count, bytes;
    memcpy(&label, d + 2, 2);
    memcpy(&mask, d + 66, 4);
    memcpy(&count, d + 70, 2);
    memcpy(&bytes, d + 72, 2);
    if (80 + int64_t(label) > data) return false;
    if (label > 0 && !memchr(d + 80, 0, label)) return false;
    const int64_t at = 80 + int64_t(label);
    if (bytes < 0 || at + bytes > data) return false;
    (void)mask;
    if (!listFits(d + at, data - at, count, bytes)) return false;
    return commandsFit(d + at, count);
}

bool counterFits(const unsigned char* d, int64_t data)
{
    if (data < 104) return false;
    int32_t own, trailing;
    memcpy(&own, d, 4);
    memcpy(&trailing, d + 100, 4);
    return own >= 104 && own <= data && trailing == own - 104;
}

bool entryRefFits(const unsigned char* d, int64_t data)
{
    if (data < 78) return false;
    int32_t own;
    memcpy(&own, d, 4);
    return own > 78 && own <= data && memchr(d + 78, 0, static_cast<size_t>(own - 78));
}
// 3-D text: 126 fixed bytes, the size field equal to them plus the entries'
// length, every entry (int32 length with its 8-byte head, int32 tag) inside
// that length, and the text entry ending in its NUL.
bool text3DFits(const unsigned char* d, int64_t data)
{
    if (data < 126) return false;
    int32_t size, count, bytes;
    memcpy(&size, d, 4);
    memcpy(&count, d + 118, 4);
    memcpy(&bytes, d + 122, 4);
    if (count < 0 || bytes < 0 || size != 126 + int64_t(bytes) || size > data) return false;
    const unsigned char* e = d + 126;
    int64_t at = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (at + 8 > bytes) return false;
        int32_t len, tag;
        memcpy(&len, e + at, 4);
        memcpy(&tag, e + at + 4, 4);
        if (len < 8 || at + len > bytes) return false;
        if (tag == 1 && (len == 8 || e[at + len - 1] != 0)) return false;
        at += len;
    }
    return at == bytes;
}

// Charts (XY plot, bar chart, TS plot, pie chart): the fixed part, its
// tagged texts and the series list, laid out as graphics/grfdata.h says.
// Checked here so that a page file holding a chart that does not fit is
// refused on reading; the chart module walks nothing this has not passed.
struct ChartLayout {
    int32_t fixed;      // size of the fixed part
    int16_t code;       // its record code
    int32_t tagHead;    // offset of mask, count, bytes
    int32_t listField;  // offset of the series-list length
    int16_t item1, item2;
};

bool chartLayout(int16_t type, ChartLayout* out)
{
    switch (type) {
    case kObtXYPlot: *out = {208, 231, 182, 192, 152, 154}; return true;
    case kObtTSPlot: *out = {208, 231, 182, 192, 153, 155}; return true;
    case kObtBarChart: *out = {204, 233, 182, 192, 234, 234}; return true;
    case kObtPieChart: *out = {98, 235, 76, 86, 232, 232}; return true;
    default: return false;
    }
}

bool nulWithin(const unsigned char* p, int64_t from, int64_t to)
{
    return to > from && memchr(p + from, 0, static_cast<size_t>(to - from)) != nullptr;
}

bool chartItemFits(const unsigned char* item, int32_t len, int16_t code)
{
    int32_t n;
    switch (code) {
    case 152: case 153:
        if (len < 36) return false;
        memcpy(&n, item + 6, 4);
        return n >= 0 && 36 + int64_t(n) * (code == 152 ? 16 : 8) <= len;
    case 154: case 155:
        return len >= 37 && nulWithin(item, 36, len);
    case 232:
        return len >= 39 && nulWithin(item, 38, len);
    case 234:
        return len >= 19 && nulWithin(item, 18, len);
    default:
        return false;
    }
}

bool chartTagsFit(const unsigned char* list, int16_t count, int16_t bytes)
{
    if (count < 0 || bytes < 0) return false;
    int64_t at = 0;
    for (int i = 0; i < count; ++i) {
        if (at + 6 > bytes) return false;
        int16_t n;
        memcpy(&n, list + at + 4, 2);
        // Every chart tag holds a text with its NUL.
        if (n < 1 || at + 6 + n > bytes || !nulWithin(list + at + 6, 0, n)) return false;
        at += 6 + n;
    }
    return at == bytes;
}
}  // namespace

bool qzfChartDataFits(int16_t type, const unsigned char* d, int64_t data)
{
    ChartLayout k;
    if (!d || !chartLayout(type, &k) || data < k.fixed) return false;
    int32_t own, listLen;
    int16_t code, count, bytes;
    memcpy(&own, d, 4);
    memcpy(&code, d + 4, 2);
    memcpy(&count, d + k.tagHead + 4, 2);
    memcpy(&bytes, d + k.tagHead + 6, 2);
    memcpy(&listLen, d + k.listField, 4);
    if (code != k.code || own < k.fixed || own > data) return false;
    if (int64_t(own) != int64_t(k.fixed) + bytes || !chartTagsFit(d + k.fixed, count, bytes)) return false;
    if (listLen == 0) return true;
    if (listLen < 8 || int64_t(own) + listLen > data) return false;
    const unsigned char* list = d + own;
    int32_t total;
    int16_t items;
    memcpy(&total, list, 4);
    memcpy(&items, list + 6, 2);
    if (total != listLen || items < 0) return false;
    int64_t at = 8;
    for (int i = 0; i < items; ++i) {
        if (at + 6 > listLen) return false;
        int32_t len;
        int16_t itemCode;
        memcpy(&len, list + at, 4);
        memcpy(&itemCode, list + at + 4, 2);
        if (len < 6 || at + len > listLen) return false;
        if (itemCode != k.item1 && itemCode != k.item2) return false;
        if (!chartItemFits(list + at, len, itemCode)) return false;
        at += len;
    }
    return at == listLen;
}

bool qzfTypeDataFits(GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (!r) return false;
    const int64_t data = static_cast<int64_t>(r->length) - kObHeaderSize - r->nameLen;
    if (data < 0) return false;
    switch (r->type) {
    case kObtEntry: case kObtListField: case kObtEquationField:
        return fieldFits(obDataAt(r.get(), 0, 0), data);
    case kObtCheckbox: case kObtRadioButton: case kObtGroupBox:
        return controlFits(obDataAt(r.get(), 0, 0), data);
    case kObtCounter:
        return counterFits(obDataAt(r.get(), 0, 0), data);
    case kObtEntryReference:
        return entryRefFits(obDataAt(r.get(), 0, 0), data);
    case kObt3DText:
        return text3DFits(obDataAt(r.get(), 0, 0), data);
    case kObtXYPlot: case kObtBarChart: case kObtTSPlot: case kObtPieChart:
        return qzfChartDataFits(r->type, obDataAt(r.get(), 0, 0), data);
    default: {
        auto dataFits = obKindSlot(r->type, &ObKindOps::dataFits);
        bool fits = true;
        if (dataFits && dataFits(r.get(), data, &fits)) return fits;
        return true;
    }
    }
}
