/*
 * Carries a chart record through a change by way of separate copies. grfCopyOut checks the record
 * and copies its fixed part and series list into blocks of their own; the setters then change
 * those blocks while the record stays as it was. grfCopyBack resizes the record, writes both parts
 * back and frees the copy, also when it fails, so a GrfCopy serves for one round only.
 */
#include "graphics/grfrebuild.h"
#include "model/tag.h"
#include <cstring>

namespace {
int32_t tagHeadOffset(int16_t type)
{
    return type == kGrfPie ? int32_t(offsetof(PieChartData, tagMask)) : int32_t(offsetof(PlotChartData, tagMask));
}

int32_t listFieldOffset(int16_t type)
{
    return type == kGrfPie ? int32_t(offsetof(PieChartData, listLen)) : int32_t(offsetof(PlotChartData, listLen));
}

int32_t firstInt(GmHandle h)
{
    GmLock<int32_t> p(h);
    return p ? p.get()[0] : 0;
}
}  // namespace

// The offset helpers use the plot's layout for bars as well, so the two structures must keep these
// fields in the same place.
static_assert(offsetof(BarChartData, tagMask) == offsetof(PlotChartData, tagMask), "bar and plot tags alike");
static_assert(offsetof(BarChartData, listLen) == offsetof(PlotChartData, listLen), "bar and plot lists alike");

bool grfCopyOut(GmHandle h, GrfCopy* c)
{
    *c = {};
    GmLock<ObjRec> r(h);
    if (!grfCheckRec(r.get())) return false;
    const unsigned char* d = grfTypeData(r.get());
    int32_t own, listLen;
    memcpy(&own, d, 4);
    memcpy(&listLen, d + listFieldOffset(r->type), 4);
    GmHandle fixed = gmFromBytes(d, own);
    if (!fixed) return false;
    GmHandle list = nullptr;
    if (listLen > 0) {
        // The series list starts right where the fixed part ends, own bytes in.
        list = gmFromBytes(d + own, listLen);
        if (!list) {
            gmFree(fixed);
            return false;
        }
    }
    // Filled in only after both blocks exist, so a failed call leaves the copy empty.
    c->type = r->type;
    c->fixed = fixed;
    c->list = list;
    return true;
}

bool grfCopySetText(GrfCopy* c, uint32_t tag, const char* text, int32_t length)
{
    if (!c || !c->fixed) return false;
    if (length < 0) {
        const size_t n = text ? strlen(text) : 0;
        // Tested before the cast, so a huge length cannot wrap to a small one.
        if (n > size_t(kTagEntryMaxData)) return false;
        length = static_cast<int32_t>(n);
    }
    if (length > 0 && !text) return false;
    // The entry holds the text and its NUL in a 16-bit length; a longer text
    // is refused rather than cut, so that the record never holds a wrapped
    // length.
    if (length >= kTagEntryMaxData) return false;
    if (length == 0) {
        GmHandle r = tagSetInRec(c->fixed, true, tagHeadOffset(c->type), grfFixedSize(c->type), nullptr, 0, tag);
        return r != nullptr;
    }
    GmHandle buf = gmReAlloc(nullptr, length + 1);
    if (!buf) return false;
    GmHandle r;
    {
        GmLock<char> b(buf);
        memcpy(b.get(), text, length);
        b.get()[length] = 0;
        r = tagSetInRec(c->fixed, true, tagHeadOffset(c->type), grfFixedSize(c->type), b.get(),
                        static_cast<int16_t>(length + 1), tag);
    }
    gmFree(buf);
    return r != nullptr;
}

void grfCopySetList(GrfCopy* c, GmHandle list)
{
    if (!c) return;
    // A caller may hand back the list the copy already holds; freeing it then would leave c->list
    // dangling.
    if (c->list != list) gmFree(c->list);
    c->list = list;
}

void grfCopyFree(GrfCopy* c)
{
    if (!c) return;
    gmFree(c->fixed);
    gmFree(c->list);
    *c = {};
}

GmHandle grfCopyBack(GmHandle h, GrfCopy* c)
{
    // Both lengths come from the first word of their blocks, so they reflect changes made since
    // the copying out.
    const int32_t own = firstInt(c->fixed);
    const int32_t listLen = c->list ? firstInt(c->list) : 0;
    int32_t header, oldLength;
    {
        GmLock<ObjRec> r(h);
        if (!r) {
            grfCopyFree(c);
            return nullptr;
        }
        header = kObHeaderSize + r->nameLen;
        oldLength = r->length;
    }
    const int32_t total = header + own + listLen;
    GmHandle grown = obReAlloc(h, total);
    if (!grown) {
        grfCopyFree(c);
        return nullptr;
    }
    {
        GmLock<unsigned char> r(grown);
        GmLock<unsigned char> f(c->fixed);
        unsigned char* d = r.get() + header;
        memcpy(d, f.get(), own);
        // Must follow the copy of the fixed part, which still carries the list length from before
        // the change.
        memcpy(d + listFieldOffset(c->type), &listLen, 4);
        if (listLen > 0) {
            GmLock<unsigned char> l(c->list);
            memcpy(d + own, l.get(), listLen);
        }
        // A record that shrank keeps zeros past its end.
        const int32_t held = static_cast<int32_t>(gmSize(grown));
        const int32_t end = oldLength < held ? oldLength : held;
        // With an old length of 400 and a total of 340, the 60 bytes after the new end are
        // cleared; the limit to held keeps this inside the block.
        if (end > total) memset(r.get() + total, 0, end - total);
        reinterpret_cast<ObjRec*>(r.get())->length = total;
    }
    grfCopyFree(c);
    return grown;
}
