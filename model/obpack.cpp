// Packing object trees into one block and building new records from it.
#include "model/obpack.h"
#include <cstddef>
#include <cstring>
#include <vector>
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/obkind.h"
#include "model/objtree.h"
#include "model/obxform.h"
#include "model/pfilestack.h"
#include "model/qzfmap.h"
#include "model/qzfobj.h"

namespace {
const char kDataError[] = "Input file data error";
const char kPressOk[] = "Press OK button to continue";
// The smallest record length a packed piece may give (length and type).
const int32_t kMinPiece = 7;

// Visits the records of a tree in packed order: a record, then the tree of
// its next sibling, of its first child, of its attached object. False when
// the tree nests deeper than the unpacking accepts or a visit answers false.
template <class Visit>
bool walkPacked(GmHandle root, Visit visit)
{
    struct Item { GmHandle h; int depth; };
    SmallStack<Item, 64> stack;
    stack.push({root, 0});
    while (!stack.empty()) {
        Item it = stack.pop();
        if (it.depth >= kObMaxTreeDepth) return false;
        GmHandle sibling, child, attached;
        {
            GmLock<ObjRec> r(it.h);
            if (!r) return false;
            sibling = r->nextSibling;
            child = r->firstChild;
            attached = r->attached;
            if (!visit(it.h, r.get(), gmSize(it.h))) return false;
        }
        if (attached) stack.push({attached, it.depth + 1});
        if (child) stack.push({child, it.depth + 1});
        if (sibling) stack.push({sibling, it.depth});
    }
    return true;
}

// An extra-data block's length when it holds itself and lies in its block.
int32_t extraLength(GmHandle extra)
{
    const int32_t n = gmPrefixSize(extra);
    return n >= 4 && static_cast<uint32_t>(n) <= gmSize(extra) ? n : -1;
}

// The packed root's bytes: the size walk, then the writing walk into a block
// with head bytes left free in front. None when any record cannot be packed.
GmHandle packWithHead(GmHandle obj, int32_t head)
{
    if (!obj) return nullptr;
    int64_t total = head;
    const bool sized = walkPacked(obj, [&](GmHandle, ObjRec* r, uint32_t held) {
        if (!obIsWellFormedBytes(r, held)) return false;
        obSizeByType(r, 0);
        const int32_t n = qzfRecFileSize(reinterpret_cast<const uint8_t*>(r), held, true);
        if (n < kMinPiece) return false;
        total += n;
        if (r->extra) {
            const int32_t x = extraLength(r->extra);
            if (x < 0) return false;
            total += x;
        }
        return total <= INT32_MAX;
    });
    if (!sized) return nullptr;
    GmHandle block = gmReAlloc(nullptr, static_cast<int32_t>(total));
    if (!block) return nullptr;
    bool ok;
    {
        GmLock<uint8_t> p(block);
        int64_t at = head;
        ok = walkPacked(obj, [&](GmHandle h, ObjRec* r, uint32_t held) {
            const int32_t n = qzfRecFileSize(reinterpret_cast<const uint8_t*>(r), held, true);
            if (n < kMinPiece || at + n > total || !qzfObjToFileAt(h, p.get() + at, n)) return false;
            if (h == obj) {
                // The root's page-list links stay behind.
                qzfPut16(p.get() + at + offsetof(ObjFileHead, hasPrev), 0);
                qzfPut16(p.get() + at + offsetof(ObjFileHead, hasNext), 0);
            }
            at += n;
            if (r->extra) {
                const int32_t x = extraLength(r->extra);
                GmLock<uint8_t> e(r->extra);
                if (x < 0 || !e || at + x > total) return false;
                memcpy(p.get() + at, e.get(), static_cast<size_t>(x));
                at += x;
            }
            return true;
        });
        ok = ok && at == total;
        if (ok) qzfPut32(p.get(), static_cast<int32_t>(total));
    }
    if (!ok) {
        gmFree(block);
        return nullptr;
    }
    return block;
}

// Lets no box through while the page-file reader's checks run on a packed
// piece: a damaged block is reported once, as a whole.
class QuietBoxes {
public:
    QuietBoxes() : previous_(msgSetSink(swallow)) {}
    ~QuietBoxes() { msgSetSink(previous_); }
    QuietBoxes(const QuietBoxes&) = delete;
    QuietBoxes& operator=(const QuietBoxes&) = delete;
private:
    static int swallow(HWND, const char*, const char*, unsigned) { return IDOK; }
    MsgSinkFn previous_;
};

// Places and sizes from 2^26 page units on are beyond what the platform
// draws (27-bit coordinates): a packed record reaching there is damaged.
const int32_t kMaxPlace = 1 << 26;
bool inPlaceRange(int32_t v) { return v > -kMaxPlace && v < kMaxPlace; }

// The geometry a packed record brings: its centre and size inside the
// drawable range (refused otherwise), its rotation turned into 0 to 3599
// tenths of a degree. Counts of points and the type data's own sizes are
// checked by the page-file reader's conversion already.
bool mendGeometry(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    if (!r) return false;
    if (!inPlaceRange(r->cx) || !inPlaceRange(r->cy) || r->width >= kMaxPlace || r->height >= kMaxPlace)
        return false;
    if (r->rotation < 0 || r->rotation >= 3600) r->rotation = obNormAngle(r->rotation);
    return true;
}

// One record at p (left bytes from there) converted to a new memory record:
// its length checked against the bytes left, copied (the upgrade of older
// layouts works in place and the packed bytes are not ours to change),
// upgraded and converted with the page-file reader's checks.
GmHandle readPiece(const uint8_t* p, int64_t left, std::vector<uint8_t>* scratch, int32_t* used)
{
    if (left < 4) return nullptr;
    const int32_t length = qzfGet32(p);
    if (length < kMinPiece || length > left) return nullptr;
    scratch->assign(p, p + length);
    GmHandle obj;
    {
        QuietBoxes quiet;
        if (!qzfUpgradeBytes(scratch->data(), static_cast<uint32_t>(length))) return nullptr;
        obj = qzfObjFromFile(scratch->data(), static_cast<uint32_t>(length));
        // Old entry fields that the upgrade left as they were become simple
        // texts, as they do when a page is read.
        if (obj && obGetType(obj) == kObtSimpleField) {
            auto upgrade = obKindSlot(kObtSimpleField, &ObKindOps::upgrade);
            if (upgrade) obj = upgrade(obj);
        }
    }
    *used = length;
    return obj;
}

// The packed root lying from start to end of the bytes at p. Siblings are
// unpacked iteratively and nesting stops at kObMaxTreeDepth, so no block
// can exhaust the stack. None (nothing said) when a piece cannot be read or
// bytes are left over; what was built is then freed.
GmHandle unpackRoot(const uint8_t* p, int64_t start, int64_t end)
{
    enum Slot { kRoot, kSibling, kChild, kAttached };
    struct Task { GmHandle owner; Slot slot; GmHandle parent; int depth; };
    SmallStack<Task, 64> tasks;
    tasks.push({nullptr, kRoot, nullptr, 0});
    std::vector<uint8_t> scratch;
    GmHandle root = nullptr;
    int64_t at = start;
    auto fail = [&]() -> GmHandle {
        obFreeTree(root);
        return nullptr;
    };
    while (!tasks.empty()) {
        const Task t = tasks.pop();
        if (t.depth >= kObMaxTreeDepth) return fail();
        int32_t used = 0;
        GmHandle rec = readPiece(p + at, end - at, &scratch, &used);
        if (!rec) return fail();
        at += used;
        bool hasExtra, hasSibling, hasChild, hasAttached;
        {
            GmLock<ObjRec> r(rec);
            hasExtra = r->extra != nullptr;
            hasSibling = r->nextSibling != nullptr;
            hasChild = r->firstChild != nullptr;
            hasAttached = r->attached != nullptr;
            obClearLinks(r.get());
            r->parent = t.parent;
        }
        switch (t.slot) {
        case kRoot: root = rec; break;
        case kSibling: obSetNextSibling(t.owner, rec); break;
        case kChild: obSetFirstChild(t.owner, rec); break;
        case kAttached: obSetAttached(t.owner, rec); break;
        }
        // Linked in first, so a refused record goes with the tree.
        if (!mendGeometry(rec)) return fail();
        if (hasExtra) {
            // An extra block's length must hold itself and the bytes left
            // must hold it.
            if (end - at < 4) return fail();
            const int32_t n = qzfGet32(p + at);
            if (n < 4 || n > end - at) return fail();
            GmHandle extra = gmFromBytes(p + at, n);
            if (!extra) return fail();
            obSetExtra(rec, extra);
            at += n;
        }
        if (hasAttached) tasks.push({rec, kAttached, nullptr, t.depth + 1});
        if (hasChild) tasks.push({rec, kChild, rec, t.depth + 1});
        if (hasSibling) tasks.push({rec, kSibling, t.parent, t.depth});
    }
    if (at != end) return fail();
    return root;
}

GmHandle reportIfNone(GmHandle root)
{
    if (!root) msgBoxCaption(nullptr, kDataError, kPressOk, MB_OK | MB_ICONSTOP);
    return root;
}
}  // namespace

GmHandle obPackTree(GmHandle obj) { return packWithHead(obj, kObPackedHead); }

GmHandle obUnpackTreeBytes(const void* bytes, uint32_t held)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    if (!p || held < kObPackedHead) return reportIfNone(nullptr);
    const int32_t total = qzfGet32(p);
    if (total < kObPackedHead + kMinPiece || static_cast<uint32_t>(total) > held) return reportIfNone(nullptr);
    return reportIfNone(unpackRoot(p, kObPackedHead, total));
}

GmHandle obUnpackTree(GmHandle block)
{
    GmLock<uint8_t> p(block);
    return obUnpackTreeBytes(p.get(), gmSize(block));
}

GmHandle obPackTagged(GmHandle obj)
{
    GmHandle block = packWithHead(obj, kObTaggedHead);
    if (GmLock<uint8_t> p{block}) qzfPut16(p.get() + 4, kObTaggedKind);
    return block;
}

GmHandle obUnpackTaggedLocked(const void* bytes, uint32_t held)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    if (!p || held < kObTaggedHead || qzfGet16(p + 4) != kObTaggedKind) return nullptr;
    const int32_t total = qzfGet32(p);
    if (total < kObTaggedHead + kMinPiece || static_cast<uint32_t>(total) > held) return reportIfNone(nullptr);
    return reportIfNone(unpackRoot(p, kObTaggedHead, total));
}

GmHandle obUnpackTagged(GmHandle block)
{
    GmLock<uint8_t> p(block);
    return obUnpackTaggedLocked(p.get(), gmSize(block));
}

bool obDrawTagged(HDC dc, GmHandle block)
{
    GmHandle root = obUnpackTagged(block);
    if (!root) return false;
    obDraw(dc, root);
    obFreeTree(root);
    return true;
}
