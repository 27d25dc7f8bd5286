// Thin version: the form log's block without its file.
#include "fillin/flogthin.h"
#include <cstring>

namespace {
// Holds the form log in memory only: flogNew makes a 68-byte block, flogSetCounter fills in its
// counter, and the file functions report no log and no save.
const int32_t kHead = 68, kCountAt = 28, kStepAt = 32, kSetAt = 36;
}  // namespace

GmHandle flogNew(HWND)
{
    GmHandle h = gmReAlloc(nullptr, kHead);
    if (!h) return nullptr;
    GmLock<unsigned char> p(h);
    const int32_t length = kHead;
    const uint16_t kind = 311, version = 10;
    memcpy(p.get(), &length, 4);
    memcpy(p.get() + 4, &kind, 2);
    memcpy(p.get() + 6, &version, 2);
    return h;
}

void flogSetCounter(GmHandle block, int32_t count, int32_t increment)
{
    if (gmSize(block) < static_cast<uint32_t>(kHead)) return;
    GmLock<unsigned char> p(block);
    // The first counter stored wins; the byte at 36 marks it as set.
    if (p.get()[kSetAt]) return;
    memcpy(p.get() + kCountAt, &count, 4);
    memcpy(p.get() + kStepAt, &increment, 4);
    p.get()[kSetAt] = 1;
}

GmHandle fisReadFormLog(HWND) { return nullptr; }

bool fisSaveLog(HWND, GmHandle) { return false; }
