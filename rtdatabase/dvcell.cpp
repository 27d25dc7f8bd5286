// The text a DataView cell shows for a stored value block.
#include <cstdio>
#include <cstring>
#include <string>
#include "fillin/valnum.h"
#include "foundation/valtext.h"
#include "model/objtypes.h"
#include "model/qzfobj.h"
#include "richtext/txtext.h"
#include "rtdatabase/dvinst.h"

namespace {
// Turns one stored value block into the short line a grid cell shows. The block's head gives its
// length and kind. Text and text objects are cut to their first line, numbers are formatted, and
// other kinds show a fixed label. A block whose length does not fit the bytes held shows nothing.
const char kMore[] = "[...]";

// The first line of the text (n bytes at most), 80 characters at most, and
// "[...]" when more followed.
void firstLine(const char* text, uint32_t n, char* out)
{
    uint32_t k = 0;
    while (k < n && text[k] && text[k] != '\n' && text[k] != '\r' && k < kDvTextMax) ++k;
    memcpy(out, text, k);
    out[k] = 0;
    // A line break counts as more text: "ab\ncd" gives "ab[...]", and so does "ab" with a line
    // break at its end. The buffer must hold kDvTextMax characters, the mark and the terminator.
    const bool more = k < n && text[k] != 0;
    if (more) strcat(out, kMore);
}

// The plain text of a text object in file layout.
void textObjectLine(const uint8_t* block, uint32_t length, char* out)
{
    GmHandle rec = gmFromBytes(block, static_cast<int32_t>(length));
    GmHandle obj = rec ? obFromFileRecord(rec) : nullptr;
    gmFree(rec);
    GmHandle plain = obj ? txGetPlainText(obj) : nullptr;
    gmFree(obj);
    if (!plain) return;
    {
        GmLock<char> p(plain);
        if (p) firstLine(p.get(), gmSize(plain), out);
    }
    gmFree(plain);
}
}  // namespace

void dvCellText(const uint8_t* block, uint32_t held, int32_t format, char* out)
{
    out[0] = 0;
    if (!block || held < static_cast<uint32_t>(kValHeadSize)) return;
    uint32_t length = 0;
    int16_t kind = 0;
    memcpy(&length, block, 4);
    memcpy(&kind, block + 4, 2);
    if (length > held || length <= static_cast<uint32_t>(kValHeadSize)) return;   // empty or lying
    switch (kind) {
    case kValText:
        firstLine(reinterpret_cast<const char*>(block + kValHeadSize), length - kValHeadSize, out);
        return;
    case kObtText:
    case kObtKnown90:
        textObjectLine(block, length, out);
        return;
    case kValShort:
    case kValLong:
    case kValFloat:
    case kValDouble:
        valFormatLocked(block, length, format, out);
        return;
    case kValState: {
        int16_t v = 0;
        // A state block too short for its two value bytes shows 0.
        if (length >= 8) memcpy(&v, block + kValHeadSize, 2);
        snprintf(out, 16, "%d", v);
        return;
    }
    case kObtReportData: strcpy(out, "RPTB-Data"); return;
    default: strcpy(out, "QZ-Obj"); return;
    }
}

int dvNumberDigits(int32_t count)
{
    // 1234 is divided down to 123, 12 and 1, giving 4 digits and the answer 6 with the two spare
    // places. Zero and negative counts give 3.
    int digits = 1;
    for (int32_t n = count < 0 ? 0 : count; n >= 10; n /= 10) ++digits;
    return digits + 2;
}
