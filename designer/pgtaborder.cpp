// Set Tab Order on the current page.
#include "designer/pgtaborder.h"
#include <cstring>
#include <vector>
#include "designer/taborder.h"
#include "editing/udstep.h"
#include "fillin/ibbuild.h"
#include "foundation/msg.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/pg.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Works out the order in which the tab key visits the named objects of a page and lets the user
// edit it. pgCmdTabOrder takes the default order by position, merges the page's stored order into
// it, runs the dialog on the result and stores the edited list, or clears the stored one when the
// default is chosen. Between these steps a list is plain text with one name a line, which
// splitLines and joinLines turn into a vector and back.
std::vector<std::string> splitLines(const std::string& s)
{
    std::vector<std::string> out;
    size_t at = 0;
    // Running up to and including the size gives one last empty item, which is dropped: "A\r\nB\n"
    // yields A and B, then at becomes 6 and the loop ends.
    while (at <= s.size()) {
        size_t lf = s.find('\n', at);
        if (lf == std::string::npos) lf = s.size();
        std::string item = s.substr(at, lf - at);
        if (!item.empty() && item.back() == '\r') item.pop_back();
        if (!item.empty()) out.push_back(item);
        at = lf + 1;
    }
    return out;
}

bool sameName(const std::string& a, const std::string& b) { return _stricmp(a.c_str(), b.c_str()) == 0; }

bool contains(const std::vector<std::string>& list, const std::string& name)
{
    for (const std::string& s : list)
        if (sameName(s, name)) return true;
    return false;
}

std::string joinLines(const std::vector<std::string>& list)
{
    std::string out;
    for (const std::string& s : list) {
        if (!out.empty()) out += '\n';
        out += s;
    }
    return out;
}

std::string textOf(GmHandle h)
{
    // The text may fill its block without a NUL, so the block's size bounds the scan.
    GmLock<char> p(h);
    return p ? std::string(p.get(), strnlen(p.get(), gmSize(h))) : std::string();
}
}  // namespace

// Stored C, X, a, c with defaults A, B, C gives C, a, B: X is not present, the second c is a
// duplicate, and the stored spelling of a is kept.
std::string tabMergeOrder(const std::string& stored, const std::string& defaults)
{
    const std::vector<std::string> present = splitLines(defaults);
    std::vector<std::string> out;
    for (const std::string& s : splitLines(stored))
        if (contains(present, s) && !contains(out, s)) out.push_back(s);
    for (const std::string& s : present)
        if (!contains(out, s)) out.push_back(s);
    return joinLines(out);
}

std::string pgDefaultTabOrder(HWND view, int* count)
{
    int16_t n = 0;
    GmHandle objs = ibCollectObjects(true, wsGetCurPage(view), &n);
    // Unnamed objects count here although the text leaves them out, so a non-zero count can come
    // with an empty list.
    if (count) *count = objs ? n : 0;
    if (!objs) return std::string();
    obSortByPosition(objs, n);
    std::vector<std::string> names;
    if (GmLock<GmHandle> p{objs}) {
        for (int i = 0; i < n; ++i) {
            char name[32];
            obGetName(p.get()[i], name);
            if (name[0]) names.push_back(name);
        }
    }
    gmFree(objs);
    return joinLines(names);
}

int pgCmdTabOrder(HWND view)
{
    udClear(view);
    int count = 0;
    const std::string defaults = pgDefaultTabOrder(view, &count);
    if (count == 0) {
        msgMessage(view, "There are no fields nor buttons for tabbing in runtime.", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    GmHandle page = wsGetCurPage(view);
    GmHandle stored = pgGetTabOrder(page);
    const std::string start = stored ? tabMergeOrder(textOf(stored), defaults) : defaults;
    // The handle from pgGetTabOrder is freed here once its text has been merged.
    gmFree(stored);
    // The dialog's lists end each name with the separator.
    GmHandle names = gmFromStr((start + "\n").c_str());
    if (!names) return 0;
    int useDefault = 0;
    const std::string defaultList = defaults + "\n";
    const int ok = tabOrderDialog(view, "Set Tab Order", names, '\n', defaultList.c_str(), &useDefault);
    if (ok <= 0) {
        gmFree(names);
        return 0;
    }
    if (useDefault) {
        // Null is stored instead of the default names, because a stored copy would keep its order
        // in tabMergeOrder when objects are moved later.
        pgSetTabOrder(page, nullptr);
    } else {
        // The list is kept without trailing separators or terminator.
        std::string edited = joinLines(splitLines(textOf(names)));
        GmHandle text = gmFromStr(edited.c_str());
        pgSetTabOrder(page, text);
        gmFree(text);
    }
    gmFree(names);
    wsSetModified(view);
    return 1;
}
