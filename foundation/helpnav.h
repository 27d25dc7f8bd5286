// Where a help page's link leads, and the pages visited (for Back).
#pragma once
#include <string>
#include <vector>

enum HelpLinkKind { kHelpLinkNone = 0, kHelpLinkPage, kHelpLinkOutside };

// The target of href written on the page at path: another page (its path,
// relative names taken from the page's folder, '/' read as '\'), a place
// outside the help (an address with a scheme such as "http:", handed on as
// written) or none (empty, or a place on the same page).
HelpLinkKind hlpResolveLink(const std::string& page, const std::string& href, std::string* target);

// The page shown and those before it.
struct HelpHistory {
    std::string current;
    std::vector<std::string> back;   // the last is the page Back returns to
};
// A new page shown: the one before goes on the Back list (the same page
// again adds nothing).
void hlpHistoryGo(HelpHistory* h, const std::string& page);
// Back: answers the page to show again and makes it current; empty when
// there is none.
std::string hlpHistoryBack(HelpHistory* h);
