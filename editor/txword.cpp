// Word positions in the edited text.
#include "editor/txword.h"
#include "richtext/txcode.h"
#include <cstring>
#include <string>

// The backward set holds punctuation, the forward set only space, tab and two code bytes, so the
// two directions cut words differently. In "foo-bar baz" a backward search that finds the "-" at 3
// gives 4, while a forward move from 0 passes the "-", meets the space at 7 and gives 8.
const char kTxWordDelimsBack[] = " \x0b\x08\x05\x06\t-_,.:;?<>+%^*\\/@|[]{}()";
const char kTxWordDelimsFwd[] = " \t\x05\x06";

namespace {
// The bytes are copied so that no line stays locked while the callers move between lines. A line
// that cannot be locked counts as empty.
std::string wordLineBytes(GmHandle line)
{
    GmLock<TxLine> l(line);
    if (!l) return std::string();
    return std::string(txLineBytes(l.get()), static_cast<size_t>(l->info.n));
}
}  // namespace

void txPrevWordStart(TxPos* pos)
{
    if (!pos || !pos->line) return;
    const std::string s = wordLineBytes(pos->line);
    const int32_t len = static_cast<int32_t>(s.size());
    if (pos->offset < 0) pos->offset = 0;
    if (pos->offset > len) pos->offset = len;
    if (len == 0) return;
    // The search starts on a character, never on the NUL.
    const int32_t from = pos->offset < len ? pos->offset : len - 1;
    const int32_t at = txstrrevpbrk(s.c_str(), from, kTxWordDelimsBack);
    // With no delimiter before it, the word starts at offset 0 of the line; the search never goes
    // on into the line before.
    pos->offset = at >= 0 ? at + 1 : 0;
}

int txNextWordPos(TxPos* pos)
{
    if (!pos || !pos->line) return 0;
    const std::string s = wordLineBytes(pos->line);
    const int32_t len = static_cast<int32_t>(s.size());
    int32_t i = pos->offset < 0 ? 0 : pos->offset;
    if (i >= len) {
        GmHandle next = txNextLineRec(pos->line);
        if (!next) return 0;
        *pos = {next, 0};
        return 1;
    }
    const char* p = s.c_str();
    // On a return the move goes past the codes that open the next line; on the last line it stops
    // just after the return.
    if (static_cast<unsigned char>(p[i]) == kTxReturn) {
        GmHandle next = txNextLineRec(pos->line);
        if (next) {
            const std::string n = wordLineBytes(next);
            *pos = {next, txSkipCodes(n.c_str(), 0)};
        } else {
            pos->offset = i + 1;
        }
        return 1;
    }
    // Codes and object codes are stepped over whole, so a delimiter byte in
    // their payload is never taken.
    while (i < len) {
        const unsigned char b = static_cast<unsigned char>(p[i]);
        if (b == kTxCodeOpen) i = txCodeEnd(p, i);
        else if (b == kTxObjOpen) i = txSkipObjCode(p, i);
        else if (b == kTxReturn) break;
        else if (b != 0 && strchr(kTxWordDelimsFwd, b)) {
            // A run of spaces counts as one delimiter, other delimiters singly: "ab  cd" from 0
            // gives 4, but two tabs in place of the spaces give 3.
            if (b == ' ') {
                while (i < len && p[i] == ' ') ++i;
            } else {
                ++i;
            }
            pos->offset = i;
            return 1;
        } else {
            i = txNextPos(p, i);
        }
    }
    // No delimiter was found, so the position rests on the return or at the line's end, and the
    // next call crosses to the next line.
    pos->offset = i;
    return 1;
}
