// Batch files without windows: lines, result texts and option arguments.
#include "runtime/bat.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Cuts a batch file's bytes into trimmed lines, words the result of a command and judges option
// arguments, all without touching windows or shared state.
std::string trimmed(const std::string& t)
{
    const size_t a = t.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return std::string();
    return t.substr(a, t.find_last_not_of(" \t\r\n") - a + 1);
}
}  // namespace

std::vector<BatLine> batSplitLines(const char* bytes, size_t n)
{
    std::vector<BatLine> out;
    if (!bytes) return out;
    size_t start = 0;
    while (start < n) {
        const void* nl = memchr(bytes + start, '\n', n - start);
        const size_t end = nl ? static_cast<size_t>(static_cast<const char*>(nl) - bytes) : n;
        size_t len = end - start;
        if (len > 0 && bytes[start + len - 1] == '\r') --len;
        const std::string raw(bytes + start, len);
        // Length is judged before blanks are trimmed: 1023 characters pass, 1024 do not. Empty
        // lines are kept, but a final LF adds none, so "a\n\nb\n" gives three lines.
        out.push_back(BatLine{trimmed(raw), len > kBatLineMax});
        start = end + 1;
    }
    return out;
}

std::string batResultText(int16_t code, const char* codeText)
{
    if (code == 0) return "   OK\r\n";
    char head[64];
    snprintf(head, sizeof head, "\r\n   *Error code = [%d]", code);
    return std::string(head) + (codeText ? codeText : "") + "\r\n";
}

bool batArgSetsOption(const char* arg)
{
    const std::string s = trimmed(arg ? arg : "");
    if (s.empty()) return false;
    size_t i = s[0] == '+' || s[0] == '-' ? 1 : 0;
    if (i >= s.size()) return false;
    // Only digits may follow one optional sign, so "0", "-0" and "+00" set the option while "1",
    // "0x" and an empty text clear it.
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    return strtol(s.c_str(), nullptr, 10) == 0;
}
