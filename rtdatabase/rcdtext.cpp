// Records as text: values, delimited and tagged lines, values from text.
#include "rtdatabase/rcdtext.h"
#include <cstdio>
#include <cstring>
#include <vector>
#include "fillin/valnum.h"
#include "formlogic/fdb.h"
#include "formlogic/fldvaluetype.h"
#include "formlogic/numfmt.h"
#include "foundation/msg.h"
#include "foundation/valtext.h"
#include "model/objtypes.h"
#include "model/qzfmap.h"
#include "model/qzfobj.h"
#include "richtext/txplain.h"
#include "rtdatabase/hitword.h"
#include "rtdatabase/rcdimage.h"

namespace {
// Shown for a value that cannot be put into words: an unsound block, a kind without a case, too
// few data bytes, or a float that is not finite. An empty value gives empty text instead.
const char kUnknown[] = "...";

// The block's own length when it is sound within held bytes, else 0.
int32_t blockLength(const uint8_t* b, int32_t held)
{
    // The length comes from the block itself and is believed only between the head size and held:
    // a block claiming 40 bytes with 30 held gives 0.
    if (!b || held < kRcdBlockHead) return 0;
    const int32_t n = qzfGet32(b);
    return n >= kRcdBlockHead && n <= held ? n : 0;
}

bool finiteBits32(const uint8_t* p)
{
    // An exponent of all ones means infinity or NaN, as in 0x7F800000. The bits are copied out
    // because the value may lie unaligned in the block.
    uint32_t u;
    memcpy(&u, p, 4);
    return ((u >> 23) & 0xFF) != 0xFF;
}

bool finiteBits64(const uint8_t* p)
{
    uint64_t u;
    memcpy(&u, p, 8);
    return ((u >> 52) & 0x7FF) != 0x7FF;
}

std::string number(double v, int32_t format)
{
    char out[kFmtTextMax];
    fmtFormatNumber(out, v, format);
    return out;
}

std::string plainOfRich(const uint8_t* b, int32_t length)
{
    const char* text = qzfTextOfFileRecord(b, static_cast<uint32_t>(length));
    if (!text) return std::string();
    // Only the bytes from the text to the end of the block count, not the whole record, since the
    // text starts somewhere inside it.
    const int32_t room = static_cast<int32_t>(b + length - reinterpret_cast<const uint8_t*>(text));
    if (room <= 0) return std::string();
    // A bounded, well-padded copy: a code unit is stepped over by its length
    // byte (at most 257 bytes), so a code cut off at the block's end lands
    // in the NULs after it, never beyond the copy.
    std::vector<char> copy(static_cast<size_t>(room) + 260, 0);
    memcpy(copy.data(), text, static_cast<size_t>(room));
    // The visible characters are counted first to size the output. Both calls must get the same
    // last argument, or count and conversion could disagree.
    const int32_t visible = txCountVisible(copy.data(), true);
    if (visible <= 0) return std::string();
    std::vector<char> out(static_cast<size_t>(visible) + 1, 0);
    if (!txToVisible(out.data(), visible + 1, copy.data(), true)) return std::string();
    return std::string(out.data());
}

// Adds one value to the line, guarded and wrapped in delim when there is one. altered goes up by
// one per changed value, however many characters changed, and is never reset here, so the caller
// starts it at zero and can sum over many records.
void appendBlock(std::string& line, const uint8_t* field, int32_t held, int32_t format, char delim, char sep,
                 int32_t* altered)
{
    bool changed = false;
    const std::string text = rcdGuardValue(rcdValueString(field, held, format), delim, sep, &changed);
    if (changed && altered) ++*altered;
    if (delim) line += delim;
    line += text;
    if (delim) line += delim;
}

// The closing NUL is part of the block, so an empty string still makes a block of one byte.
GmHandle textBlock(const std::string& s) { return gmFromBytes(s.c_str(), static_cast<int32_t>(s.size() + 1)); }

int32_t fieldFormat(const FormDbTypeInfo& t)
{
    // The format straddles two members: the upper half of lead is its low word and tail its high
    // word. A lead of 0x00020000 with a tail of 1 gives 0x00010002.
    return static_cast<int32_t>((t.lead >> 16) | (static_cast<uint32_t>(t.tail) << 16));
}

// Walks image and definition with the same index and hands each name and value to line, which
// appends its own markup. The image must therefore have the layout of formId.
template <class Line>
GmHandle taggedLines(GmHandle image, GmHandle formId, int32_t count, Line line)
{
    GmLock<uint8_t> p(image);
    if (!p) return nullptr;
    const uint32_t held = gmSize(image);
    std::string out;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* f = rcdGetFieldBlock(p.get(), held, i);
        // No block at this index ends the walk, while a field the definition does not know is
        // merely skipped. A count larger than the image's fields does no harm.
        if (!f) break;
        FormDbTypeInfo type{};
        char name[32] = {0};
        if (!fdbGetFieldAt(formId, i, &type, name)) continue;
        // This is the distance to the end of the image, not the size of the field; rcdValueString
        // narrows it by the block's own length.
        const int32_t left = static_cast<int32_t>(p.get() + held - f);
        line(out, name, i, rcdValueString(f, left, fieldFormat(type)));
    }
    return textBlock(out);
}
}  // namespace

// The central conversion, which the line builders and text entries here go through. Each case
// checks that enough data bytes follow the head, and a case that fails its check breaks out to the
// "..." at the end.
std::string rcdValueString(const uint8_t* b, int32_t held, int32_t format)
{
    const int32_t length = blockLength(b, held);
    if (!length) return kUnknown;
    const int16_t kind = qzfGet16(b + 4);
    const uint8_t* d = b + kRcdBlockHead;
    const int32_t n = length - kRcdBlockHead;
    switch (kind) {
    // An empty value such as {6, 0} is a proper value and gives empty text, not "...".
    case 0: return std::string();
    case kObtText:
    case kObtKnown90: return plainOfRich(b, length);
    case kValShort:
        if (n >= 2) return number(qzfGet16(d), format);
        break;
    case kValLong:
        if (n >= 4) return number(qzfGet32(d), format);
        break;
    case kValFloat:
        if (n >= 4 && finiteBits32(d)) {
            float f;
            memcpy(&f, d, 4);
            return number(f, format);
        }
        break;
    case kValDouble:
        if (n >= 8 && finiteBits64(d)) {
            double v;
            memcpy(&v, d, 8);
            return number(v, format);
        }
        break;
    // A state is written as a plain integer; the field's number format is not applied.
    case kValState:
        if (n >= 2) {
            char t[16];
            snprintf(t, sizeof t, "%d", qzfGet16(d));
            return t;
        }
        break;
    // Stops at the first NUL or at the end of the block, so text stored without a NUL is not read
    // past its data.
    case kValText: return std::string(reinterpret_cast<const char*>(d), strnlen(reinterpret_cast<const char*>(d), n));
    default: break;
    }
    return kUnknown;
}

// Answers the full text length even when the copy was cut, so a result of room or more means
// truncation: "12345" with room 4 stores "123" and returns 5. A null out only measures.
int32_t rcdValueText(char* out, int32_t room, const uint8_t* block, int32_t held, int32_t format)
{
    const std::string s = rcdValueString(block, held, format);
    if (out && room > 0) {
        const size_t k = s.size() < static_cast<size_t>(room - 1) ? s.size() : static_cast<size_t>(room - 1);
        memcpy(out, s.data(), k);
        out[k] = 0;
    }
    return static_cast<int32_t>(s.size());
}

int32_t rcdValueTextLength(const uint8_t* block, int32_t held, int32_t format)
{
    return static_cast<int32_t>(rcdValueString(block, held, format).size());
}

GmHandle rcdValueToTextBlock(const uint8_t* block, int32_t held, int32_t format)
{
    const std::string s = rcdValueString(block, held, format);
    if (s.empty()) return nullptr;
    // Four bytes of length, two of kind, the text and a closing NUL: "abc" makes a block of 10
    // bytes. The vector is zeroed, which supplies the NUL.
    std::vector<uint8_t> b(s.size() + 7, 0);
    const int32_t n = static_cast<int32_t>(b.size());
    memcpy(b.data(), &n, 4);
    const int16_t kind = kValText;
    memcpy(b.data() + 4, &kind, 2);
    memcpy(b.data() + 6, s.data(), s.size());
    return gmFromBytes(b.data(), n);
}

// With a delimiter, separators and line ends may stay, as the quotes enclose them; only the
// delimiter is doubled, and that does not count as altered. Without one, "a,b" with a comma as
// separator becomes "a b" and is reported.
std::string rcdGuardValue(const std::string& text, char delim, char sep, bool* altered)
{
    std::string out;
    bool changed = false;
    out.reserve(text.size());
    for (char c : text) {
        if (delim) {
            // Doubling loses nothing: a reader takes the value back whole.
            out += c;
            // With a double quote as delimiter, the value a"b is written as a""b.
            if (c == delim) out += c;
        } else if ((sep && c == sep) || c == '\r' || c == '\n') {
            out += ' ';
            changed = true;
        } else {
            out += c;
        }
    }
    if (altered) *altered = changed;
    return out;
}

GmHandle rcdDelimitedLine(GmHandle image, int32_t count, const int32_t* formats, char delim, char sep, bool trailing,
                          bool lineEnd, int32_t* altered)
{
    GmLock<uint8_t> p(image);
    if (!p) return nullptr;
    const uint32_t held = gmSize(image);
    std::string line;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* f = rcdGetFieldBlock(p.get(), held, i);
        if (!f) break;
        // The separator goes before every field but the first, so a line that ends early has no
        // dangling one unless trailing asks for it.
        if (i > 0) line += sep;
        appendBlock(line, f, static_cast<int32_t>(p.get() + held - f), formats ? formats[i] : 0, delim, sep,
                    altered);
    }
    if (trailing) line += sep;
    if (lineEnd) line += "\r\n";
    return textBlock(line);
}

GmHandle rcdSelectedLine(GmHandle image, const RcdSelectedField* fields, int32_t count, char delim, char sep,
                         bool trailing, bool lineEnd, int32_t* altered)
{
    GmLock<uint8_t> p(image);
    if (!p || !fields) return nullptr;
    std::string line;
    rcdSelectedLineHeld(&line, p.get(), gmSize(image), fields, count, delim, sep, trailing, lineEnd, altered);
    // Unlike rcdDelimitedLine, an empty line gives no block here, so null can mean either nothing
    // to write or an image that could not be locked.
    return line.empty() ? nullptr : textBlock(line);
}

// Works on an image the caller keeps locked. The line is cleared first, so one string can serve
// many records in turn.
void rcdSelectedLineHeld(std::string* line, const uint8_t* image, uint32_t held, const RcdSelectedField* fields,
                         int32_t count, char delim, char sep, bool trailing, bool lineEnd, int32_t* altered)
{
    line->clear();
    if (!image || !fields) return;
    for (int32_t i = 0; i < count; ++i) {
        int32_t length = 0;
        // A negative index or a field not found leaves its column empty, without delimiters. The
        // separator is still written, so later columns keep their place: a, missing, c gives a,,c.
        const uint8_t* f = fields[i].index < 0 ? nullptr : hitFieldAt(image, held, fields[i].index, &length);
        if (f) appendBlock(*line, f, static_cast<int32_t>(image + held - f), fields[i].format, delim, sep, altered);
        if (i + 1 < count) *line += sep;
    }
    if (trailing) *line += sep;
    if (lineEnd) *line += "\r\n";
}

void rcdReportGuarded(HWND owner, int32_t altered)
{
    // Doubled delimiters are not counted by rcdGuardValue, so delimited output brings up no
    // message.
    if (altered <= 0) return;
    char text[160];
    snprintf(text, sizeof text, "%d %s the separator or a line end, changed to blanks to keep the columns.",
             static_cast<int>(altered), altered == 1 ? "value held" : "values held");
    msgMessage(owner, text, MB_OK | MB_ICONINFORMATION);
}

// Names and values go out as they are, without escaping; rcdXmlLines is the variant that makes
// both fit for XML.
GmHandle rcdTaggedLines(GmHandle image, GmHandle formId, int32_t count)
{
    return taggedLines(image, formId, count, [](std::string& out, const char* name, int32_t, const std::string& v) {
        // Names hold at most 31 characters, so the longer closing form needs 37 characters and a
        // NUL and fits.
        char head[48];
        snprintf(head, sizeof head, "<%s> ", name);
        out += head;
        out += v;
        snprintf(head, sizeof head, " </%s>\r\n", name);
        out += head;
    });
}

GmHandle rcdXmlLines(GmHandle image, GmHandle formId, int32_t count)
{
    return taggedLines(image, formId, count, [](std::string& out, const char* name, int32_t i, const std::string& v) {
        const std::string tag = rcdXmlName(name, i);
        out += "<" + tag + "> " + rcdXmlText(v) + " </" + tag + ">\r\n";
    });
}

// Every byte outside letters, digits, underscore, hyphen and dot becomes an underscore: "Unit
// Price" gives "Unit_Price". The index is used only for an unnamed field.
std::string rcdXmlName(const char* name, int32_t index)
{
    if (!name || !name[0]) return "Field_" + std::to_string(index);
    std::string out;
    for (const char* c = name; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' ||
                        u == '-' || u == '.';
        out += ok ? static_cast<char>(u) : '_';
    }
    const unsigned char first = static_cast<unsigned char>(out[0]);
    // An XML name may not start with a digit, hyphen or dot, so "2nd" becomes "_2nd".
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') || first == '_')) out.insert(0, "_");
    return out;
}

std::string rcdXmlText(const std::string& ansi)
{
    std::string clean;
    for (char c : ansi) {
        const unsigned char u = static_cast<unsigned char>(c);
        // XML 1.0 allows no control characters below 32 except tab, line feed and carriage return,
        // not even escaped, so the others become blanks.
        if (u < 32 && u != 9 && u != 10 && u != 13) clean += ' ';
        else clean += c;
    }
    std::string utf8;
    if (!clean.empty()) {
        // Windows converts between code pages only by way of UTF-16, so there are two conversions,
        // each called once for the size and once for the data. A conversion that fails leaves the
        // text empty.
        const int wide = MultiByteToWideChar(CP_ACP, 0, clean.data(), static_cast<int>(clean.size()), nullptr, 0);
        std::vector<wchar_t> w(static_cast<size_t>(wide > 0 ? wide : 0) + 1, 0);
        if (wide > 0) MultiByteToWideChar(CP_ACP, 0, clean.data(), static_cast<int>(clean.size()), w.data(), wide);
        const int bytes = wide > 0 ? WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, nullptr, 0, nullptr, nullptr) : 0;
        std::vector<char> u(static_cast<size_t>(bytes > 0 ? bytes : 0) + 1, 0);
        if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, u.data(), bytes, nullptr, nullptr);
        utf8.assign(u.data(), static_cast<size_t>(bytes > 0 ? bytes : 0));
    }
    std::string out;
    // Escaping byte by byte is sound after the conversion, since every byte of a multi-byte UTF-8
    // character is 128 or more and cannot match a markup character.
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// The reverse direction: string types get a text block, other types go through valFromText.
// Missing text, or text that valFromText refuses, becomes an empty value, not an error.
GmHandle rcdValueFromText(int16_t dataType, const char* text)
{
    if (!text || !text[0]) return rcdEmptyValue();
    if (fldIsStringType(dataType)) {
        const int32_t n = static_cast<int32_t>(strlen(text));
        std::vector<uint8_t> b(static_cast<size_t>(n) + 7, 0);
        const int32_t length = n + 7;
        memcpy(b.data(), &length, 4);
        const int16_t kind = kValText;
        memcpy(b.data() + 4, &kind, 2);
        memcpy(b.data() + 6, text, static_cast<size_t>(n));
        return gmFromBytes(b.data(), length);
    }
    // Text for a type that is not a string is cut to its first 48 characters before it is parsed.
    char head[49];
    snprintf(head, sizeof head, "%s", text);
    GmHandle v = valFromText(head, dataType);
    return v ? v : rcdEmptyValue();
}

// A null result has two meanings that found separates: true means the field exists and its text is
// empty, false means the field could not be reached.
GmHandle rcdNamedValueText(GmHandle image, GmHandle formId, const char* name, bool* found)
{
    if (found) *found = false;
    FormDbFieldInfo info{};
    if (!image || !name || fdbLookupField(formId, name, &info) != 1) return nullptr;
    GmLock<uint8_t> p(image);
    const uint32_t held = gmSize(image);
    const uint8_t* f = p ? rcdGetFieldBlock(p.get(), held, info.index) : nullptr;
    if (!f) return nullptr;
    if (found) *found = true;
    // The same split format as in fieldFormat, put together from the members of the lookup result.
    const int32_t format = static_cast<int32_t>((info.typeLead >> 16) | (static_cast<uint32_t>(info.typeTail) << 16));
    const std::string s = rcdValueString(f, static_cast<int32_t>(p.get() + held - f), format);
    return s.empty() ? nullptr : textBlock(s);
}

// Only an answer of exactly 1 counts as success.
bool rcdFieldTextN(GmHandle image, int32_t n, char* out) { return rcdFieldText(out, image, n, 31) == 1; }
