// Check box, radio button and group box records: size, label, properties,
// the command pair and the geometry of mark and label.
#include "formlogic/ctlobj.h"
#include "model/obdata.h"
#include "model/objgeom.h"
#include "model/tag.h"
#include "foundation/map.h"
#include "richtext/txmeasure.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
// Reads and edits the record of a check box, radio button or group box through its handle, and
// works out where its mark, label and title lie. Handle functions lock the record through CtlLock,
// which yields data when the type is one of the three and the label fits; size, label and property
// edits all depend on the same running offset of header, name, fixed part and label. Edits that
// resize the block first copy the offsets out and let go of the lock. Measuring stores the label
// width in the record, where the group title rectangle picks it up; a new label resets it to 0.
bool isControl(int16_t t) { return t == kObtCheckbox || t == kObtRadioButton || t == kObtGroupBox; }

// Holds the record locked for the object's lifetime, so pointers from get() and rec() must not
// outlive it. rec() can be set while get() is null (another type, or a label running past the
// record), so callers test get() first.
class CtlLock {
public:
    explicit CtlLock(GmHandle h) : lock_(h)
    {
        if (lock_ && isControl(lock_->type)) data_ = ctlDataOf(lock_.get());
    }
    CtlFieldData* get() const { return data_; }
    ObjRec* rec() const { return lock_.get(); }
private:
    GmLock<ObjRec> lock_;
    CtlFieldData* data_ = nullptr;
};

// Label and list within the record.
bool labelFits(const ObjRec* r, const CtlFieldData* d)
{
    // Summed in 64 bits so that large stored lengths cannot wrap and pass the comparison. The
    // property list is not covered here; ctlGetPropDup checks it separately.
    const int64_t at = int64_t(kObHeaderSize) + r->nameLen + kCtlFixedSize;
    return at + d->labelLen <= r->length;
}

// The label's extent on the measuring DC, in page units.
SIZE measureLabel(const CtlFieldData* d)
{
    SIZE s = {0, 0};
    // A length of 1 is just the NUL, so there is nothing to measure.
    if (d->labelLen <= 1) return s;
    const char* label = reinterpret_cast<const char*>(d) + kCtlFixedSize;
    HWND desk = GetDesktopWindow();
    HDC dc = txGetMeasureDC(desk, txUseRefDC());
    if (!dc) return s;
    HFONT font = fntCreate(&d->font);
    HGDIOBJ old = SelectObject(dc, font);
    const int n = static_cast<int>(strnlen(label, d->labelLen - 1));
    GetTextExtentPoint32A(dc, label, n, &s);
    // The font has to be selected out of the DC before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    txReleaseMeasureDC(desk, dc, txUseRefDC());
    s.cx = std::abs(s.cx);
    s.cy = std::abs(s.cy);
    return s;
}
}  // namespace

CtlFieldData* ctlDataOf(ObjRec* r)
{
    CtlFieldData* d = reinterpret_cast<CtlFieldData*>(obDataAt(r, 0, kCtlFixedSize));
    return d && labelFits(r, d) ? d : nullptr;
}

// Recomputes the size from the parts and stores it, unless the sum exceeds the current length; the
// stored length can therefore shrink here but not grow. With a 10-byte name, a 5-byte label and 20
// property bytes it is 166 + 10 + 5 + 20 = 201.
int32_t ctlCalcSize(ObjRec* r)
{
    CtlFieldData* d = ctlDataOf(r);
    if (!d || d->propBytes < 0) return r ? r->length : 0;
    const int32_t n = ctlFixedSize + r->nameLen + d->labelLen + d->propBytes;
    if (n > r->length) return r->length;
    r->length = n;
    return n;
}

int32_t ctlCalcSizeOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? ctlCalcSize(r.get()) : 0;
}

bool ctlIsChecked(GmHandle h)
{
    CtlLock c(h);
    return c.get() && (c.get()->flags & kCtlChecked);
}

void ctlSetChecked(GmHandle h, bool on)
{
    CtlLock c(h);
    if (c.get()) c.get()->flags = static_cast<int16_t>(on ? (c.get()->flags | kCtlChecked) : (c.get()->flags & ~kCtlChecked));
}

bool ctlHasLabel(GmHandle h)
{
    CtlLock c(h);
    return c.get() && c.get()->labelLen > 0 && reinterpret_cast<const char*>(c.get())[kCtlFixedSize] != 0;
}

GmHandle ctlGetLabelDup(GmHandle h)
{
    CtlLock c(h);
    if (!c.get() || c.get()->labelLen == 0) return nullptr;
    const char* label = reinterpret_cast<const char*>(c.get()) + kCtlFixedSize;
    // Bounded by the stored length, so a label without its NUL is still copied within the record;
    // the copy gets its own NUL.
    const size_t n = strnlen(label, c.get()->labelLen);
    GmHandle out = gmReAlloc(nullptr, static_cast<int32_t>(n + 1));
    if (!out) return nullptr;
    GmLock<char> p(out);
    memcpy(p.get(), label, n);
    p.get()[n] = 0;
    return out;
}

bool ctlSetLabel(GmHandle h, const char* label)
{
    const size_t len = label ? strlen(label) : 0;
    // The length with its NUL must fit the 16-bit labelLen: 0xFFFE characters give 0xFFFF, one
    // more would wrap to 0.
    if (len >= 0xFFFF) return false;
    const int32_t newLen = len ? static_cast<int32_t>(len + 1) : 0;
    int32_t at, oldLen, length;
    {
        CtlLock c(h);
        if (!c.get()) return false;
        at = kObHeaderSize + c.rec()->nameLen + kCtlFixedSize;
        oldLen = c.get()->labelLen;
        length = c.rec()->length;
    }
    // The bytes are exchanged before either length field is touched, so a failure leaves the old
    // lengths matching the old label. The property list behind the label moves with the change.
    if (!gmReplaceBytes(h, length, at, oldLen, label, newLen)) return false;
    GmLock<ObjRec> r(h);
    CtlFieldData* d = r ? reinterpret_cast<CtlFieldData*>(obDataAt(r.get(), 0, kCtlFixedSize)) : nullptr;
    if (!d) return false;
    // Replacing a 10-byte label with "Yes" (4 bytes with the NUL) takes a length of 300 to 294.
    r->length = length - oldLen + newLen;
    d->labelLen = static_cast<uint16_t>(newLen);
    d->labelWidth = 0;
    return true;
}

const unsigned char* ctlPropList(const CtlFieldData* d)
{
    return d ? reinterpret_cast<const unsigned char*>(d) + kCtlFixedSize + d->labelLen : nullptr;
}

GmHandle ctlGetPropDup(GmHandle h, uint32_t tag)
{
    CtlLock c(h);
    if (!c.get() || !(c.get()->propMask & tag)) return nullptr;
    const int64_t at = int64_t(kObHeaderSize) + c.rec()->nameLen + kCtlFixedSize + c.get()->labelLen;
    const int64_t avail = int64_t(c.rec()->length) - at;
    // The list is checked against the bytes left behind the label before tagFindDup walks it,
    // since its count and size come from the record itself.
    if (avail < 0 || !tagListValid(ctlPropList(c.get()), static_cast<int32_t>(avail), c.get()->propCount,
                                   c.get()->propBytes, c.get()->propMask))
        return nullptr;
    return tagFindDup(ctlPropList(c.get()), c.get()->propCount, tag);
}

// Returns the handle to go on using: the one from tagSetInRec, or h itself when the data is too
// long, the object is no control or the change fails. A length of 0 or less is passed on as null
// data, as ctlSetCommands does when it has no block.
GmHandle ctlSetProp(GmHandle h, uint32_t tag, const void* data, int32_t length)
{
    int32_t head, list;
    {
        CtlLock c(h);
        if (!c.get() || length > kTagEntryMaxData) return h;
        // 66 is the offset of propMask, where the mask, count and byte fields begin. A 10-byte
        // name and a 5-byte label give head 86 + 10 + 66 = 162 and list 86 + 10 + 80 + 5 = 181.
        head = kObHeaderSize + c.rec()->nameLen + 66;
        list = kObHeaderSize + c.rec()->nameLen + kCtlFixedSize + c.get()->labelLen;
    }
    const int16_t n = static_cast<int16_t>(length > 0 ? length : 0);
    GmHandle r = tagSetInRec(h, true, head, list, n ? data : nullptr, n, tag);
    if (!r) return h;
    ctlCalcSizeOf(r);
    return r;
}

GmHandle ctlGetCommands(GmHandle h) { return ctlGetPropDup(h, kCtlCommandsTag); }

// The block starts with its own total size in 4 bytes; that many bytes are stored, even if the
// block is larger. A total that is not positive or exceeds the block leaves the record alone. The
// block is not freed here.
GmHandle ctlSetCommands(GmHandle h, GmHandle block)
{
    if (!block) return ctlSetProp(h, kCtlCommandsTag, nullptr, 0);
    GmLock<unsigned char> p(block);
    if (!p || gmSize(block) < 4) return h;
    int32_t total;
    memcpy(&total, p.get(), 4);
    if (total <= 0 || static_cast<uint32_t>(total) > gmSize(block)) return h;
    return ctlSetProp(h, kCtlCommandsTag, p.get(), total);
}

int32_t ctlMarkSize(int32_t lfHeight) { return std::abs(lfHeight + lfHeight / 5); }

// Narrows the object's rectangle to a square mark, centred vertically. For a height of -200 the
// side is 200 - 25 = 175; in a rectangle from 0 to 300 it runs from 62 to 237. The 3D style caps
// the side at 200.
void ctlMarkRect(const CtlFieldData* d, PageRect* rect, int32_t a)
{
    if (!d || !rect) return;
    const int32_t b = std::abs(d->font.lfHeight);
    int32_t m = b - b / 8;
    if (d->flags & kCtl3D) m = std::min(m, 200);
    rect->top = (rect->top + rect->bottom - m) / 2;
    rect->bottom = rect->top + m;
    if (d->flags & kCtlLeftText) {
        rect->right -= a;
        rect->left = rect->right - m;
    } else {
        rect->left += a / 2;
        rect->right = rect->left + m;
    }
}

void ctlLabelRect(const CtlFieldData* d, PageRect* rect, int32_t a)
{
    if (!d || !rect) return;
    const int32_t b = std::abs(d->font.lfHeight);
    rect->top = (rect->top + rect->bottom - b) / 2;
    rect->bottom = rect->top + b;
    // Room for the mark and a gap. With a = 20 and a font height of 200 both styles give 310; at
    // 400 the plain style gives 610 and the 3D one 400, as its mark no longer grows.
    const int32_t offset = (d->flags & kCtl3D) ? std::max(b, (a + 200) / 2 + 200) : b + (a + b) / 2;
    if (d->flags & kCtlLeftText) rect->right -= offset;
    else rect->left += offset;
    // An object narrower than the offset gets a zero-width label rectangle midway between the
    // crossed edges, not an inverted one.
    if (rect->right < rect->left) rect->left = rect->right = rect->left + (rect->right - rect->left) / 2;
}

void ctlGetMarkRect(GmHandle h, PageRect* rect)
{
    CtlLock c(h);
    if (!c.get() || !rect) return;
    obGetRectLocked(c.rec(), rect);
    ctlMarkRect(c.get(), rect, 20);
}

void ctlGetLabelRect(GmHandle h, PageRect* rect)
{
    CtlLock c(h);
    if (!c.get() || !rect) return;
    obGetRectLocked(c.rec(), rect);
    ctlLabelRect(c.get(), rect, 20);
}

void ctlGroupTitleRect(GmHandle h, PageRect* rect)
{
    if (!rect) return;
    CtlLock c(h);
    if (!c.get()) {
        obGetRect(h, rect);
        return;
    }
    obGetRectLocked(c.rec(), rect);
    const int32_t a = std::abs(c.get()->font.lfHeight);
    const int32_t width = c.get()->labelWidth > 0 ? c.get()->labelWidth : a;
    rect->left += a;
    // The title is clipped to the object, so a long label cannot reach past its right or bottom
    // edge.
    rect->right = std::min(rect->right, rect->left + width);
    rect->bottom = std::min(rect->bottom, rect->top + a);
}

// Keeps the object's top left corner and derives the size. A font height of -200 gives a mark of
// 240; a label measured at 500 x 230 then makes the rectangle 500 + 240 + 120 = 860 wide and 240
// tall. Without label text it is a 240 square.
void ctlNaturalRect(GmHandle h, PageRect* rect)
{
    CtlLock c(h);
    if (!c.get() || !rect) return;
    CtlFieldData* d = c.get();
    obGetRectLocked(c.rec(), rect);
    const int32_t w0 = ctlMarkSize(d->font.lfHeight);
    if (d->labelLen > 1 && reinterpret_cast<const char*>(d)[kCtlFixedSize]) {
        const SIZE s = measureLabel(d);
        d->labelWidth = static_cast<int16_t>(std::min<LONG>(s.cx, 0x7FFF));
        const int32_t b = std::max<int32_t>(w0, s.cy);
        rect->right = rect->left + d->labelWidth + b + b / 2;
        rect->bottom = rect->top + b;
    } else {
        rect->right = rect->left + w0;
        rect->bottom = rect->top + w0;
    }
}

void ctlSetNaturalRect(GmHandle h)
{
    // ctlNaturalRect leaves the rectangle untouched for other types, so without this test their
    // zero rectangle would be stored.
    if (!isControl(obGetType(h))) return;
    PageRect r = {0, 0, 0, 0};
    ctlNaturalRect(h, &r);
    obSetRect(h, &r);
}

void ctlSetRectMin(GmHandle h, const PageRect* rect)
{
    if (!h || !rect || !isControl(obGetType(h))) return;
    PageRect natural = {0, 0, 0, 0};
    ctlNaturalRect(h, &natural);
    PageRect r = *rect;
    // Just the natural size matters here, not its position: a 500 x 400 request with a natural
    // size of 860 x 240 becomes 860 x 400 at the requested corner.
    r.right = std::max(r.right, r.left + (natural.right - natural.left));
    r.bottom = std::max(r.bottom, r.top + (natural.bottom - natural.top));
    obSetRect(h, &r);
}

// Grows the object where its label or mark needs more room; a larger rectangle keeps its size.
void ctlFitRect(GmHandle h)
{
    PageRect r;
    obGetRect(h, &r);
    ctlSetRectMin(h, &r);
}
