// Shared steps of the field value, condition and date commands.
#include <cstdio>
#include <cstring>
#include <string>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibvalue.h"
#include "fillin/valconv.h"
#include "formlogic/fldvaluetype.h"
#include "foundation/dt.h"
#include "foundation/valtext.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdfield.h"
#include "rtcommands/rcmdfieldcmds.h"
#include "rtcommands/rcmdstate.h"
#include "rtcommands/rcmdvalues.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Only blanks and tabs are trimmed, so a line break at either end stays. For "\t ab " the first
// kept character is at 2 and the last at 3, which gives a length of 2 and "ab".
std::string trimFieldText(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

bool isNumberKind(int16_t kind)
{
    return (kind >= kValShort && kind <= kValState) || kind == kValDecimal || kind == kValDecimal2;
}

// The box's own value handle, read through its page (the record copy may be
// older than a value stored since).
GmHandle liveBoxValue(HWND w, int16_t page, const InputBoxRec& box)
{
    // The box pointer holds only between lock and unlock, so just the handle is carried out. The
    // handle still belongs to the box, and callers must not free it. A box that cannot be locked
    // gives null, and then there is nothing to unlock.
    InputBoxRec* b = ibLockPageBox(w, page, box.index);
    GmHandle v = b ? b->value : nullptr;
    if (b) ibUnlockPageBoxes(w, page);
    return v;
}
}  // namespace

// The outputs are optional and are written even when the lookup fails, so callers must test the
// result before using page or box. A null command keeps a miss silent, as rcmdJoinParts needs;
// otherwise the argument error is raised here.
bool rcmdFindBox(HWND w, const char* arg, const char* command, int16_t* page, InputBoxRec* box,
                 const char** rest)
{
    InputBoxRec found = {};
    // Zeroing alone would leave index 0, which the check below would accept as a found box.
    found.index = -1;
    int16_t p = -1;
    const char* after = rcmdGetFieldRef(w, arg, &p, &found);
    if (rest) *rest = after;
    const bool ok = p >= 0 && found.index >= 0;
    if (!ok && command) rcmdArgError(w, kRcmdFieldNotFound, command);
    if (page) *page = p;
    if (box) *box = found;
    return ok;
}

// Gives the value as the user would read it: text as stored, numbers through the box's format. An
// empty box or a value of another kind gives an empty string.
std::string rcmdBoxValueString(HWND w, int16_t page, const InputBoxRec& box)
{
    GmHandle v = liveBoxValue(w, page, box);
    const int16_t kind = valKind(v);
    std::string out;
    if (kind == kValText) {
        const int32_t n = valLength(v);
        if (n > 0) {
            // The buffer has one byte more than the text for the terminator. Assigning through
            // c_str() then ends the result at the first zero byte, so no padding gets into it.
            std::string t(static_cast<size_t>(n) + 1, '\0');
            if (valCopyText(v, &t[0], static_cast<int32_t>(t.size()))) out = t.c_str();
        }
        // Text kept by a field's data type loses its line feeds, unless the
        // box's format keeps them (flag 8).
        if (fldIsStringType(box.dataType) && !(box.format & 8)) {
            // Only the line feed goes; a carriage return stays, so "a\r\nb" becomes "a\rb".
            std::string s;
            for (char ch : out)
                if (ch != '\n') s += ch;
            out = s;
        }
    } else if (isNumberKind(kind)) {
        // The formatted text is a separate block that must be freed here, unlike v, which stays
        // the box's.
        GmHandle t = valAsText(v, box.format);
        if (t) {
            char text[128] = "";
            valCopyText(t, text, sizeof text);
            out = text;
            gmFree(t);
        }
    }
    return out;
}

// Call this after a value was stored. The form is marked modified whatever the page, but redrawing
// and the edited-box flag apply only on the current page, because a box index has meaning only
// within its page.
void rcmdNoteChange(HWND w, int16_t page, const InputBoxRec& box)
{
    wsSetModified(w);
    if (page == wsGetCurPageIndex(w)) {
        ibInvalidateRec(w, &box);
        if (box.index == rcmdGetEditedBox(w)) rcmdSetValueChanged(w, 1);
    }
    if (fldIsNumericType(box.dataType)) fisSetRecalcPending(w, true);
}

// Only result 1 counts as a change; any other result goes back to the caller with nothing marked
// or redrawn.
int rcmdStoreNoting(HWND w, int16_t page, const InputBoxRec& box, GmHandle value)
{
    const int r = rcmdStoreBoxValue(w, page, box.index, value);
    if (r == 1) rcmdNoteChange(w, page, box);
    return r;
}

// Joins quoted literals and field values. With NAME holding Ann, "Dear "+NAME+"" gives Dear, a
// blank, Ann and a line break, since trimming stops at the quotes and an empty literal stands for
// "\r\n". Empty parts add nothing.
bool rcmdJoinParts(HWND w, const char* arg, std::string* out)
{
    std::string all = arg ? arg : "";
    std::string joined;
    size_t start = 0;
    for (;;) {
        const size_t plus = all.find('+', start);
        const std::string part =
            trimFieldText(all.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        const bool opens = !part.empty() && part.front() == '"';
        // The size test keeps a lone quote mark from counting as both the opening and the closing
        // one. A part quoted on one side only refuses the whole argument.
        const bool closes = part.size() >= 2 && part.back() == '"';
        if (opens || (!part.empty() && part.back() == '"')) {
            if (!(opens && closes)) return false;
            const std::string inner = part.substr(1, part.size() - 2);
            joined += inner.empty() ? "\r\n" : inner;
        } else if (!part.empty()) {
            int16_t p = -1;
            InputBoxRec box;
            // Only boxes of the current page may be joined; an unknown field or one on another
            // page ends the join without a message.
            if (!rcmdFindBox(w, part.c_str(), nullptr, &p, &box, nullptr) || p != wsGetCurPageIndex(w))
                return false;
            joined += rcmdBoxValueString(w, p, box);
        }
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    // Written only once every part was accepted, so after a failure the caller's string is
    // unchanged.
    if (out) *out = joined;
    return true;
}

// Numbers 1 to 6 and 8 are their own codes, 7 becomes 10, and anything else, such as 0 or 9,
// becomes 25.
int16_t rcmdDateStyleCode(int32_t number)
{
    switch (number) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 8: return static_cast<int16_t>(number);
    case 7: return 10;
    default: return 25;
    }
}

bool rcmdReadBoxDate(HWND w, int16_t page, const InputBoxRec& box, int16_t style, int16_t* year,
                     int16_t* month, int16_t* day)
{
    GmHandle v = liveBoxValue(w, page, box);
    if (valKind(v) != kValText) return false;
    char text[kDtTextMax] = "";
    valCopyText(v, text, sizeof text);
    const std::string t = trimFieldText(text);
    if (t.empty()) return false;
    // A date style set by the field's data type wins; the caller's style is only the fallback.
    const int16_t own = fldDateStyle(box.dataType) > 0 ? fldDateStyle(box.dataType) : style;
    return dtParseDateStyle(t.c_str(), own, year, month, day);
}

int rcmdWriteBoxDate(HWND w, int16_t page, const InputBoxRec& box, int16_t style, int16_t year,
                     int16_t month, int16_t day)
{
    int16_t own = 0;
    // The field's own style comes first, then the caller's for data types 3 and 31. Any other type
    // is refused with 0 before a value is made.
    if (fldDateStyle(box.dataType) > 0) own = fldDateStyle(box.dataType);
    else if (box.dataType == 3 || box.dataType == 31) own = style;
    else return 0;
    char text[kDtTextMax] = "";
    dtFormatDate(text, own, year, month, day);
    // The length handed over counts the terminating zero.
    return rcmdStoreNoting(w, page, box, valNewText(text, static_cast<int32_t>(strlen(text) + 1)));
}
