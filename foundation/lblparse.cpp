// Label listing lines: the nine values of a label type.
#include <cstdlib>
#include <cstring>
#include "foundation/appenv.h"
#include "foundation/flpath.h"
#include "foundation/lbl.h"
#include "foundation/str.h"

namespace {
const size_t kValuesAt = offsetof(LabelLayoutRec, unit);
const size_t kValuesEnd = offsetof(LabelLayoutRec, rows) + sizeof(int32_t);
// 2 bytes of unit, six doubles and two 32-bit counts make 58, so there is no padding or other
// field in the range that lblParse clears.
static_assert(kValuesEnd - kValuesAt == 58, "unit to rows is 58 bytes");
}  // namespace

bool lblParse(LabelLayoutRec* rec, const char* text)
{
    if (!rec) return false;
    rec->length = kLblRecSize;
    bool ok = false;
    if (text) {
        // Anything up to the first "::" is skipped; without it the whole text is read as values.
        const char* spec = strstr(text, "::");
        spec = spec ? spec + 2 : text;
        char buf[256];
        strCopyN(buf, spec, sizeof buf - 1);
        // Ten slots for nine values let a line with one too many fail the count test.
        char* tok[10] = {};
        if (strSplitBlankComma(buf, tok, 10) == 9) {
            // Tested before any value is stored. "3 0.1875 0.5 2.625 1 2.75 1 3 10" gives unit 3,
            // 3 columns and 10 rows.
            int32_t columns = atoi(tok[7]), rows = atoi(tok[8]);
            if (columns >= 0 && columns <= kLblMaxCount && rows >= 0 && rows <= kLblMaxCount) {
                rec->unit = static_cast<int16_t>(atoi(tok[0]));
                rec->sideMargin = atof(tok[1]);
                rec->topMargin = atof(tok[2]);
                rec->labelWidth = atof(tok[3]);
                rec->labelHeight = atof(tok[4]);
                rec->pitchX = atof(tok[5]);
                rec->pitchY = atof(tok[6]);
                rec->columns = columns;
                rec->rows = rows;
                ok = true;
            }
        }
    }
    // A failure clears unit to rows, while the names and the length stay.
    if (!ok) memset(reinterpret_cast<char*>(rec) + kValuesAt, 0, kValuesEnd - kValuesAt);
    return ok;
}

bool lblSpecFile(char* out)
{
    // out needs room for a full path; lblChooseDialog passes kFlPathMax characters.
    if (!out) return false;
    return appHomePath(out, "~labspec.dat");
}
