// The DataView's column list: built from the FormID, packed into a column
// block and unpacked again, checked against the FormID.
#include <cstdio>
#include <cstring>
#include "formlogic/fdb.h"
#include "rtdatabase/dvinst.h"
#include "rtdatabase/rcdformid.h"

// Makes and checks the arrays of column entries that a view draws from. A list is built by walking
// the form's fields, and it can be packed behind a small head for storage and unpacked into a new
// list. A stored list may belong to another form, so checking compares it with one freshly built
// from the current form. Lists and blocks are handles the caller must free.
GmHandle dvBuildColumns(GmHandle old, GmHandle formId, int32_t* count, int32_t width)
{
    if (count) *count = 0;
    const int32_t n = fdbFieldCount(formId);
    if (n <= 0) return old;
    GmHandle list = gmReAlloc(old, n * kDvColumnSize);
    if (!list) return nullptr;
    int32_t k = 0;
    {
        GmLock<DvColumn> c(list);
        FormDbIter it;
        // Bounded by the count the block was sized for. If the walk ends sooner, the count handed
        // back is the entries really filled.
        for (const uint8_t* e = fdbIterStart(&it, formId); e && k < n; e = fdbIterNext(&it), ++k) {
            FormDbEntryHead h;
            memcpy(&h, e, sizeof h);
            DvColumn& col = c.get()[k];
            // The field number is the position in the form. It still names the field after a list
            // is reordered or shortened.
            col.field = static_cast<int16_t>(k);
            col.block = it.block;
            col.width = width;
            col.dataType = h.dataType;
            col.format = h.format;
            col.entryOffset = static_cast<int32_t>(it.entry);
        }
        fdbIterEnd(&it);
    }
    if (count) *count = k;
    return list;
}

GmHandle dvPackColumns(GmHandle list, int32_t n)
{
    // A list smaller than its stated count is refused, since the copy below would read past its
    // end.
    if (!list || n <= 0 || gmSize(list) < static_cast<uint32_t>(n) * kDvColumnSize) return nullptr;
    const int32_t length = n * kDvColumnSize + kDvColumnHead;
    GmHandle block = gmReAlloc(nullptr, length);
    if (!block) return nullptr;
    GmLock<uint8_t> b(block);
    GmLock<uint8_t> c(list);
    const int16_t kind = kDvColumnBlockKind;
    // The length covers head and entries together, the form dvUnpackColumns checks for.
    memcpy(b.get(), &length, 4);
    memcpy(b.get() + 4, &kind, 2);
    memcpy(b.get() + kDvColumnHead, c.get(), n * kDvColumnSize);
    return block;
}

GmHandle dvUnpackColumns(GmHandle block, int32_t* count)
{
    if (count) *count = 0;
    const uint32_t held = gmSize(block);
    if (held < kDvColumnHead + 1) return nullptr;
    GmLock<uint8_t> b(block);
    if (!b) return nullptr;
    int32_t length = 0;
    int16_t kind = 0;
    memcpy(&length, b.get(), 4);
    memcpy(&kind, b.get() + 4, 2);
    // The length must say exactly n entries and lie inside the block.
    if (kind != kDvColumnBlockKind || length < kDvColumnHead + kDvColumnSize ||
        static_cast<uint32_t>(length) > held || (length - kDvColumnHead) % kDvColumnSize != 0)
        return nullptr;
    const int32_t n = (length - kDvColumnHead) / kDvColumnSize;
    // The entries are copied into a list of their own, so the caller still owns the block.
    GmHandle list = gmFromBytes(b.get() + kDvColumnHead, n * kDvColumnSize);
    if (list && count) *count = n;
    return list;
}

bool dvCheckColumns(GmHandle formId, GmHandle list, int32_t n)
{
    const int32_t fields = fdbFieldCount(formId);
    // A view may show fewer fields than the form has, but never none and never more.
    if (n < 1 || n > fields || gmSize(list) < static_cast<uint32_t>(n) * kDvColumnSize) return false;
    GmHandle fresh = nullptr;
    int32_t all = 0;
    fresh = dvBuildColumns(nullptr, formId, &all, 0);
    bool ok = fresh != nullptr;
    {
        GmLock<DvColumn> c(list);
        GmLock<DvColumn> f(fresh);
        for (int32_t i = 0; ok && i < n; ++i) {
            const DvColumn& col = c.get()[i];
            // Tested before the number is used as an index into the fresh list.
            if (col.field < 0 || col.field >= all) {
                ok = false;   // names no field of this FormID
                continue;
            }
            const DvColumn& field = f.get()[col.field];
            // Type, format and place must all agree. Width is not compared, because it belongs to
            // the view and not to the form.
            ok = col.dataType == field.dataType && col.format == field.format && col.entryOffset == field.entryOffset;
        }
    }
    gmFree(fresh);
    return ok;
}

bool dvColumnName(GmHandle formId, const DvColumn* c, char* out)
{
    if (!out) return false;
    out[0] = 0;
    if (!c) return false;
    FormDbTypeInfo type;
    char name[32] = "";
    if (!fdbGetFieldAt(formId, c->field, &type, name)) return false;
    // Cuts the name to 31 characters so that it fits the 32 bytes with its terminator.
    snprintf(out, 32, "%.31s", name);
    return out[0] != 0;
}
