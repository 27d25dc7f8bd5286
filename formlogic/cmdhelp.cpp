// The command help file and the clipboard and text helpers of the command
// dialogs.
#include "formlogic/cmdhelp.h"
#include "foundation/flfile.h"
#include "foundation/wnd.h"
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Only blanks, CR and LF are stripped; a tab stays. Text made up of nothing else gives an empty
// string through the npos test, since substr would throw on that start position.
std::string trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \r\n");
    if (a == std::string::npos) return std::string();
    const size_t b = s.find_last_not_of(" \r\n");
    return s.substr(a, b - a + 1);
}
}  // namespace

bool cmdHelpPath(char* out)
{
    if (!out) return false;
    char exe[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    // A path cut short is reported as the buffer size, so both 0 and MAX_PATH count as failure.
    if (n == 0 || n >= MAX_PATH) return false;
    char* slash = strrchr(exe, '\\');
    if (!slash) return false;
    // The cut falls just after the last backslash, so the file name can be appended directly.
    slash[1] = 0;
    // The >= keeps one byte for the NUL in the caller's MAX_PATH buffer.
    if (strlen(exe) + strlen("cmndhelp.txt") >= MAX_PATH) return false;
    strcpy(out, exe);
    strcat(out, "cmndhelp.txt");
    return true;
}

bool cmdHelpFromLine(const char* line, const char* word, GmHandle* out)
{
    if (out) *out = nullptr;
    if (!line || !word || !word[0]) return false;
    std::string s(line, strnlen(line, 1023));
    s = trim(s);
    if (s.empty() || s[0] == ';') return false;
    std::vector<std::string> parts;
    size_t i = 0;
    // At most three splits are made, so a fourth part keeps any further "::" as text:
    // "w::a::b::c::d" gives w, a, b and "c::d".
    while (parts.size() < 3) {
        const size_t at = s.find("::", i);
        if (at == std::string::npos) break;
        parts.push_back(s.substr(i, at - i));
        i = at + 2;
    }
    parts.push_back(s.substr(i));
    if (parts.size() < 2 || _stricmp(trim(parts[0]).c_str(), word) != 0) return false;
    // The first help line is taken even when empty, while later empty ones are skipped:
    // "w::a::::c" becomes a, CR LF, c.
    std::string text = parts[1];
    for (size_t k = 2; k < parts.size(); ++k)
        if (!parts[k].empty()) text += "\r\n" + parts[k];
    if (out) *out = gmFromStr(text.c_str());
    return true;
}

GmHandle cmdHelpText(const char* path, const char* word)
{
    if (!path || !word || !word[0] || !flExists(path)) return nullptr;
    GmHandle bytes = flLoadFile(path, false);
    if (!bytes) return nullptr;
    std::string all;
    {
        // The inner scope ends the lock before the block is freed; from then on only the copy in
        // all is read.
        GmLock<char> p(bytes);
        all.assign(p.get(), gmSize(bytes));
    }
    gmFree(bytes);
    size_t i = 0;
    while (i < all.size()) {
        size_t end = all.find('\n', i);
        if (end == std::string::npos) end = all.size();
        // Only the first 1023 bytes of a line count, but the next line is still found from the
        // real line end. A CR before the LF is trimmed in cmdHelpFromLine.
        const std::string line = all.substr(i, std::min<size_t>(end - i, 1023));
        GmHandle out = nullptr;
        if (cmdHelpFromLine(line.c_str(), word, &out)) return out;
        i = end + 1;
    }
    return nullptr;
}

GmHandle hypAppendWord(GmHandle text, const char* word)
{
    if (!word || !word[0]) return text;
    // The old text is copied out first because the block may move when it is resized. With no text
    // at all, "w" gives " w", leading blank included.
    std::string s;
    if (text) {
        GmLock<char> p(text);
        if (p) s.assign(p.get(), strnlen(p.get(), gmSize(text)));
    }
    s += ' ';
    s += word;
    GmHandle h = gmReAlloc(text, static_cast<int32_t>(s.size() + 1));
    if (!h) return text;
    GmLock<char> p(h);
    memcpy(p.get(), s.c_str(), s.size() + 1);
    return h;
}

bool clipSetText(HWND window, GmHandle block)
{
    if (!block) return false;
    // The text is measured before the clipboard is opened, so a block that cannot be locked leaves
    // the clipboard's contents alone.
    size_t n;
    {
        GmLock<char> p(block);
        if (!p) return false;
        n = strnlen(p.get(), gmSize(block));
    }
    if (!wndOpenClipboard(window)) return false;
    EmptyClipboard();
    // The clipboard takes a global block of its own; the caller's block is
    // freed here once its text has been handed over.
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, n + 1);
    bool ok = false;
    if (g) {
        char* q = static_cast<char*>(GlobalLock(g));
        {
            GmLock<char> p(block);
            memcpy(q, p.get(), n);
        }
        q[n] = 0;
        GlobalUnlock(g);
        ok = SetClipboardData(CF_TEXT, g) != nullptr;
        // Once SetClipboardData succeeds the system owns the global block; only a refused one is
        // freed here.
        if (!ok) GlobalFree(g);
    }
    CloseClipboard();
    if (ok) gmFree(block);
    return ok;
}
