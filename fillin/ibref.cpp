// Entry references bound to the boxes they show, drawn and repainted.
#include "fillin/ibref.h"
#include <cstring>
#include <vector>
#include "fillin/ibaccess.h"
#include "fillin/ibbuild.h"
#include "fillin/fmap.h"
#include "fillin/ibdraw.h"
#include "formlogic/cntobj.h"
#include "formlogic/fldrec.h"
#include "foundation/map.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"

namespace {
// Binds a page's entry references to the boxes they name and draws them with those boxes' values.
// refBuildList collects the references and stores page, box index, rectangle, colours and type
// data in one block. The drawing functions fetch each box anew from that block, so they show its
// present value, and refMakeObject turns box and reference into an object through a temporary
// entry field. Because entries hold box indexes, a list is good only while the pages keep their
// box order.
const int kMaxDepth = 64;
// Where the referenced field's name starts in the type data; it runs to the end of the 108 bytes,
// which makes 30 characters.
const int32_t kNameAt = 78;

// The page's references in the page's order: each object, then its
// children, then its next sibling. Sibling chains are followed in a loop;
// nesting stops at 64 levels, so a damaged tree cannot run the stack out.
void collectRefs(GmHandle first, int depth, std::vector<GmHandle>* out)
{
    // The page's top level is chained by obGetNext, the children by obGetNextSibling.
    for (GmHandle h = first; h; h = depth == 0 ? obGetNext(h) : obGetNextSibling(h)) {
        if (obGetType(h) == kObtEntryReference) out->push_back(h);
        if (depth + 1 < kMaxDepth) collectRefs(obGetFirstChild(h), depth + 1, out);
        if (out->size() > 0x7FFF) return;
    }
}

// The reference's type data: its first 108 bytes (zero-filled past the
// record's end) and the word at 108; false when it is not one.
bool refData(GmHandle obj, unsigned char* data, int16_t* extra, RefEntry* e)
{
    GmLock<ObjRec> r(obj);
    if (!r || r->length < kObHeaderSize + r->nameLen) return false;
    const int32_t at = kObHeaderSize + r->nameLen;
    // The data ends at the recorded length or the block's real size, whichever is smaller. With at
    // 100, a length of 260 and 230 bytes held, avail is 130.
    const int32_t avail = static_cast<int32_t>(gmSize(obj)) < r->length ? static_cast<int32_t>(gmSize(obj)) - at
                                                                         : r->length - at;
    if (avail < kErfFixedSize) return false;
    const unsigned char* d = reinterpret_cast<const unsigned char*>(r.get()) + at;
    // Cleared first, so a record that ends early leaves zeros and its name still ends properly.
    memset(data, 0, kRefDataBytes);
    memcpy(data, d, static_cast<size_t>(avail < kRefDataBytes ? avail : kRefDataBytes));
    *extra = 0;
    // The word needs 110 bytes; a shorter record keeps extra at 0.
    if (avail >= kRefDataBytes + 2) memcpy(extra, d + kRefDataBytes, 2);
    e->colours[0] = r->lineColor;
    e->colours[1] = r->fillColor;
    e->colours[2] = r->backColor;
    return true;
}

// A temporary entry field in the reference's place, with its font, frame,
// alignment and format and the box's data type.
GmHandle tempField(const InputBoxRec* box, const int32_t rect[4], const int32_t colours[3], const unsigned char* data)
{
    // The caller owns the field and frees it with obFreeRecord.
    GmHandle h = gmNewCounted(kObHeaderSize + kFldFixedSize);
    if (!h) return nullptr;
    {
        GmLock<ObjRec> r(h);
        r->type = kObtEntry;
        r->layer = 1;
        r->xScale = r->yScale = kObScaleOne;
        r->lineColor = colours[0];
        r->fillColor = colours[1];
        r->backColor = colours[2];
        EntryFieldData* d = fldDataOf(r.get());
        EntryRefData ref;
        memcpy(&ref, data, sizeof ref);
        d->align = ref.align;
        d->frameStyle = ref.frameStyle;
        d->maxChars = -1;
        d->dataType = box->dataType;
        d->fillMode = box->inputMode;
        // The reference's display format is carried in reserved2; refMakeObject reads it from
        // there too.
        d->displayFormat = ref.reserved2;
        d->font = ref.font;
        d->corner = ref.corner;
    }
    const PageRect pr = {rect[0], rect[1], rect[2], rect[3]};
    obSetRect(h, &pr);
    return h;
}

bool meetsClip(const int32_t r[4], const PageRect* clip)
{
    // Edges that only touch do not meet: a right edge of 100 against a clip starting at 100 is
    // outside. No clip lets everything through.
    return !clip || (r[0] < clip->right && clip->left < r[2] && r[1] < clip->bottom && clip->top < r[3]);
}

// The referenced box copied out of its page's array.
bool referencedBox(HWND w, const RefEntry& e, InputBoxRec* out)
{
    // The copy shares the box's handles, value included, so its users must not free them.
    if (e.page < 0 || e.box < 0) return false;
    InputBoxRec* b = ibLockPageBox(w, e.page, e.box);
    if (!b) return false;
    *out = *b;
    ibUnlockPageBoxes(w, e.page);
    return true;
}
}  // namespace

GmHandle refBuildList(HWND w, GmHandle table, GmHandle page, int16_t i, int16_t* count)
{
    (void)w;
    if (count) *count = 0;
    if (!page || i < 0 || i >= fisTableCount(table)) return nullptr;
    std::vector<GmHandle> found;
    collectRefs(pgGetFirstObj(page), 0, &found);
    std::vector<RefEntry> entries;
    for (GmHandle obj : found) {
        RefEntry e = {};
        unsigned char data[kRefDataBytes];
        int16_t extra = 0;
        if (!refData(obj, data, &extra, &e)) continue;
        char name[kRefDataBytes - kNameAt + 1];
        memcpy(name, data + kNameAt, sizeof name - 1);
        name[sizeof name - 1] = 0;
        int16_t p = -1, n = -1;
        // Pages are searched from the first up to page i and the first match wins, so a reference
        // never binds to a box on a later page.
        for (int16_t k = 0; k <= i && n < 0; ++k) {
            int16_t dt = 0;
            int32_t fmt = 0;
            n = fmapFindName(fisTableGetMap(table, k), name, &dt, &fmt);
            if (n >= 0) p = k;
        }
        if (n < 0) continue;
        int16_t boxCount = 0;
        GmHandle boxes = fisGetBoxList(table, p, &boxCount);
        // The field map may list more fields than the page's box array holds; such an index must
        // not be used on the array.
        if (n >= ibHeldCount(boxes, boxCount)) continue;
        {
            GmLock<InputBoxRec> b(boxes);
            // The mark goes into the page's own record, not a copy, so it outlasts this call.
            b.get()[n].flags |= kIbfShownByRefs;
        }
        e.page = p;
        e.box = n;
        PageRect r;
        obGetRect(obj, &r);
        e.rect[0] = r.left;
        e.rect[1] = r.top;
        e.rect[2] = r.right;
        e.rect[3] = r.bottom;
        memcpy(e.data, data, kRefDataBytes);
        e.extra = extra;
        entries.push_back(e);
    }
    if (entries.empty()) return nullptr;
    GmHandle list = gmFromBytes(entries.data(), static_cast<int32_t>(entries.size() * sizeof(RefEntry)));
    // The count is set only once the list exists, so a failure answers null with 0.
    if (list && count) *count = static_cast<int16_t>(entries.size());
    return list;
}

GmHandle refMakeObject(HWND w, const InputBoxRec* box, const int32_t rect[4], const int32_t colours[3],
                       const unsigned char* data, int16_t extra)
{
    (void)extra;
    // A reference to an empty box yields no object, and the callers skip it.
    if (!box || !box->value) return nullptr;
    GmHandle field = tempField(box, rect, colours, data);
    if (!field) return nullptr;
    // Working on a copy keeps the real box's object, rectangle and format untouched.
    InputBoxRec copy = *box;
    copy.object = field;
    copy.kind = kObtEntry;
    memcpy(copy.rect, rect, sizeof copy.rect);
    EntryRefData ref;
    memcpy(&ref, data, sizeof ref);
    copy.alignment = ref.align;
    copy.frameStyle = ref.frameStyle;
    copy.format = ref.reserved2;
    // A hidden field is still shown through its reference.
    copy.flags &= static_cast<uint16_t>(~kIbfHidden);
    int16_t used = 0, changed = 0;
    GmHandle made = ibToObject(w, &copy, &used, &changed);
    // copy.object points at the field, so it can be freed only after ibToObject is done.
    obFreeRecord(field);
    return made;
}

GmHandle refMakeObjects(HWND w, GmHandle list, int16_t count)
{
    const int16_t held = list ? static_cast<int16_t>(gmSize(list) / sizeof(RefEntry)) : 0;
    // Never more entries than the block really holds, whatever count says.
    if (count > held) count = held;
    std::vector<RefEntry> entries;
    {
        // Entries are copied out so that the list is not locked while objects are made.
        GmLock<RefEntry> l(list);
        if (l) entries.assign(l.get(), l.get() + count);
    }
    GmHandle first = nullptr, last = nullptr;
    for (const RefEntry& e : entries) {
        InputBoxRec box;
        if (!referencedBox(w, e, &box)) continue;
        GmHandle made = refMakeObject(w, &box, e.rect, e.colours, e.data, e.extra);
        if (!made) continue;
        // Objects are chained in list order; entries that gave none leave no gap. The chain
        // belongs to the caller.
        if (last) obLink(last, made);
        else first = made;
        last = made;
    }
    return first;
}

void refDrawAll(HWND w, HDC dc, GmHandle list, int16_t count, const PageRect* clip)
{
    const int16_t held = list ? static_cast<int16_t>(gmSize(list) / sizeof(RefEntry)) : 0;
    if (count > held) count = held;
    std::vector<RefEntry> entries;
    {
        GmLock<RefEntry> l(list);
        if (l) entries.assign(l.get(), l.get() + count);
    }
    for (const RefEntry& e : entries) {
        // The clip is tested first, which spares building an object that would not be seen.
        if (!dc || e.page < 0 || e.box < 0 || !meetsClip(e.rect, clip)) continue;
        InputBoxRec box;
        if (!referencedBox(w, e, &box)) continue;
        GmHandle made = refMakeObject(w, &box, e.rect, e.colours, e.data, e.extra);
        if (!made) continue;
        obDraw(dc, made);
        // Each object lives for one drawing only, unlike those of refMakeObjects.
        obFreeTree(made);
    }
}

void refInvalidate(HWND w, GmHandle list, int16_t count, int16_t n)
{
    const int16_t held = list ? static_cast<int16_t>(gmSize(list) / sizeof(RefEntry)) : 0;
    if (count > held) count = held;
    GmLock<RefEntry> l(list);
    for (int16_t i = 0; l && i < count; ++i) {
        const RefEntry& e = l.get()[i];
        if (e.box != n) continue;
        PageRect r = {e.rect[0], e.rect[1], e.rect[2], e.rect[3]};
        // The margin widens a copy, so the rectangle in the list does not grow with each repaint.
        rcAddHandleMargin(&r);
        wndInvalidatePage(w, &r, TRUE);
    }
}
