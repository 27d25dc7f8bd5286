// Reading a help page into blocks of runs (foundation/helpdoc.h).
#include "foundation/helpdoc.h"
#include <cctype>
#include <cstring>

namespace {
// Turns the bytes of an HTML help page into a title, a list of link targets and a flat list of
// blocks made of styled runs. hlpParsePage cuts the input into tags, character references and
// UTF-8 characters and feeds them in order to a Reader, which keeps the open block, list depth,
// style counts and current link between calls. An open block is the last one in the document;
// starting another closes it, and finish must run at the end to trim or drop the last. Bad input
// becomes replacement characters or is skipped rather than reported.
const wchar_t kReplacement = 0xFFFD;
// Lists nested deeper than this add no depth, which keeps depth_ within the arrays indexed by it.
const int kMaxListDepth = 8;

bool isHtmlSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// One code point of UTF-8 at p (at most end - p bytes); *used gets the bytes
// taken. A byte that starts no well-formed sequence is one replacement.
uint32_t decodeUtf8(const unsigned char* p, const unsigned char* end, size_t* used)
{
    const unsigned char c = p[0];
    *used = 1;
    if (c < 0x80) return c;
    int extra = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else return kReplacement;
    if (end - p <= extra) return kReplacement;
    for (int k = 1; k <= extra; ++k) {
        // The count of bytes used still stands at 1 here, so decoding resumes at the very next
        // byte, and a '<' that broke the sequence is still seen as a tag.
        if ((p[k] & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    static const uint32_t least[4] = {0, 0x80, 0x800, 0x10000};
    // Overlong forms, surrogates and values past 0x10FFFF are refused: C0 80 decodes to 0, below
    // the 0x80 that two bytes must reach.
    if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    *used = static_cast<size_t>(extra) + 1;
    return cp;
}

void appendCodePoint(std::wstring* s, uint32_t cp)
{
    if (cp >= 0x10000) {
        // Splits the code point into a surrogate pair for 16-bit wchar_t: 0x1F600 leaves 0xF600,
        // giving 0xD83D and 0xDE00.
        cp -= 0x10000;
        s->push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
        s->push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        s->push_back(static_cast<wchar_t>(cp));
    }
}

// A character reference at p ('&' first); answers the code point and the
// bytes taken, or 0 when it is none (the '&' then stands for itself).
uint32_t readReference(const char* p, const char* end, size_t* used)
{
    const char* semi = nullptr;
    for (const char* q = p + 1; q < end && q < p + 12; ++q)
        if (*q == ';') { semi = q; break; }
    if (!semi || semi == p + 1) return 0;
    const std::string name(p + 1, semi);
    *used = static_cast<size_t>(semi - p) + 1;
    if (name[0] == '#') {
        uint32_t v = 0;
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        size_t k = hex ? 2 : 1;
        if (k >= name.size()) return 0;
        for (; k < name.size(); ++k) {
            const char c = lowerAscii(name[k]);
            uint32_t d;
            if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
            else if (hex && c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
            else return 0;
            v = v * (hex ? 16 : 10) + d;
            // Checked after each digit, so v cannot overflow however many digits there are.
            if (v > 0x10FFFF) return kReplacement;
        }
        // A zero reference becomes a replacement, because an answer of 0 tells the caller there is
        // no reference.
        if (v == 0 || (v >= 0xD800 && v <= 0xDFFF)) return kReplacement;
        return v;
    }
    static const struct { const char* name; uint32_t cp; } named[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0},
    };
    for (const auto& n : named)
        if (name == n.name) return n.cp;
    return 0;
}

struct Tag {
    std::string name;
    bool closing = false;
    std::string href;
};

// Reads the tag between p ('<') and its '>' (at gt).
Tag readTag(const char* p, const char* gt)
{
    // The name stops at the first character that is no letter or digit, so a br with a trailing
    // slash still reads as br, and a doctype gets an empty name that Reader ignores.
    Tag t;
    const char* q = p + 1;
    if (q < gt && *q == '/') { t.closing = true; ++q; }
    while (q < gt && (isalnum(static_cast<unsigned char>(*q)))) t.name += lowerAscii(*q++);
    // Attributes: only href matters.
    while (q < gt) {
        while (q < gt && isHtmlSpace(static_cast<unsigned char>(*q))) ++q;
        std::string attr;
        while (q < gt && *q != '=' && *q != '>' && !isHtmlSpace(static_cast<unsigned char>(*q))) attr += lowerAscii(*q++);
        while (q < gt && isHtmlSpace(static_cast<unsigned char>(*q))) ++q;
        std::string value;
        if (q < gt && *q == '=') {
            ++q;
            while (q < gt && isHtmlSpace(static_cast<unsigned char>(*q))) ++q;
            if (q < gt && (*q == '"' || *q == '\'')) {
                const char quote = *q++;
                while (q < gt && *q != quote) value += *q++;
                if (q < gt) ++q;
            } else {
                while (q < gt && !isHtmlSpace(static_cast<unsigned char>(*q))) value += *q++;
            }
        }
        // The value is kept as written, with references left undecoded; a repeated href replaces
        // the earlier one.
        if (attr == "href") t.href = value;
        if (attr.empty() && value.empty()) ++q;
    }
    return t;
}

// Builds the document from tokens fed in page order. Style and skip tags are counted rather than
// flagged, so nested ones must all close before the effect ends, and the counts stop at 0, so a
// stray closing tag changes nothing.
class Reader {
public:
    explicit Reader(HelpDoc* doc) : doc_(doc) {}

    void text(uint32_t cp)
    {
        const bool white = cp == ' ' || cp == '\t' || cp == '\r' || cp == '\n' || cp == '\f';
        // Other control characters (a NUL in a damaged page) are no text.
        if (cp < 0x20 && !white) return;
        // Tested before skip_, because a title normally sits inside head, where other text is
        // dropped.
        if (inTitle_) {
            if (!white) appendCodePoint(&doc_->title, cp);
            else if (!doc_->title.empty() && doc_->title.back() != L' ') doc_->title += L' ';
            return;
        }
        if (skip_ > 0) return;
        // A no-break space (0xA0) is not white here, so it is kept as a character of its own.
        if (white) {
            // One space for a run of them, in the style of the text before.
            if (open_ && !doc_->blocks.back().runs.empty() && !endsInSpace(doc_->blocks.back())) put(L" ");
            return;
        }
        // Text outside a block opens one; within a list that block takes the list's indent.
        if (!open_) start(depth_ > 0 ? kHelpItem : kHelpPara, true);
        std::wstring one;
        appendCodePoint(&one, cp);
        put(one);
    }

    void tag(const Tag& t)
    {
        const std::string& n = t.name;
        if (n == "head" || n == "script" || n == "style") {
            skip_ += t.closing ? (skip_ > 0 ? -1 : 0) : 1;
        } else if (n == "title") {
            inTitle_ = !t.closing;
            if (t.closing) {
                while (!doc_->title.empty() && doc_->title.back() == L' ') doc_->title.pop_back();
            }
        } else if (skip_ > 0) {
            return;
        } else if (n == "h1" || n == "h2" || n == "h3") {
            // h2 becomes kHelpHeading1 + 1, so the three heading kinds must stay consecutive in
            // the enum.
            if (t.closing) close();
            else start(static_cast<HelpBlockKind>(kHelpHeading1 + (n[1] - '1')), false);
        } else if (n == "p" || n == "div") {
            if (t.closing) close();
            else start(kHelpPara, false);
        } else if (n == "ul" || n == "ol") {
            // The open item ends before depth_ changes. A new list starts its own count at its own
            // depth, so the outer list goes on numbering where it stopped.
            close();
            if (t.closing) {
                if (depth_ > 0) --depth_;
            } else if (depth_ < kMaxListDepth) {
                ++depth_;
                numbered_[depth_] = n == "ol";
                count_[depth_] = 0;
            }
        } else if (n == "li") {
            if (t.closing) {
                close();
            } else {
                // Starting an item closes the one before, so li needs no closing tag. numbered_[0]
                // stays false, so an item outside a list keeps number 0 and is laid out with a
                // bullet.
                start(kHelpItem, false);
                if (numbered_[depth_]) doc_->blocks.back().number = ++count_[depth_];
            }
        } else if (n == "table") {
            close();
        } else if (n == "tr") {
            if (t.closing) close();
            else start(kHelpRow, false);
        } else if (n == "td" || n == "th") {
            if (n == "th") bold_ += t.closing ? (bold_ > 0 ? -1 : 0) : 1;
            if (!t.closing && open_ && doc_->blocks.back().kind == kHelpRow && !doc_->blocks.back().runs.empty()) {
                putPlain(L"\t");
            }
        } else if (n == "br") {
            if (open_) putPlain(L"\n");
        } else if (n == "a") {
            // An anchor without an href ends the current link just as a closing tag does. Each
            // anchor with one gets its own entry, even for a repeated target.
            if (t.closing || t.href.empty()) {
                link_ = -1;
            } else {
                doc_->links.push_back(t.href);
                link_ = static_cast<int>(doc_->links.size()) - 1;
            }
        } else if (n == "b" || n == "strong") {
            bold_ += t.closing ? (bold_ > 0 ? -1 : 0) : 1;
        } else if (n == "i" || n == "em") {
            italic_ += t.closing ? (italic_ > 0 ? -1 : 0) : 1;
        } else if (n == "code" || n == "kbd" || n == "tt") {
            mono_ += t.closing ? (mono_ > 0 ? -1 : 0) : 1;
        }
    }

    void finish() { close(); }

private:
    static bool endsInSpace(const HelpBlock& b)
    {
        // The block must have at least one run. A break or tab counts as space, so white space
        // that follows it is dropped.
        const std::wstring& last = b.runs.back().text;
        return last.empty() || last.back() == L' ' || last.back() == L'\n' || last.back() == L'\t';
    }

    static bool endsInBreak(const HelpBlock& b)
    {
        const std::wstring& last = b.runs.back().text;
        return !last.empty() && (last.back() == L'\n' || last.back() == L'\t');
    }

    uint8_t style() const
    {
        return static_cast<uint8_t>((bold_ > 0 ? kHelpBold : 0) | (italic_ > 0 ? kHelpItalic : 0) |
                                    (mono_ > 0 ? kHelpMono : 0));
    }

    void start(HelpBlockKind kind, bool implicit)
    {
        close();
        HelpBlock b;
        b.kind = kind;
        b.depth = depth_;
        if (kind == kHelpItem && b.depth == 0) b.depth = 1;
        // Text that goes on after a list item's inner list belongs to the item.
        if (implicit && kind == kHelpItem) b.kind = kHelpPara;
        doc_->blocks.push_back(b);
        open_ = true;
    }

    // Ends the open block; a block left without text is dropped.
    void close()
    {
        if (!open_) return;
        open_ = false;
        HelpBlock& b = doc_->blocks.back();
        // Works back from the end until a run with real text is found: the runs "a", newline,
        // newline leave just "a".
        while (!b.runs.empty()) {
            std::wstring& last = b.runs.back().text;
            while (!last.empty() && last.back() == L' ') last.pop_back();
            if (!last.empty() && last != L"\n" && last != L"\t") break;
            b.runs.pop_back();
        }
        if (b.runs.empty()) doc_->blocks.pop_back();
    }

    void put(const std::wstring& s)
    {
        HelpBlock& b = doc_->blocks.back();
        const uint8_t st = style();
        // Text joins the last run only when style and link match and that run is no break. The
        // layout recognises a break or tab by comparing the whole run with it, so nothing may be
        // added to such a run.
        if (!b.runs.empty() && b.runs.back().style == st && b.runs.back().link == link_ && !endsInBreak(b)) {
            b.runs.back().text += s;
        } else {
            HelpRun r;
            r.text = s;
            r.style = st;
            r.link = link_;
            b.runs.push_back(r);
        }
    }

    // A break or a cell mark: a run of its own without style or link.
    void putPlain(const std::wstring& s)
    {
        std::vector<HelpRun>& runs = doc_->blocks.back().runs;
        // Spaces before a break would only trail at the end of the line or cell, so they go,
        // together with a run they leave empty.
        while (!runs.empty() && !runs.back().text.empty() && runs.back().text.back() == L' ') {
            runs.back().text.pop_back();
            if (runs.back().text.empty()) runs.pop_back();
        }
        HelpRun r;
        r.text = s;
        doc_->blocks.back().runs.push_back(r);
    }

    HelpDoc* doc_;
    bool open_ = false;
    bool inTitle_ = false;
    int skip_ = 0;
    int depth_ = 0;
    bool numbered_[kMaxListDepth + 1] = {};   // by depth: the list is numbered
    int count_[kMaxListDepth + 1] = {};       // by depth: items so far
    int bold_ = 0, italic_ = 0, mono_ = 0;
    int link_ = -1;
};
}  // namespace

void hlpParsePage(const char* bytes, size_t size, HelpDoc* out)
{
    *out = HelpDoc();
    if (!bytes) return;
    const char* p = bytes;
    const char* end = bytes + size;
    // A byte-order mark is no text.
    if (size >= 3 && memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
    Reader r(out);
    while (p < end) {
        if (*p == '<') {
            // A comment may contain '>', so it is skipped before the search for a tag's end; one
            // that is not closed takes the rest of the page.
            if (end - p >= 4 && memcmp(p, "<!--", 4) == 0) {
                const char* q = p + 4;
                while (q + 3 <= end && memcmp(q, "-->", 3) != 0) ++q;
                p = q + 3 <= end ? q + 3 : end;
                continue;
            }
            const char* gt = static_cast<const char*>(memchr(p, '>', static_cast<size_t>(end - p)));
            if (!gt) break;   // a tag cut off at the end: the rest is dropped
            r.tag(readTag(p, gt));
            p = gt + 1;
        } else if (*p == '&') {
            size_t used = 1;
            const uint32_t cp = readReference(p, end, &used);
            // The decoded character goes in as text, so a reference to '<' shows that sign and
            // does not open a tag.
            if (cp) { r.text(cp); p += used; }
            else { r.text('&'); ++p; }
        } else {
            size_t used = 1;
            const uint32_t cp = decodeUtf8(reinterpret_cast<const unsigned char*>(p),
                                           reinterpret_cast<const unsigned char*>(end), &used);
            r.text(cp);
            p += used;
        }
    }
    r.finish();
}

std::wstring hlpDocText(const HelpDoc& doc)
{
    std::wstring s;
    for (const HelpBlock& b : doc.blocks) {
        // Blocks without text are not stored, so an empty string here means the first block.
        if (!s.empty()) s += L'\n';
        for (const HelpRun& r : b.runs) s += r.text;
    }
    return s;
}
