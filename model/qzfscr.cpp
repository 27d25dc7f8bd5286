// Scrambled object bodies: the records of password-protected forms that hold
// texts and field definitions are stored with everything after the type word
// XORed with the body key, so that a viewer shows no plain text.
#include "model/qzfobj.h"
#include "model/qzfmap.h"
#include "model/objtree.h"
#include "foundation/flfile.h"
#include "foundation/scr.h"
#include <vector>

namespace {
// The span after the type word, when the record's length lies within its block.
bool body(GmHandle rec, uint8_t** start, int32_t* n)
{
    uint8_t* p = static_cast<uint8_t*>(gmLock(rec));
    if (!p) return false;
    int32_t length = gmSize(rec) >= 6 ? qzfGet32(p) : 0;
    if (length < 6 || static_cast<uint32_t>(length) > gmSize(rec)) {
        gmUnlock(rec);
        return false;
    }
    *start = p;
    *n = length;
    return true;
}

void xorBody(uint8_t* p, int32_t length)
{
    char key[kScrMaxKey + 1];
    scrGetBodyKey(key);
    scrXorKey(p + 6, length - 6, key);
}

// The page's two in-memory fields (page data +396 and +400) are not saved;
// of them only +400 has a place in the file layout.
void clearPageRuntime(GmHandle fileRec)
{
    GmLock<uint8_t> p(fileRec);
    const int32_t at = kQzfHeadSize + p.get()[offsetof(ObjFileHead, nameLen)];
    if (qzfGet32(p.get()) >= at + 372) qzfPut16(p.get() + at + 370, 0);
}

bool writeRecord(HANDLE file, GmHandle obj)
{
    obGetRecSize(obj, 0);
    GmHandle rec = qzfObjToFile(obj);
    if (!rec) return false;
    if (obGetType(obj) == kObtPage) clearPageRuntime(rec);
    qzfScrambleRec(rec);
    uint32_t length;
    {
        GmLock<uint8_t> p(rec);
        length = static_cast<uint32_t>(qzfGet32(p.get()));
    }
    const bool ok = flWriteBlock(file, rec) == length;
    gmFree(rec);
    return ok;
}

// One tree in file order: the record, its extra data, then the trees of its
// next sibling, its first child and its attached object. Kept on an explicit
// stack so that a long sibling chain cannot exhaust the call stack.
bool writeTree(HANDLE file, GmHandle root)
{
    struct Item { GmHandle h; int depth; };
    std::vector<Item> stack{{root, 0}};
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        if (it.depth >= kObMaxTreeDepth || !writeRecord(file, it.h)) return false;
        GmHandle extra = obGetExtra(it.h);
        if (extra) {
            const uint32_t length = static_cast<uint32_t>(gmPrefixSize(extra));
            if (flWriteBlock(file, extra) != length || length == 0) return false;
        }
        if (GmHandle a = obGetAttached(it.h)) stack.push_back({a, it.depth + 1});
        if (GmHandle c = obGetFirstChild(it.h)) stack.push_back({c, it.depth + 1});
        if (GmHandle s = obGetNextSibling(it.h)) stack.push_back({s, it.depth});
    }
    return true;
}
}  // namespace

bool qzfIsScrambledType(int16_t type)
{
    switch (type) {
    case kObt3DText: case kObtText: case kObtEntry: case kObtButton: case kObtCheckbox:
    case kObtTable: case kObtSimpleField: case kObtReport: case kObtGroupBox: case kObtKnown90:
        return true;
    default:
        return false;
    }
}

void qzfScrambleRec(GmHandle rec)
{
    uint8_t* p;
    int32_t n;
    if (!body(rec, &p, &n)) return;
    const int16_t type = qzfGet16(p + 4);
    if (!(type & kQzfScrambled) && qzfIsScrambledType(type)) {
        qzfPut16(p + 4, type | kQzfScrambled);
        xorBody(p, n);
    }
    gmUnlock(rec);
}

void qzfUnscrambleRec(GmHandle rec)
{
    uint8_t* p;
    int32_t n;
    if (!body(rec, &p, &n)) return;
    const int16_t type = qzfGet16(p + 4);
    const int16_t plain = static_cast<int16_t>(type & ~kQzfScrambled);
    if ((type & kQzfScrambled) && qzfIsScrambledType(plain)) {
        qzfPut16(p + 4, plain);
        xorBody(p, n);
    }
    gmUnlock(rec);
}

bool qzfWriteObjListScrambled(HANDLE file, GmHandle first)
{
    for (GmHandle h = first; h; h = obGetNext(h))
        if (!writeTree(file, h)) return false;
    return true;
}
