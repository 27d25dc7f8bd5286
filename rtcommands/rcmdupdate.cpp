// Reading the arguments of the record update commands.
#include "rtcommands/rcmdupdate.h"
#include <cstdio>
#include "formlogic/fdb.h"
#include "formlogic/tkn.h"
#include "foundation/flpath.h"
#include "rtcommands/rcmdargs.h"
#include "rtdatabase/dbuupdate.h"

// Takes apart the arguments of the record update commands and checks them against the form and the
// file system. The functions keep no state and report failure through their answer. For example,
// "qty, price + x" gives the names qty and price with the add mode.
RcmdFieldList rcmdReadFieldList(const std::string& text)
{
    RcmdFieldList out;
    const size_t sign = text.find_first_of("+-");
    out.names = rcmdSplitWords(text.substr(0, sign).c_str());
    if (sign != std::string::npos) {
        const std::string rest = rcmdTrimArg(text.c_str() + sign);
        // rest begins at the sign found above, so the first sign decides. Without a sign, substr
        // takes the whole text and mode keeps its default.
        out.mode = rest[0] == '+' ? kDbuAdd : kDbuSubtract;
    }
    return out;
}

bool rcmdTakeQuoted(const std::string& text, std::string* out, std::string* rest)
{
    const size_t open = text.find('"');
    // Only blanks may stand before the opening quote: x "a" is refused.
    if (open == std::string::npos || !rcmdTrimArg(text.substr(0, open).c_str()).empty()) return false;
    const size_t close = text.find('"', open + 1);
    if (close == std::string::npos) return false;
    *out = rcmdTrimArg(text.substr(open + 1, close - open - 1).c_str());
    *rest = text.substr(close + 1);
    return true;
}

bool rcmdFieldsInDefinition(GmHandle formId, const std::vector<std::string>& names, std::string* bad)
{
    for (const std::string& n : names) {
        FormDbFieldInfo info;
        // A name of 32 characters or more counts as missing without a lookup.
        if (n.size() >= 32 || fdbLookupField(formId, n.c_str(), &info) != 1) {
            if (bad) *bad = n;
            return false;
        }
    }
    return true;
}

bool rcmdDbPath(HWND page, const char* name, const char* base, char* out)
{
    out[0] = 0;
    const std::string n = rcmdTrimArg(name);
    if (n.empty()) return false;
    GmHandle full = dbuGetDbPath(page, n.c_str());
    std::string got;
    {
        GmLock<char> t(full);
        if (t) got = t.get();
    }
    gmFree(full);
    if (got.empty()) return false;
    // A colon in second place or two leading backslashes make a path absolute. A single leading
    // backslash does not, so such a path is still resolved against base.
    const bool absolute = got.size() > 1 && (got[1] == ':' || (got[0] == '\\' && got[1] == '\\'));
    if (absolute || !base || !base[0]) {
        snprintf(out, kFlPathMax, "%s", got.c_str());
        return true;
    }
    return flResolvePathBuf(out, got.c_str(), base) && out[0];
}
