// The entry check of numeric boxes.
#include "fillin/ibentry.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include "fillin/fiserror.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/valnum.h"
#include "formlogic/numfmt.h"

namespace {
// Compares with the ASCII digits directly, so the locale plays no part and negative char values
// are harmless.
bool digit(char c) { return c >= '0' && c <= '9'; }

std::string withoutCommas(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != ',') out += c;
    return out;
}

std::string trimBlanks(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    // A text of blanks only leaves a equal to b and gives an empty string. Tabs are not trimmed.
    return s.substr(a, b - a);
}

// Drops the commas of the integer part when they stand every three digits
// from the point; a text with misplaced commas is given back as it is.
std::string dropThousands(const std::string& s)
{
    // The integer part ends at the point or the exponent: for "-1,234.5" whole becomes "1,234",
    // with the sign and ".5" kept aside.
    size_t end = s.find_first_of(".eE");
    if (end == std::string::npos) end = s.size();
    size_t start = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    const std::string whole = s.substr(start, end - start);
    if (whole.find(',') == std::string::npos) return s;
    size_t group = 0;
    // The loop runs one position past the end, so the last group is closed by the same test as
    // those before a comma. Here n counts the digits of the open group and group the closed ones.
    for (size_t i = 0, n = 0; i <= whole.size(); ++i) {
        if (i == whole.size() || whole[i] == ',') {
            // The first group has one to three digits, later ones exactly three. "12,34" fails at
            // its second group and comes back with its comma, which the decimal test then refuses.
            if (n == 0 || n > 3 || (group > 0 && n != 3)) return s;
            ++group;
            n = 0;
            continue;
        }
        if (!digit(whole[i])) return s;
        ++n;
    }
    return s.substr(0, start) + withoutCommas(whole) + s.substr(end);
}

void swapPointComma(std::string* s)
{
    // Both characters change in one pass; two separate replacements would turn them all into the
    // same one.
    for (char& c : *s)
        c = c == ',' ? '.' : (c == '.' ? ',' : c);
}

bool checkInteger(const std::string& text, int32_t format, std::string* copy)
{
    if (ibIsIntegerText(text.c_str())) {
        *copy = text;
        return true;
    }
    char buf[kIbEntryCopyMax + 1];
    // Commas go wherever they stand, without the grouping test of dropThousands. The text cannot
    // be cut here, because ibCheckEntryFor lets in no more than kIbEntryCopyMax characters.
    snprintf(buf, sizeof buf, "%s", withoutCommas(text).c_str());
    valCleanNumberText(buf);
    *copy = buf;
    // Nothing is left when the text held only symbols and commas.
    if (copy->empty()) return false;
    if (ibIsIntegerText(buf)) return true;
    // The low byte of the format is its kind; only kind 3 goes on to strip zeros.
    if ((format & 0xFF) != 3) return false;
    size_t a = 0, b = copy->size();
    while (a < b && (*copy)[a] == '0') ++a;
    while (b > a && (*copy)[b - 1] == '0') --b;
    // "100.00" loses its last two zeros, the point stops the loop, and dropping the point leaves
    // "100". "7.50" becomes "7.5" and is refused.
    std::string s = copy->substr(a, b - a);
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (!ibIsIntegerText(s.c_str())) return false;
    *copy = s;
    return true;
}

bool checkDecimal(const std::string& text, int32_t format, std::string* copy)
{
    *copy = text;
    // A text that already is a plain decimal is taken unchanged, before the format's symbols are
    // looked at.
    if (ibIsDecimalText(text.c_str())) return true;
    std::string s = trimBlanks(text);
    // The top byte of the format selects the leading symbol, the next one the trailing symbol. The
    // mask also removes the sign bits that shifting a negative format brings in.
    const char prefix = fmtSymbolChar((format >> 24) & 0xFF);
    const char suffix = fmtSymbolChar((format >> 16) & 0xFF);
    if (prefix && !s.empty() && s[0] == prefix) {
        s.erase(0, 1);
        if (s.empty()) return false;
    }
    if (suffix && !s.empty() && s.back() == suffix) s.pop_back();
    switch (format & 0xFF) {
    // The swap comes first because dropThousands looks for a point: "1.234,5" becomes "1,234.5"
    // and then "1234.5".
    case 10: swapPointComma(&s); s = dropThousands(s); break;
    case 5: case 6: s = dropThousands(s); break;
    default: break;
    }
    *copy = s;
    return ibIsDecimalText(s.c_str());
}
}  // namespace

bool ibIsIntegerText(const char* text)
{
    if (!text) return false;
    const char* p = text;
    if (*p == '+' || *p == '-') ++p;
    // A sign alone is refused. The number of digits is not limited here, so passing says nothing
    // about whether the value fits its type.
    if (!digit(*p)) return false;
    while (digit(*p)) ++p;
    return *p == 0;
}

bool ibIsDecimalText(const char* text)
{
    if (!text) return false;
    const char* p = text;
    if (*p == '+' || *p == '-') ++p;
    int digits = 0;
    while (digit(*p)) ++p, ++digits;
    if (*p == '.') {
        ++p;
        while (digit(*p)) ++p, ++digits;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "."
    // fails.
    if (!digits) return false;
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '+' || *p == '-') ++p;
        // An exponent needs a digit of its own: "1e+5" passes, "1e" does not.
        if (!digit(*p)) return false;
        while (digit(*p)) ++p;
    }
    return *p == 0;
}

bool ibCheckEntryText(HWND w, int16_t n, const char* text, int16_t dataType, char* cleaned, int32_t format)
{
    // The lock is held through the check because a refusal uses the record to say which box it
    // concerns. Without a record the check still runs, and a refusal is noted with n instead.
    const InputBoxRec* b = ibLockBox(w, n);
    const bool ok = ibCheckEntryFor(w, b, text, dataType, cleaned, format);
    if (b) ibUnlockList(w);
    else if (!ok) fisSetErrorCode(w, n);
    return ok;
}

bool ibCheckEntryFor(HWND w, const InputBoxRec* box, const char* text, int16_t dataType, char* cleaned,
                     int32_t format)
{
    char local[kIbEntryCopyMax + 1];
    char* out = cleaned ? cleaned : local;
    // Emptied first, so that an empty text and a refusal both leave an empty copy.
    out[0] = 0;
    if (!text || !*text) return true;
    int refusal = 0;
    std::string copy;
    const bool tooLong = strlen(text) > static_cast<size_t>(kIbEntryCopyMax);
    switch (dataType) {
    case 4: case 5: case 110:
        // A text longer than the copy would be judged by its first part
        // only: it is refused instead of cut.
        if (tooLong || !checkInteger(text, format, &copy)) refusal = dataType == 4 ? kIbMsgNotInteger : kIbMsgNotLong;
        break;
    case 6: case 7: case 111: case 112:
        if (tooLong || !checkDecimal(text, format, &copy)) refusal = kIbMsgNotNumber;
        // A decimal block holds 35 characters of text.
        else if ((dataType == 111 || dataType == 112) && copy.size() > static_cast<size_t>(kValDecimalMaxChars))
            refusal = kIbMsgNotNumber;
        break;
    default:
        copy = text;
        break;
    }
    if (refusal) {
        fisSetBoxError(w, box, refusal, nullptr, nullptr);
        return false;
    }
    snprintf(out, kIbEntryCopyMax + 1, "%s", copy.c_str());
    return true;
}
