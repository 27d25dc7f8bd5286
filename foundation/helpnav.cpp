// Help links and the Back list (foundation/helpnav.h).
#include "foundation/helpnav.h"

namespace {
// Once the list grows past this, the oldest page is dropped from the front, so the 101st entry
// pushes out the first.
const size_t kMaxBack = 100;

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "http:", "mailto:" and the like; a drive letter ("C:") is no scheme.
bool hasScheme(const std::string& s)
{
    // '+', '-' and '.' count only after a first letter, and digits end the run.
    size_t k = 0;
    while (k < s.size() && (isLetter(s[k]) || (k > 0 && (s[k] == '+' || s[k] == '-' || s[k] == '.')))) ++k;
    // "C:" stops at k = 1 and is taken as a drive, "http:" at k = 4 passes.
    return k >= 2 && k < s.size() && s[k] == ':';
}
}  // namespace

HelpLinkKind hlpResolveLink(const std::string& page, const std::string& href, std::string* target)
{
    if (hasScheme(href)) {
        *target = href;
        return kHelpLinkOutside;
    }
    // "a.htm#b" leaves "a.htm"; "#b" leaves nothing, and *target is then not written.
    std::string name = href.substr(0, href.find('#'));
    if (name.empty()) return kHelpLinkNone;
    for (char& c : name)
        if (c == '/') c = '\\';
    const bool absolute = name[0] == '\\' || (name.size() > 1 && isLetter(name[0]) && name[1] == ':');
    if (absolute) {
        *target = name;
        return kHelpLinkPage;
    }
    // The folder keeps its backslash: "C:\h\a.htm" with "b.htm" gives "C:\h\b.htm".
    const size_t slash = page.find_last_of('\\');
    *target = (slash == std::string::npos ? std::string() : page.substr(0, slash + 1)) + name;
    return kHelpLinkPage;
}

void hlpHistoryGo(HelpHistory* h, const std::string& page)
{
    if (page == h->current) return;
    if (!h->current.empty()) {
        h->back.push_back(h->current);
        if (h->back.size() > kMaxBack) h->back.erase(h->back.begin());
    }
    h->current = page;
}

std::string hlpHistoryBack(HelpHistory* h)
{
    if (h->back.empty()) return std::string();
    h->current = h->back.back();
    h->back.pop_back();
    return h->current;
}
