// Data texts of charts: the lines of numbers of XY and TS plots and the
// "value [colour [label]]" lines of pie and bar charts.
#include "graphics/grfdata.h"
#include "foundation/rgb.h"
#include "foundation/str.h"
#include <climits>
#include <cstring>

namespace {
// A line ends at a CR or LF; this helper answers where the next line begins.
const char* skipLineBreak(const char* p)
{
    if (*p == '\r') return p[1] == '\n' ? p + 2 : p + 1;
    if (*p == '\n') return p + 1;
    return p;
}

}  // namespace

bool grfNextLine(const char** cursor, const char** line, int32_t* len)
{
    const char* p = *cursor;
    if (!p || !*p) return false;
    const char* s = p;
    while (*p && *p != '\r' && *p != '\n') ++p;
    *line = s;
    *len = static_cast<int32_t>(p - s);
    *cursor = skipLineBreak(p);
    return true;
}

namespace {

bool isSep(char c, bool first) { return c == ' ' || c == ',' || (first && c == '\t'); }

// Splits one line of an XY or TS text: the first number ends at a blank, a
// comma or a tab, each further one at a blank or a comma (so after the first
// number a tab belongs to the token, which then reads up to it). Answers the
// count and stores at most max values.
}  // namespace

int32_t grfSplitNumbers(const char* line, int32_t len, double* out, int32_t max)
{
    int32_t count = 0;
    int32_t i = 0;
    while (i < len) {
        const bool first = count == 0;
        while (i < len && isSep(line[i], first)) ++i;
        if (i >= len) break;
        int32_t start = i;
        while (i < len && !isSep(line[i], first)) ++i;
        if (count < max) {
            char token[32];
            int32_t n = i - start < 31 ? i - start : 31;
            memcpy(token, line + start, n);
            token[n] = 0;
            out[count] = strToDoubleN(token);
        }
        ++count;
    }
    return count;
}

namespace {

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }
}  // namespace

int grfCountDataText(const char* text, int32_t* perLine, int32_t* lines)
{
    int32_t per = 0, n = 0;
    int status = 0;
    const char* cursor = text;
    const char* line;
    int32_t len;
    while (grfNextLine(&cursor, &line, &len)) {
        if (len == 0) continue;
        int32_t c = grfSplitNumbers(line, len, nullptr, 0);
        if (n == 0) {
            per = c;
        } else if (c != per) {
            status = 1;
            break;
        }
        ++n;
    }
    if (perLine) *perLine = per;
    if (lines) *lines = n;
    return status;
}

GmHandle grfParseNumbers(const char* text, int32_t n, int32_t* lines)
{
    if (lines) *lines = 0;
    int32_t per = 0, count = 0;
    if (n < 1 || grfCountDataText(text, &per, &count) != 0 || count == 0 || per != n) return nullptr;
    if (int64_t(count) * n > INT32_MAX / int32_t(sizeof(double))) return nullptr;
    GmHandle h = gmReAlloc(nullptr, count * n * int32_t(sizeof(double)));
    if (!h) return nullptr;
    {
        GmLock<double> out(h);
        const char* cursor = text;
        const char* line;
        int32_t len, at = 0;
        while (grfNextLine(&cursor, &line, &len)) {
            if (len == 0) continue;
            grfSplitNumbers(line, len, out.get() + at * n, n);
            ++at;
        }
    }
    if (lines) *lines = count;
    return h;
}

GmHandle grfParseValues(const char* text, int32_t* lines) { return grfParseNumbers(text, 1, lines); }

int grfParseItemLine(const char* line, int32_t length, double* value, COLORREF* color,
                     const char** label, int32_t* labelLen)
{
    double v = 0;
    COLORREF c = 0;
    const char* lab = nullptr;
    int32_t labLen = 0;
    int status = kGrfTextOk;
    int32_t i = 0;
    while (i < length && isBlankOrTab(line[i])) ++i;
    int32_t start = i;
    while (i < length && !isBlankOrTab(line[i])) ++i;
    char token[65];
    int32_t n = i - start;
    if (n == 0 || n > 64) {
        status = kGrfTextBadLine;
    } else {
        memcpy(token, line + start, n);
        token[n] = 0;
        if (strIsNumber(token) != 1) status = kGrfTextBadLine;
        else v = strToDoubleN(token);
    }
    if (status == kGrfTextOk) {
        while (i < length && isBlankOrTab(line[i])) ++i;
        start = i;
        while (i < length && !isBlankOrTab(line[i])) ++i;
        n = i - start;
        if (n > 0) {
            int32_t rgb = -1;
            if (n <= 64) {
                memcpy(token, line + start, n);
                token[n] = 0;
                rgb = rgbFromName(token);
            }
            if (rgb == -1) {
                status = kGrfTextBadColor;
            } else {
                c = static_cast<COLORREF>(rgb);
                // The label is what follows the one separator ending the colour.
                if (i < length) {
                    lab = line + i + 1;
                    labLen = length - i - 1;
                }
            }
        }
    }
    if (status != kGrfTextOk) {
        v = 0;
        c = 0;
        lab = nullptr;
        labLen = 0;
    }
    if (value) *value = v;
    if (color) *color = c;
    if (label) *label = lab;
    if (labelLen) *labelLen = labLen;
    return status;
}

namespace {
int checkItems(const char* text, int32_t* count, int32_t* badLine, bool signsMayMix)
{
    int32_t items = 0, index = 0, bad = 0;
    int status = kGrfTextOk;
    bool haveSign = false, positive = true;
    const char* cursor = text;
    const char* line;
    int32_t len;
    for (; grfNextLine(&cursor, &line, &len); ++index) {
        if (len == 0) continue;
        double v;
        if (grfParseItemLine(line, len, &v, nullptr, nullptr, nullptr) != kGrfTextOk) {
            status = kGrfTextBadLine;
            bad = index;
            break;
        }
        const bool pos = v >= 0;
        if (!haveSign) {
            haveSign = true;
            positive = pos;
        } else if (pos != positive && !signsMayMix && status == kGrfTextOk) {
            status = kGrfTextSigns;
            bad = index;
            // A later unreadable line still makes the text fail as a bad line.
        }
        ++items;
    }
    if (status == kGrfTextSigns && badLine) *badLine = bad;
    if (status == kGrfTextBadLine && badLine) *badLine = bad;
    if (status == kGrfTextOk && badLine) *badLine = 0;
    if (count) *count = status == kGrfTextOk ? items : 0;
    return status;
}
}  // namespace

int grfCheckItemText(const char* text, int32_t* count, int32_t* badLine)
{
    return checkItems(text, count, badLine, false);
}

int grfCheckBarText(const char* text, int32_t* count, int32_t* badLine)
{
    return checkItems(text, count, badLine, true);
}
