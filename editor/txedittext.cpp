// Gathering the edit's text from its lines.
#include "editor/txedittext.h"
#include "editor/txedit.h"
#include "richtext/txnorm.h"
#include "richtext/txplain.h"
#include <cstring>

namespace {
// Hyperlink codes tidied line by line, a link left open carried on.
void tidyLines()
{
    bool open = false;
    for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) {
        GmLock<TxLine> l(h);
        const int32_t n = txTidyLinks(txLineBytes(l.get()), &open);
        const int16_t c = static_cast<int16_t>(n);
        // Tidying can change the line's length, so the 16-bit count in its line info is rewritten
        // at once; the length and copy loops below rely on it.
        memcpy(&l->info.n, &c, 2);
    }
}
}  // namespace

int32_t txGetRichLength()
{
    tidyLines();
    return txLinesTextLen(txGetFirstLine(), nullptr);
}

void txGetRichText(char* buffer)
{
    if (!buffer) return;
    char* w = buffer;
    if (txLineLen(txGetFirstLine()) > 0) {
        for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) {
            GmLock<TxLine> l(h);
            // The 13-byte line info is copied along with the text, so lines of 5 and 3 bytes give
            // 18 + 16 = 34 bytes before the closing NUL.
            const int32_t k = kTxLineInfoLen + l->info.n;
            memcpy(w, txLineText(l.get()), k);
            w += k;
        }
    }
    *w = 0;
}

GmHandle txGetRichBlock()
{
    // Asking for the length also tidies the lines, which txGetRichText does not do itself, so the
    // size has to be taken right before the copy.
    const int32_t n = txGetRichLength();
    if (n <= 0) return nullptr;
    GmHandle out = gmReAlloc(nullptr, n + 1);
    if (!out) return nullptr;
    GmLock<char> o(out);
    txGetRichText(o.get());
    return out;
}

int32_t txGetPlainLength()
{
    tidyLines();
    int32_t n = 0;
    for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) {
        GmLock<TxLine> l(h);
        n += txCountVisible(txLineBytes(l.get()), false);
    }
    return n;
}

int32_t txGetPlainLengthLF()
{
    int32_t n = txGetPlainLength();
    for (GmHandle h = txNextLineRec(txGetFirstLine()); h; h = txNextLineRec(h)) ++n;
    return n;
}

void txGetPlainTextLF(char* buffer)
{
    if (!buffer) return;
    char* w = buffer;
    for (GmHandle h = txGetFirstLine(); h; h = txNextLineRec(h)) {
        if (h != txGetFirstLine()) *w++ = '\n';
        GmLock<TxLine> l(h);
        const char* s = txLineBytes(l.get());
        const int32_t k = txCountVisible(s, false);
        // The extra byte is room for a NUL that w does not step over: the next line's feed or the
        // final NUL is written on top of it.
        txToVisible(w, k + 1, s, false);
        w += k;
    }
    *w = 0;
}
