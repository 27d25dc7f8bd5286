// The open edit's lines and switches. One edit is open at a time in the
// program, so its state is module state.
#include "editor/txedit.h"
#include "richtext/txcode.h"
#include <cstring>

namespace {
GmHandle g_first;
GmHandle g_current;
TxPos g_caret;
bool g_trace;
} // namespace

GmHandle txNewLine(const TxFmtState* start, const char* bytes)
{
    int32_t n = bytes ? txstrlen(bytes) : 0;
    GmHandle h = gmReAlloc(nullptr, static_cast<int32_t>(sizeof(TxLine)) + n + 1);
    if (!h) return nullptr;
    GmLock<TxLine> l(h);
    if (start) l->start = *start;
    char* text = txLineText(l.get());
    txPutLineInfo(text, n);
    if (n) memcpy(text + kTxLineInfoLen, bytes, n);
    text[kTxLineInfoLen + n] = 0;
    return h;
}

int32_t txLineRoom(GmHandle line)
{
    int32_t size = static_cast<int32_t>(gmSize(line));
    return size > static_cast<int32_t>(offsetof(TxLine, info)) ? size - static_cast<int32_t>(offsetof(TxLine, info)) : 0;
}

GmHandle txNextLineRec(GmHandle line)
{
    GmLock<TxLine> l(line);
    return l ? l->next : nullptr;
}

void txLinkLine(GmHandle after, GmHandle line)
{
    if (!after || !line) return;
    GmHandle next;
    {
        GmLock<TxLine> a(after);
        next = a->next;
        a->next = line;
    }
    {
        GmLock<TxLine> l(line);
        l->prev = after;
        l->next = next;
    }
    if (next) {
        GmLock<TxLine> n(next);
        n->prev = line;
    }
}

void txFreeLines(GmHandle first)
{
    while (first) {
        GmHandle next = txNextLineRec(first);
        if (first == g_first) g_first = nullptr;
        if (first == g_current) g_current = nullptr;
        if (first == g_caret.line) g_caret = TxPos{};
        gmFree(first);
        first = next;
    }
}

void txSetEditLines(GmHandle first) { g_first = first; }
GmHandle txEditFirstLine() { return g_first; }
void txSetCurrentLine(GmHandle line) { g_current = line; }
GmHandle txCurrentLine() { return g_current; }

void txSetCaret(GmHandle line, int32_t offset)
{
    g_caret.line = line;
    g_caret.offset = offset;
    if (line) g_current = line;
}

void txGetCaretPos(TxPos* out)
{
    if (out) *out = g_caret;
}

bool txGetTraceFlag() { return g_trace; }
void txSetTraceFlag(bool on) { g_trace = on; }

