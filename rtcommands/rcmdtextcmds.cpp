// Field value commands that build texts: combinetext, fullname, fulladdr,
// removebl, and the date arithmetic of adddate and adddateeu.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "formlogic/fldvaluetype.h"
#include "foundation/dt.h"
#include "foundation/valtext.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdfield.h"
#include "rtcommands/rcmdfieldcmds.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdlines.h"
#include "workspace/wspage.h"

namespace {
// Builds texts from form fields and changes the text or date held in a field. The name, address
// and combining commands read their fields and put the result into the page window's command
// buffer, which later commands can pick up. Blank-line removal works on that buffer or on a named
// box, and the date commands read a box, move its date and store it back. Results for a box go
// through rcmdStoreNoting.
enum : int16_t { kIdAddDateEuCmd = 20319 };

std::string trimText(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// A field's text, trimmed and cut to most characters; empty when the field
// is not found.
std::string partText(HWND w, const std::string& ref, size_t most)
{
    int16_t page;
    InputBoxRec box;
    if (!rcmdFindBox(w, ref.c_str(), nullptr, &page, &box, nullptr)) return std::string();
    std::string t = trimText(rcmdBoxValueString(w, page, box));
    // Trimmed a second time because the cut can leave a blank at the end: "John Smith" cut to 5 is
    // "John " and becomes "John".
    if (t.size() > most) t = trimText(t.substr(0, most));
    return t;
}

// Rebuilds the text from its non-empty lines, joined with CR LF whatever ended them before, and
// without a line end after the last one: "a\n\r\nb\n" becomes "a\r\nb". A line holding only blanks
// is not empty and stays.
std::string removeEmptyLines(const std::string& text)
{
    std::string out;
    size_t start = 0;
    // Equality is allowed so that an empty text, or one that ends in a line feed, gets a last pass
    // with an empty line; that pass finds no line feed and leaves the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out += (out.empty() ? "" : "\r\n") + line;
        if (last) break;
        start = end + 1;
    }
    return out;
}
}  // namespace

int16_t rcmdCombineText(const RcmdCall& c)
{
    std::string start;
    if (c.page) {
        char option[kRcmdOptionSize] = "";
        const char* arg = rcmdOptionWord(c.arg ? c.arg : "", option);
        // Option A keeps the present buffer text as the start of the new one. It has to be copied
        // here, before the buffer is cleared below.
        if (option[0] == 'A' || option[0] == 'a') {
            GmHandle t = rcmdBufferTextCopy(c.page);
            if (t) {
                GmLock<char> p(t);
                start = p.get();
            }
            gmFree(t);
        }
        // Cleared before the argument is checked, so after a failure the buffer is empty and holds
        // no earlier result.
        fisClearCmdBuffer(c.page);
        if (rcmdTrimArg(arg).empty()) return kRcmdFailed;
        std::string joined;
        if (!rcmdJoinParts(c.page, arg, &joined)) {
            rcmdReportError(c.page, "Error processing combinetext command", nullptr);
            return kRcmdFailed;
        }
        start += joined;
        // When nothing was joined the buffer simply stays cleared, and the command still counts as
        // done.
        if (!start.empty()) rcmdSetBufferText(c.page, start.c_str());
    }
    return kRcmdDone;
}

int16_t rcmdFullName(const RcmdCall& c)
{
    char option[kRcmdOptionSize] = "";
    const char* arg = rcmdOptionWord(c.arg ? c.arg : "", option);
    // Option L means that the fields are given last name first and that the name is written that
    // way too, with a comma.
    const bool lastFirst = option[0] == 'L' || option[0] == 'l';
    std::vector<std::string> parts = rcmdSplitWords(arg);
    if (parts.size() > 3) parts.resize(3);
    std::string first, middle, last;
    std::vector<std::string> t;
    // A field that is not found adds an empty text, so the others keep their places and the count
    // below still tells which part is which.
    for (const std::string& p : parts) t.push_back(partText(c.page, p, 63));
    // A single field is taken as the last name. With no field at all the three parts stay empty
    // and the command fails below.
    switch (t.size()) {
    case 1: last = t[0]; break;
    case 2:
        if (lastFirst) { last = t[0]; first = t[1]; }
        else { first = t[0]; last = t[1]; }
        break;
    case 3:
        if (lastFirst) { last = t[0]; first = t[1]; middle = t[2]; }
        else { first = t[0]; middle = t[1]; last = t[2]; }
        break;
    default: break;
    }
    // A middle name of one letter is an initial and gets its dot: "Q" becomes "Q.", while a stored
    // "Q." has two characters and is left alone.
    if (middle.size() == 1) middle += '.';
    std::string name;
    // Without a first name only the last name is used and a middle name is dropped. For Ann, Q.
    // and Lee the result is "Ann Q. Lee", or "Lee, Ann Q." with option L.
    if (first.empty()) name = last;
    else if (middle.empty()) name = lastFirst ? last + ", " + first : first + " " + last;
    else name = lastFirst ? last + ", " + first + " " + middle : first + " " + middle + " " + last;
    if (name.empty()) return kRcmdFailed;
    rcmdSetBufferText(c.page, name.c_str());
    return kRcmdDone;
}

int16_t rcmdFullAddress(const RcmdCall& c)
{
    const char* arg = c.arg ? c.arg : "";
    while (*arg == ' ') ++arg;
    bool oneLine = false;
    // The option word: S, with or without its minus, asks for one line.
    std::vector<std::string> parts = rcmdSplitWords(arg);
    // A bare S is taken as the option, never as a field name. A first word with a minus is removed
    // whatever its letter, so it cannot be counted as a field.
    if (!parts.empty() && (parts[0][0] == '-' || parts[0] == "S" || parts[0] == "s")) {
        const std::string o = parts[0][0] == '-' ? parts[0].substr(1) : parts[0];
        oneLine = !o.empty() && (o[0] == 'S' || o[0] == 's');
        parts.erase(parts.begin());
    }
    // Counted after the option is gone: five or six fields are used, further ones are ignored and
    // fewer are a syntax error.
    if (parts.size() > 6) parts.resize(6);
    if (parts.size() < 5) {
        rcmdReportError(c.page, "Syntax error in fulladdr command.", nullptr);
        return kRcmdFailed;
    }
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        // The word null fills a position without a field, so the parts after it keep their index
        // and with it their separator.
        if (parts[i].empty() || _stricmp(parts[i].c_str(), "null") == 0) continue;
        const std::string t = partText(c.page, parts[i], 127);
        if (t.empty()) continue;
        // The separator depends on the position i. Six filled parts a to f give "a, b, c, d e f"
        // on one line; otherwise a, b and "c, d, e" stand on lines of their own, followed by f.
        if (oneLine) {
            if (!out.empty()) out += i <= 3 ? ", " : " ";
        } else if (i == 3 || i == 4) {
            out += ", ";
        } else if (i > 0) {
            out += "\r\n";
        }
        out += t;
    }
    if (out.empty()) return kRcmdFailed;
    rcmdSetBufferText(c.page, out.c_str());
    return kRcmdDone;
}

int16_t rcmdRemoveBlankLines(const RcmdCall& c)
{
    // Without an argument the command works on the buffer, and writes it back only when the text
    // changed.
    if (rcmdTrimArg(c.arg).empty()) {
        GmHandle t = rcmdBufferTextCopy(c.page);
        if (!t) return kRcmdDone;
        std::string text;
        {
            GmLock<char> p(t);
            text = p.get();
        }
        gmFree(t);
        const std::string clean = removeEmptyLines(text);
        if (clean != text) rcmdSetBufferText(c.page, clean.c_str());
        return kRcmdDone;
    }
    int16_t page;
    InputBoxRec box;
    if (!rcmdFindBox(c.page, c.arg, nullptr, &page, &box, nullptr)) return kRcmdDone;
    InputBoxRec* b = ibLockPageBox(c.page, page, box.index);
    std::string text;
    bool isText = false;
    if (b) {
        isText = valKind(b->value) == kValText;
        if (isText) {
            char* t = valText(b->value);
            // Copied while value and page boxes are locked; both locks are released before the new
            // text is stored, and the pointer from valText is not used after that.
            text = t ? t : "";
            gmUnlock(b->value);
        }
        ibUnlockPageBoxes(c.page, page);
    }
    if (!isText) return kRcmdDone;
    const std::string clean = removeEmptyLines(text);
    // An unchanged text is not stored, so the box is not noted for nothing. The length passed on
    // counts the NUL.
    if (clean != text)
        rcmdStoreNoting(c.page, page, box, valNewText(clean.c_str(), static_cast<int32_t>(clean.size() + 1)));
    return kRcmdDone;
}

int16_t rcmdAddDate(const RcmdCall& c)
{
    if (rcmdTrimArg(c.arg).empty()) return kRcmdFailed;
    const int16_t style = c.id == kIdAddDateEuCmd ? 26 : 25;
    int16_t page;
    InputBoxRec box;
    const char* rest = nullptr;
    const bool found = rcmdFindBox(c.page, c.arg, nullptr, &page, &box, &rest);
    // After a found field the number is what follows it; when rest is not set, the whole argument
    // is read as the number.
    const std::string number = rcmdTrimArg(rest ? rest : c.arg);
    char* end = nullptr;
    const long days = strtol(number.c_str(), &end, 10);
    // strtol also gives 0 for a text without digits. This check stands before the one for the
    // field, so a zero count is done even when the field does not exist.
    if (days == 0) return kRcmdDone;
    if (!found) {
        rcmdArgError(c.page, kRcmdFieldNotFound, c.word);
        return kRcmdFailed;
    }
    int16_t y = 0, m = 0, d = 0;
    if (!rcmdReadBoxDate(c.page, page, box, style, &y, &m, &d)) return kRcmdFailed;
    dtAddDays(&y, &m, &d, static_cast<int32_t>(days));
    // The date is written back in the box's own date style when it has one, otherwise in the style
    // of the command that was called.
    const int16_t own = fldDateStyle(box.dataType) > 0 ? fldDateStyle(box.dataType) : style;
    char text[kDtTextMax] = "";
    dtFormatDate(text, own, y, m, d);
    rcmdStoreNoting(c.page, page, box, valNewText(text, static_cast<int32_t>(strlen(text) + 1)));
    return kRcmdDone;
}
