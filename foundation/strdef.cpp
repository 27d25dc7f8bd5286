/*
 * Takes apart texts made of "name::value" lines: lists the names, finds a line or its value, and
 * lets the user choose a name in a dialog. The list and search functions first copy the text into
 * separate strings, then cut each line at its first "::", so a value may itself contain "::".
 * defChoose chains them: names into a list, the list into a dialog, the chosen name back into the
 * same text for its value. strDefText instead treats its text as one definition and cuts at the
 * last "::".
 */
#include "foundation/strdef.h"
#include <cstring>
#include <string>
#include <vector>
#include "foundation/dlist.h"
#include "foundation/sel.h"

namespace {
// Lines of a text: LF ends a line, a CR before it belongs to the line end.
std::vector<std::string> linesOf(const char* text, char delim = '\n')
{
    std::vector<std::string> out;
    if (!text) return out;
    const char* p = text;
    // A delimiter at the very end adds no empty line, but one in the middle does: "a", LF, LF,
    // "b", LF gives "a", "" and "b".
    while (*p) {
        const char* end = strchr(p, delim);
        std::string line(p, end ? static_cast<size_t>(end - p) : strlen(p));
        if (delim == '\n' && !line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        if (!end) break;
        p = end + 1;
    }
    return out;
}

GmHandle blockFromString(const std::string& s) { return s.empty() ? nullptr : gmFromStr(s.c_str()); }
}  // namespace

GmHandle strDefNames(const char* text, char delim)
{
    GmHandle list = nullptr;
    for (const std::string& line : linesOf(text)) {
        if (line.empty()) continue;
        size_t at = line.find("::");
        GmHandle grown = dlAppend(list, delim, line.substr(0, at).c_str());
        if (grown) list = grown;
    }
    return list;
}

GmHandle strLookupDef(const char* text, const char* name)
{
    if (!name) return nullptr;
    for (const std::string& line : linesOf(text)) {
        size_t at = line.find("::");
        if (at == std::string::npos) {
            // An equal line without "::" ends the search with no value, even if a later line
            // defines the same name.
            if (line == name) return nullptr;
            continue;
        }
        if (line.compare(0, at, name) == 0 && strlen(name) == at) return blockFromString(line.substr(at + 2));
    }
    return nullptr;
}

GmHandle strDefText(const char* text)
{
    if (!text) return nullptr;
    std::string s(text);
    size_t last = s.rfind("::");
    if (last == std::string::npos) return gmFromStr(("\r\n" + s).c_str());
    std::string head = s.substr(0, last);
    std::string joined;
    size_t p = 0;
    // Drops each "::" left in the head, so "a::b::c" becomes "ab", a line end and "c".
    for (;;) {
        size_t at = head.find("::", p);
        joined += head.substr(p, at == std::string::npos ? std::string::npos : at - p);
        if (at == std::string::npos) break;
        p = at + 2;
    }
    return gmFromStr((joined + "\r\n" + s.substr(last + 2)).c_str());
}

GmHandle strDefTextOf(GmHandle buffer)
{
    GmLock<char> p(buffer);
    if (!p) return nullptr;
    std::string s(p.get(), strnlen(p.get(), gmSize(buffer)));
    return strDefText(s.c_str());
}

GmHandle defChoose(HWND owner, const char* title, const char* text, bool plain, GmHandle* value)
{
    // Cleared first, so the caller finds no value after Cancel or for a name without one.
    if (value) *value = nullptr;
    GmHandle names = strDefNames(text, '\n');
    GmHandle chosen = plain ? lbxSelect(owner, title, names, '\n') : lbxSelectNoSort(owner, title, names, '\n');
    gmFree(names);
    if (chosen && value) {
        GmLock<char> p(chosen);
        *value = strLookupDef(text, p.get());
    }
    return chosen;
}

// Here delim separates the lines of the input; in strDefNames it separates the names of the
// result. Lines without "::" are left out here but count as names there.
void strListDefNames(HWND list, const char* text, char delim)
{
    for (const std::string& line : linesOf(text, delim)) {
        size_t at = line.find("::");
        if (at == std::string::npos) continue;
        lbAddString(list, line.substr(0, at).c_str());
    }
}

GmHandle strFindDefLine(const char* text, const char* name, char delim)
{
    if (!name) return nullptr;
    for (const std::string& line : linesOf(text, delim)) {
        size_t at = line.find("::");
        if (at == std::string::npos) continue;
        if (_stricmp(line.substr(0, at).c_str(), name) == 0) return blockFromString(line);
    }
    return nullptr;
}

int32_t strDefValue(char* line)
{
    if (!line) return 0;
    char* at = strstr(line, "::");
    if (!at) return 0;
    size_t n = strlen(at + 2);
    // The ranges can overlap; n + 1 takes the NUL along.
    memmove(line, at + 2, n + 1);
    return static_cast<int32_t>(n);
}
