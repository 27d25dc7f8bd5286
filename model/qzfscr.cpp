// Scrambled object bodies: the records of password-protected forms that hold
// texts and field definitions are stored with everything after the type word
// XORed with the body key, so that a viewer shows no plain text.
#include "model/qzfobj.h"
#include "model/qzfmap.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "foundation/scr.h"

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
    qzfScrambleBytes(p, static_cast<uint32_t>(n));
    gmUnlock(rec);
}

void qzfScrambleBytes(uint8_t* p, uint32_t held)
{
    const int32_t n = p && held >= 6 ? qzfGet32(p) : 0;
    if (n < 6 || static_cast<uint32_t>(n) > held) return;
    const int16_t type = qzfGet16(p + 4);
    if (!(type & kQzfScrambled) && qzfIsScrambledType(type)) {
        qzfPut16(p + 4, type | kQzfScrambled);
        xorBody(p, n);
    }
}

void qzfUnscrambleBytes(uint8_t* p, uint32_t held)
{
    const int32_t n = p && held >= 6 ? qzfGet32(p) : 0;
    if (n < 6 || static_cast<uint32_t>(n) > held) return;
    const int16_t type = qzfGet16(p + 4);
    const int16_t plain = static_cast<int16_t>(type & ~kQzfScrambled);
    if ((type & kQzfScrambled) && qzfIsScrambledType(plain)) {
        qzfPut16(p + 4, plain);
        xorBody(p, n);
    }
}

void qzfUnscrambleRec(GmHandle rec)
{
    GmLock<uint8_t> p(rec);
    if (p) qzfUnscrambleBytes(p.get(), gmSize(rec));
}

bool qzfWriteObjListScrambled(HANDLE file, GmHandle first)
{
    return qzfWriteObjListEx(file, first, true);
}
