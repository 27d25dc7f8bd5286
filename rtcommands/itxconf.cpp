// Text-import configurations, line tests, the record index and records.
#include "rtcommands/itxconf.h"
#include <cstring>
#include "foundation/nv.h"
#include "rtcommands/txconf.h"

namespace {
// Head size and offset of the string mask, which must agree with sizeof(ItxConf) and the asserts
// beside it.
const TxcLayout kLayout = {46, 38, "itxconf"};

bool startsWith(const std::string& line, const char* text)
{
    const size_t n = strlen(text);
    return line.size() >= n && line.compare(0, n, text) == 0;
}
}  // namespace

GmHandle itxNewConf() { return txcNew(kLayout); }

bool itxGetStr(GmHandle conf, uint32_t tag, std::string* out) { return txcGetStr(conf, kLayout, tag, out); }

GmHandle itxSetText(GmHandle conf, uint32_t tag, const char* text)
{
    // The length counts the NUL, so "abc" passes 4. A null or empty text passes 0, which removes
    // the string.
    return txcSetStr(conf, kLayout, tag, text, text && text[0] ? static_cast<int32_t>(strlen(text)) + 1 : 0);
}

GmHandle itxReadConf(HWND owner, const char* path) { return txcRead(owner, path, kLayout); }

bool itxFileBytes(GmHandle conf, std::string* out) { return txcFileBytes(conf, kLayout, out); }

int itxWriteConfFile(const char* path, GmHandle conf) { return txcWrite(nullptr, path, conf, kLayout) ? 1 : 0; }

// Tests that need a text fail when there is none, and kItxTestNone falls to the default and
// matches no line.
bool itxLineMatches(int32_t test, const char* text, const std::string& line)
{
    switch (test) {
    case kItxTestBlank: return line.empty();
    case kItxTestFormFeed: return !line.empty() && line[0] == '\f';
    // This test ignores case, while the starts-with test does not. The length check rejects a line
    // with an embedded NUL, where _stricmp would stop early.
    case kItxTestLineMatch: return text && _stricmp(line.c_str(), text) == 0 && line.size() == strlen(text);
    case kItxTestLineStarts: return text && startsWith(line, text);
    default: return false;
    }
}

bool itxReadLine(FILE* f, std::string* line)
{
    line->clear();
    char piece[1024];
    bool any = false;
    // A piece holds at most 1023 characters, so a line of 3000 bytes with its newline arrives as
    // 1023, 1023 and 954.
    while (fgets(piece, sizeof piece, f)) {
        any = true;
        const size_t n = strlen(piece);
        line->append(piece, n);
        if (n && piece[n - 1] == '\n') break;
    }
    while (!line->empty() && (line->back() == '\n' || line->back() == '\r')) line->pop_back();
    // An empty line answers true here, which tells it apart from the end of the file.
    return any;
}

std::vector<int64_t> itxIndexRecords(GmHandle conf, FILE* f, ItxTickFn tick, void* context)
{
    std::vector<int64_t> index;
    if (!conf || !f) return index;
    ItxConf c;
    {
        GmLock<ItxConf> p(conf);
        // The head is copied out so that the block is not locked while the file is read.
        c = *p.get();
    }
    std::string text;
    const bool hasText = itxGetStr(conf, kItxStartText, &text);
    rewind(f);
    std::string line;
    for (;;) {
        // The position is taken before the read, since the include option needs the start of the
        // matched line.
        const int64_t before = ftello64(f);
        if (!itxReadLine(f, &line)) break;
        if (tick && !tick(context, ftello64(f))) break;
        if (!itxLineMatches(c.startTest, hasText ? text.c_str() : nullptr, line)) continue;
        const int64_t after = ftello64(f);
        if (after < 0) break;
        // For a matched line from byte 100 up to 120, the include option stores 100 and any other
        // option stores 120.
        index.push_back(c.startOption == kItxOptionInclude ? before : after);
    }
    rewind(f);
    return index;
}

// Reads from the current position, so the caller must seek first. Without an end test that
// matches, the record runs to the end of the file.
GmHandle itxReadRecord(GmHandle conf, FILE* f, int32_t* count)
{
    *count = 0;
    if (!conf || !f) return nullptr;
    ItxConf c;
    {
        GmLock<ItxConf> p(conf);
        c = *p.get();
    }
    std::string text;
    const bool hasText = itxGetStr(conf, kItxEndText, &text);
    const char delimiter = c.delimiter ? c.delimiter : '=';
    GmHandle table = nullptr;
    std::string line;
    while (itxReadLine(f, &line)) {
        const bool end = itxLineMatches(c.endTest, hasText ? text.c_str() : nullptr, line);
        // The end line has been consumed but adds nothing to the table unless the include option
        // is set.
        if (end && c.endOption != kItxOptionInclude) break;
        std::vector<char> buf(line.begin(), line.end());
        buf.push_back('\0');
        int16_t status = 0;
        // Each call may return a new table handle and update the count; the two belong together
        // when the table is freed.
        table = nvParseLine(table, count, buf.data(), delimiter, false, &status);
        if (end) break;
    }
    return table;
}
