// The search of Find: the text from a position to the end of its
// paragraph is searched at once, codes skipped, and a match carried back
// into the lines it lies on.
#include "editor/txfind.h"
#include "editor/txpara.h"
#include "richtext/txcode.h"

namespace {

bool endsInReturn(GmHandle line)
{
    const int16_t n = txLineLen(line);
    if (n <= 0) return false;
    GmLock<TxLine> l(line);
    return l && static_cast<unsigned char>(txLineBytes(l.get())[n - 1]) == kTxReturn;
}

// The position `offset` bytes after p within its paragraph.
TxPos carry(TxPos p, int32_t offset)
{
    p.offset += offset;
    for (;;) {
        const int32_t len = txLineLen(p.line);
        GmHandle next = txNextLineRec(p.line);
        if (!next) break;
        if (p.offset > len || (p.offset == len && endsInReturn(p.line))) {
            p.offset -= len;
            p.line = next;
            continue;
        }
        break;
    }
    return p;
}

}  // namespace

int txFindFrom(TxPos from, const char* text, bool matchCase, TxPos* start, TxPos* end)
{
    if (!text || !*text) return 0;
    TxPos p = from.line ? from : TxPos{txGetFirstLine(), 0};
    GmHandle block = nullptr;
    int found = 0;
    while (p.line) {
        GmHandle next = nullptr;
        if (txParaTextFrom(&p, &next, &block) <= 0) break;
        int32_t s = 0, e = 0;
        {
            GmLock<char> b(block);
            found = matchCase ? txstrstr(b.get(), text, &s, &e) : txstristr(b.get(), text, &s, &e);
        }
        if (found) {
            if (start) *start = carry(p, s);
            if (end) *end = carry(p, e);
            break;
        }
        p = TxPos{next, 0};
    }
    gmFree(block);
    return found ? 1 : 0;
}
