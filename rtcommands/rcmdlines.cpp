// Lines, result codes and hand-overs of the script executor.
#include "rtcommands/rcmdlines.h"

namespace {
std::string trimBoth(const std::string& s, const char* set)
{
    const size_t a = s.find_first_not_of(set);
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(set) - a + 1);
}

// The raw line from *pos up to the next carriage return; *pos moves past it.
std::string rawLine(const std::string& text, size_t* pos)
{
    // Only the carriage return ends a line, so the line feed of a "\r\n" pair starts the next one:
    // "a\r\nb" gives "a", then "\nb". Callers have to trim it.
    const size_t end = text.find('\r', *pos);
    std::string line = text.substr(*pos, end == std::string::npos ? std::string::npos : end - *pos);
    *pos = end == std::string::npos ? text.size() : end + 1;
    return line;
}

// The separator goes only between commands, and empty ones are skipped, so the result has no blank
// lines.
void appendCommand(std::string* out, const std::string& command)
{
    if (command.empty()) return;
    if (!out->empty()) *out += "\r\n";
    *out += command;
}
}  // namespace

bool rcmdIsFailure(int16_t code) { return code == kRcmdFailed || code == kRcmdMrfFailed || code == kRcmdFailed8; }

RcmdStep rcmdStepFor(int16_t code, bool inWindow, bool stopOnFailure)
{
    // Failures are settled first, so stopOnFailure has no effect on the other codes.
    if (rcmdIsFailure(code)) return stopOnFailure ? kRcmdStop : kRcmdGoOn;
    switch (code) {
    case kRcmdNoTarget:
    case kRcmdExit: return kRcmdStop;
    case kRcmdOpening: return kRcmdHandOver;
    // These codes end a script on a page window, while a text without one carries on.
    case kRcmdPageTurn:
    case kRcmdNotLoaded:
    case kRcmdEnd: return inWindow ? kRcmdStop : kRcmdGoOn;
    default: return kRcmdGoOn;
    }
}

bool rcmdNextLine(const std::string& text, size_t* pos, bool withoutWindow, std::string* line)
{
    if (!pos) return false;
    while (*pos < text.size()) {
        std::string raw = rawLine(text, pos);
        // Blanks and line feeds are trimmed together, so that a line indented
        // after its line feed reads like any other.
        std::string t = trimBoth(raw, withoutWindow ? " \r\n" : " \n");
        if (!t.empty()) {
            if (line) *line = t;
            return true;
        }
    }
    return false;
}

// The position is a copy, so the caller's stays put. "x\r\n> a\r\nb>c" gives "a\r\nc".
std::string rcmdCollectScriptHandOver(const std::string& text, size_t pos)
{
    std::string out;
    while (pos < text.size()) {
        const std::string raw = rawLine(text, &pos);
        const size_t mark = raw.find('>');
        if (mark == std::string::npos) continue;
        appendCommand(&out, trimBoth(raw.substr(mark + 1), " \n"));
    }
    return out;
}

std::string rcmdCollectTextHandOver(const std::string& text, size_t* pos)
{
    std::string out;
    if (!pos) return out;
    while (*pos < text.size()) {
        // The line is read with a trial position, and *pos follows only for blank or accepted
        // lines. For "\r\n>a\r\nb" the result is "a" and *pos stays at 5, before the line with b.
        size_t next = *pos;
        const std::string raw = rawLine(text, &next);
        const std::string t = trimBoth(raw, " \r\n");
        if (t.empty()) {
            *pos = next;
            continue;
        }
        if (t[0] != '>') break;
        appendCommand(&out, trimBoth(t.substr(1), " \r\n"));
        *pos = next;
    }
    return out;
}
