// Numbers in value blocks.
#include "fillin/valnum.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "fillin/valobj.h"
#include "formlogic/numfmt.h"
#include "foundation/str.h"
#include "foundation/valtext.h"

namespace {
// Reads, makes and changes numbers held in blocks that begin with a length word and a kind word.
// Reading goes through headOf and readNumberAt, which turn a numeric kind into a double. Storing
// goes through putNumber, which writes a new head and may resize the block, or through setAt,
// which keeps the kind and replaces just the data. Arithmetic is a read, a sum in double and a
// store, with integers rounded and cut at the store. Decimal blocks can be read, but setAt refuses
// them, so arithmetic and rounding leave them as they were.
const double kTwo63 = 9223372036854775808.0;

// Filled by copying rather than laid over the block: with padding this struct takes 8 bytes, while
// the head takes 6 and the data follows at once.
struct Head {
    int32_t length;
    int16_t kind;
};

// The head of a block of held bytes at p whose length word fits them.
bool headOf(const void* p, uint32_t held, Head* out)
{
    if (!p || held < static_cast<uint32_t>(kValHeadSize)) return false;
    memcpy(&out->length, p, 4);
    memcpy(&out->kind, static_cast<const unsigned char*>(p) + 4, 2);
    // The length is tested as signed first, so a negative one fails before the cast could make it
    // a huge count. Spare room is accepted, such as length 10 in 14 held bytes.
    return out->length >= kValHeadSize && static_cast<uint32_t>(out->length) <= held;
}

// The size of the data a numeric kind needs after the head; 0 for others.
int32_t dataSize(int16_t kind)
{
    switch (kind) {
    case kValShort: case kValState: return 2;
    case kValLong: case kValFloat: return 4;
    case kValDouble: return 8;
    default: return 0;
    }
}

// Answers 0 for no number, 1 for a number and 2 for a decimal text with a point. The block's own
// length must cover the data as well: a kind 94 head with length 10 gives 0, since 6 + 8 = 14 are
// needed.
int readNumberAt(const unsigned char* p, uint32_t held, double* out)
{
    *out = 0;
    Head h;
    if (!headOf(p, held, &h)) return 0;
    const unsigned char* d = p + kValHeadSize;
    const int32_t n = dataSize(h.kind);
    if (n) {
        if (h.length < kValHeadSize + n) return 0;
        switch (h.kind) {
        case kValLong: { int32_t v; memcpy(&v, d, 4); *out = v; return 1; }
        case kValFloat: { float v; memcpy(&v, d, 4); *out = v; return 1; }
        case kValDouble: { double v; memcpy(&v, d, 8); *out = v; return 1; }
        default: { int16_t v; memcpy(&v, d, 2); *out = v; return 1; }
        }
    }
    if (h.kind != kValDecimal && h.kind != kValDecimal2) return 0;
    // A decimal block is used only when its text ends inside its length;
    // one that does not (damaged or from elsewhere) counts as empty.
    const int32_t room = h.length - kValHeadSize - 2;
    if (room <= 0) return 0;
    const char* text = reinterpret_cast<const char*>(d + 2);
    // Without a NUL in this room strtod and strchr would read past the block. A 44-byte block
    // leaves 44 - 6 - 2 = 36 bytes, which is 35 characters and the NUL.
    if (!memchr(text, 0, static_cast<size_t>(room))) return 0;
    *out = strtod(text, nullptr);
    return strchr(text, '.') ? 2 : 1;
}

// A block that is large enough is kept and just gets the new length word; otherwise gmReAlloc
// supplies one, so a caller has to go on with the returned handle.
template <class T>
GmHandle putNumber(GmHandle h, int16_t kind, T v)
{
    const int32_t size = kValHeadSize + static_cast<int32_t>(sizeof v);
    GmHandle b = gmSize(h) >= static_cast<uint32_t>(size) ? h : gmReAlloc(h, size);
    if (!b) return nullptr;
    GmLock<unsigned char> p(b);
    memcpy(p.get(), &size, 4);
    memcpy(p.get() + 4, &kind, 2);
    memcpy(p.get() + kValHeadSize, &v, sizeof v);
    return b;
}

// Keeps the low 16 bits by way of unsigned types, so large values wrap: 70000 becomes 4464 and
// 40000 becomes -25536.
int16_t cut16(int64_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v))); }
int32_t cut32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Stores in the kind the block already has, leaving its head alone. Integers are rounded before
// anything is written, so a value that cannot be rounded leaves the old data in place. Decimal
// kinds have data size 0 and are refused.
bool setAt(unsigned char* p, uint32_t held, double v)
{
    Head h;
    if (!headOf(p, held, &h)) return false;
    const int32_t n = dataSize(h.kind);
    if (!n || h.length < kValHeadSize + n) return false;
    unsigned char* d = p + kValHeadSize;
    int64_t whole = 0;
    switch (h.kind) {
    case kValFloat: { const float f = static_cast<float>(v); memcpy(d, &f, 4); return true; }
    case kValDouble: memcpy(d, &v, 8); return true;
    case kValLong: {
        if (!valRoundHalfAway(v, &whole)) return false;
        const int32_t x = cut32(whole);
        memcpy(d, &x, 4);
        return true;
    }
    default: {
        if (!valRoundHalfAway(v, &whole)) return false;
        const int16_t x = cut16(whole);
        memcpy(d, &x, 2);
        return true;
    }
    }
}

// The lock lasts while f runs, so f must not keep the pointer. The null pointer in decltype serves
// to find the return type and is not evaluated.
template <class F>
auto onBlock(GmHandle block, F f) -> decltype(f(static_cast<unsigned char*>(nullptr), 0u))
{
    GmLock<unsigned char> p(block);
    return f(p.get(), gmSize(block));
}

// strchr also finds the NUL that ends its list, so a zero character has to be ruled out first.
bool isSymbol(char c) { return c && strchr("$#*~%", c) != nullptr; }
}  // namespace

int16_t valKindOfType(int16_t dataType)
{
    switch (dataType) {
    case 4: case 101: case 110: return kValShort;
    case 5: return kValLong;
    case 6: return kValFloat;
    case 7: return kValDouble;
    case 111: return kValDecimal;
    case 112: return kValDecimal2;
    default: return 0;
    }
}

int16_t valTypeOfKind(int16_t kind)
{
    switch (kind) {
    case kValShort: return 4;
    case kValLong: return 5;
    case kValFloat: return 6;
    case kValDouble: return 7;
    case kValDecimal: return 111;
    case kValDecimal2: return 112;
    default: return 0;
    }
}

int valGetDoubleLocked(const void* p, uint32_t held, double* out)
{
    double v = 0;
    const int r = readNumberAt(static_cast<const unsigned char*>(p), held, &v);
    if (out) *out = v;
    return r;
}

int valGetDouble(GmHandle block, double* out)
{
    if (out) *out = 0;
    if (!block) return 0;
    return onBlock(block, [&](unsigned char* p, uint32_t held) { return valGetDoubleLocked(p, held, out); });
}

int16_t valGetShort(GmHandle block)
{
    double v = 0;
    const int16_t k = valKind(block);
    return (k == kValShort || k == kValState) && valGetDouble(block, &v) ? static_cast<int16_t>(v) : 0;
}

int32_t valGetLong(GmHandle block)
{
    double v = 0;
    // The way through double loses nothing, as a double holds each 32-bit integer exactly.
    return valKind(block) == kValLong && valGetDouble(block, &v) ? static_cast<int32_t>(v) : 0;
}

float valGetFloat(GmHandle block)
{
    double v = 0;
    return valKind(block) == kValFloat && valGetDouble(block, &v) ? static_cast<float>(v) : 0.0f;
}

double valGetDoubleRaw(GmHandle block)
{
    double v = 0;
    return valKind(block) == kValDouble && valGetDouble(block, &v) ? v : 0.0;
}

bool valRoundHalfAway(double v, int64_t* out)
{
    // Casting a double outside the int64 range is undefined, so the limits are tested before the
    // cast. -2^63 itself is refused too.
    if (!std::isfinite(v) || v >= kTwo63 || v <= -kTwo63) return false;
    // Half is added to the magnitude, which treats both signs alike: 2.5 gives floor(3.0) = 3 and
    // -2.5 gives -floor(3.0) = -3.
    const double r = v > 0 ? std::floor(v + 0.5) : -std::floor(0.5 - v);
    if (r >= kTwo63 || r <= -kTwo63) return false;
    if (out) *out = static_cast<int64_t>(r);
    return true;
}

GmHandle valNewShort(GmHandle h, int16_t v) { return putNumber(h, kValShort, v); }
GmHandle valNewLong(GmHandle h, int32_t v) { return putNumber(h, kValLong, v); }
GmHandle valNewFloat(GmHandle h, float v) { return putNumber(h, kValFloat, v); }
GmHandle valNewDouble(GmHandle h, double v) { return putNumber(h, kValDouble, v); }

GmHandle valNewNumber(int16_t kind, double v)
{
    int64_t whole = 0;
    switch (kind) {
    case kValShort:
    // Rounding comes before the cut, so 32767.5 becomes 32768 and then wraps to -32768.
    case kValState: return valRoundHalfAway(v, &whole) ? valNewShort(nullptr, cut16(whole)) : nullptr;
    case kValLong: return valRoundHalfAway(v, &whole) ? valNewLong(nullptr, cut32(whole)) : nullptr;
    case kValFloat: return valNewFloat(nullptr, static_cast<float>(v));
    case kValDouble: return valNewDouble(nullptr, v);
    default: return nullptr;
    }
}

GmHandle valNewForType(int16_t dataType, double v) { return valNewNumber(valKindOfType(dataType), v); }

// A block of the wanted kind is duplicated without reading its number. A decimal target is met in
// that way alone, because valNewNumber answers none for it; even 553 to 554 gives none.
GmHandle valConvert(GmHandle block, int16_t kind)
{
    if (!block) return nullptr;
    if (valKind(block) == kind) return gmPrefixDup(block);
    double v = 0;
    return valGetDouble(block, &v) ? valNewNumber(kind, v) : nullptr;
}

GmHandle valNewDecimal(const char* text)
{
    // The block keeps 44 bytes: a longer number would not fit its text.
    const size_t n = text ? strlen(text) : 0;
    if (n > static_cast<size_t>(kValDecimalMaxChars)) return nullptr;
    GmHandle b = gmReAlloc(nullptr, kValDecimalSize);
    if (!b) return nullptr;
    GmLock<unsigned char> p(b);
    const int32_t size = kValDecimalSize;
    const int16_t kind = kValDecimal, one = 1;
    memcpy(p.get(), &size, 4);
    memcpy(p.get() + 4, &kind, 2);
    memcpy(p.get() + kValHeadSize, &one, 2);
    if (n) memcpy(p.get() + kValHeadSize + 2, text, n);
    return b;
}

// strtol and strtod stop at the first character they cannot use: for data type 5, "2.9" gives 2
// and "1,234" gives 1. valParseInto strips commas and symbols first.
GmHandle valFromText(const char* text, int16_t dataType)
{
    if (!text || !*text) return nullptr;
    switch (dataType) {
    case 4: case 101: case 110: return valNewShort(nullptr, static_cast<int16_t>(strtol(text, nullptr, 10)));
    case 5: return valNewLong(nullptr, static_cast<int32_t>(strtol(text, nullptr, 10)));
    case 6: return valNewFloat(nullptr, static_cast<float>(strtod(text, nullptr)));
    case 7: return valNewDouble(nullptr, strtod(text, nullptr));
    case 111: case 112: return valNewDecimal(text);
    default: return nullptr;
    }
}

bool valParseInto(GmHandle block, int16_t dataType, const char* text)
{
    // The largest number made here takes 6 + 8 = 14 bytes, so putNumber never has to reallocate
    // and the caller's handle stays valid. This matters because the returned handle is used below
    // just as a sign of success.
    if (gmSize(block) < 14 || !text) return false;
    char clean[64];
    // Cleaning rewrites its text, so it works on a copy; characters after the 63rd are dropped.
    snprintf(clean, sizeof clean, "%s", text);
    valCleanNumberText(clean);
    switch (dataType) {
    case 4: case 101: case 110: return putNumber(block, kValShort, static_cast<int16_t>(strToIntN(clean))) != nullptr;
    case 5: return putNumber(block, kValLong, strToLongN(clean)) != nullptr;
    case 6: return putNumber(block, kValFloat, static_cast<float>(strToDoubleN(clean))) != nullptr;
    case 7: return putNumber(block, kValDouble, strToDoubleN(clean)) != nullptr;
    default: return false;
    }
}

// For example " $1,234.50* " loses its outer blanks, then "$" and "*", then the comma, and ends as
// "1234.50". Blanks go first so that a symbol behind them is found. A blank after the symbol
// stays: "$ 12" gives " 12".
char* valCleanNumberText(char* text)
{
    if (!text) return text;
    size_t n = strlen(text);
    size_t from = 0;
    while (from < n && text[from] == ' ') ++from;
    while (n > from && text[n - 1] == ' ') --n;
    if (n > from && isSymbol(text[from])) ++from;
    if (n > from && isSymbol(text[n - 1])) --n;
    size_t out = 0;
    // The writing index never passes the reading index, so the text can be packed over itself.
    for (size_t i = from; i < n; ++i)
        if (text[i] != ',') text[out++] = text[i];
    text[out] = 0;
    return text;
}

double valRoundToFormat(double v, int32_t format, bool* changed)
{
    if (changed) *changed = false;
    int32_t kind = format & 0xFF;
    // The low byte of the format is its kind and the next byte its decimals; kind 0 takes 2
    // whatever that byte holds. Format 0x0305 is thus formatted below as 0x0303, and higher bits
    // are dropped.
    const int32_t decimals = kind == 0 ? 2 : (format >> 8) & 0xFF;
    switch (kind) {
    case 0: case 1: case 3: break;
    case 6: kind = 1; break;
    case 5: case 8: case 9: case 10: case 11: case 12: kind = 3; break;
    default: return v;
    }
    if (!std::isfinite(v)) return v;
    char text[kFmtTextMax];
    fmtFormatNumber(text, v, kind | (decimals << 8));
    // Reading the shown text back makes the result follow the formatter's own rounding instead of
    // a second rule that could differ from it.
    const double back = strtod(text, nullptr);
    if (changed) *changed = back != v;
    return back;
}

bool valRoundInPlace(GmHandle block, int32_t format)
{
    double v = 0;
    if (!valGetDouble(block, &v)) return false;
    bool changed = false;
    const double r = valRoundToFormat(v, format, &changed);
    // A decimal block answers false even when rounding would change it, since valSetDouble does
    // not store into that kind.
    return changed && valSetDouble(block, r);
}

bool valSetDoubleLocked(void* p, uint32_t held, double v)
{
    return setAt(static_cast<unsigned char*>(p), held, v);
}

bool valSetDouble(GmHandle block, double v)
{
    if (!block) return false;
    return onBlock(block, [&](unsigned char* p, uint32_t held) { return setAt(p, held, v); });
}

// An integer block is rounded at each store, so small steps can vanish: 5 plus 0.4 is stored as 5
// however often it is added, while 5 plus 0.5 becomes 6.
bool valAddDouble(GmHandle block, double v)
{
    if (!block) return false;
    double now = 0;
    valGetDouble(block, &now);
    valSetDouble(block, now + v);
    return true;
}

// Gives up when no number can be read, where valAddDouble goes on with 0. A decimal block is read,
// but setAt refuses the store, so that answers false too.
bool valAddDoubleLocked(void* p, uint32_t held, double v)
{
    double now = 0;
    if (!valGetDoubleLocked(p, held, &now)) return false;
    return setAt(static_cast<unsigned char*>(p), held, now + v);
}

// The other number is read first, so without one the block is not touched. True does not prove
// that the sum was stored, as valAddDouble ignores the result of its store.
bool valAddValue(GmHandle block, GmHandle other)
{
    double v = 0;
    if (!valGetDouble(other, &v)) return false;
    return valAddDouble(block, v);
}

// In a 16-bit block -32768 turns into 32768, which the cut brings back to -32768.
bool valNegate(GmHandle block)
{
    double v = 0;
    if (!valGetDouble(block, &v)) return false;
    return valSetDouble(block, -v);
}

void valFormatLocked(const void* p, uint32_t held, int32_t format, char* out)
{
    if (!out) return;
    double v = 0;
    // The result is ignored because v already holds the 0 to be formatted when there is no number;
    // ibFormatNumber leaves its text empty in that case.
    valGetDoubleLocked(p, held, &v);
    fmtFormatNumber(out, v, format);
}

GmHandle valFormatToTextLocked(const void* p, uint32_t held, int32_t format)
{
    if (!p) return nullptr;
    char text[kFmtTextMax];
    valFormatLocked(p, held, format, text);
    // Limits the text to 67 characters; the length passed on below counts the NUL.
    text[67] = 0;
    return valNewText(text, static_cast<int32_t>(strlen(text)) + 1);
}

GmHandle valFormatToText(GmHandle block, int32_t format)
{
    if (!block) return nullptr;
    GmLock<unsigned char> p(block);
    return valFormatToTextLocked(p.get(), gmSize(block), format);
}

void ibFormatNumber(GmHandle block, int32_t format, char* out)
{
    if (!out) return;
    out[0] = 0;
    double v = 0;
    if (valGetDouble(block, &v)) fmtFormatNumber(out, v, format);
}

bool ibMeasureNumber(HWND w, HDC dc, GmHandle block, const LOGFONTA* font, int32_t format, bool vertical,
                     PageRect* rect)
{
    char text[kFmtTextMax];
    ibFormatNumber(block, format, text);
    // Tested before the temporary text value is made, so this return has nothing to free.
    if (!text[0] || !rect) return false;
    GmHandle value = valNewText(text, static_cast<int32_t>(strlen(text)) + 1);
    const bool ok = valMeasureText(w, dc, value, font, vertical, rect);
    gmFree(value);
    return ok;
}
