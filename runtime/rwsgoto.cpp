// Select Page, the focus moved to a named field, the plain page opening.
#include "runtime/rwsgoto.h"
#include <cstring>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibenter.h"
#include "fillin/ibinplace.h"
#include "fillin/ibsetup.h"
#include "model/obj.h"
#include "model/pfile.h"
#include "runtime/rwsforms.h"
#include "runtime/rwspagecmd.h"
#include "workspace/pgcmd.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// An empty answer, from no titles or a failed lock, makes rwsSelectPage stop before its dialog.
std::string pageTitles(HWND page)
{
    GmHandle list = qzfPageTitles(wsGetState(page));
    std::string out;
    {
        GmLock<char> p(list);
        // The block's size bounds the scan, so titles without a closing NUL are not read past the
        // block.
        if (p) out.assign(p.get(), strnlen(p.get(), gmSize(list)));
    }
    gmFree(list);
    return out;
}

std::string nameOf(GmHandle obj)
{
    char name[32] = "";
    if (obj) obGetName(obj, name);
    name[31] = 0;
    return name;
}

// A box outside 0 to count - 1, or a list that cannot be locked, counts as hidden, so rwsGoToField
// refuses it.
bool boxHidden(HWND page, int16_t box)
{
    const int16_t n = ibCount(page);
    InputBoxRec* b = box >= 0 && box < n ? ibLockList(page) : nullptr;
    if (!b) return true;
    const bool hidden = ibIsHidden(&b[box]);
    ibUnlockList(page);
    return hidden;
}
}  // namespace

int rwsSelectPage(HWND page, LPARAM)
{
    if (!page || !wsGetForm(page)) return 0;
    const std::string titles = pageTitles(page);
    if (titles.empty()) return 0;
    const int cur = wsGetCurPageIndex(page);
    int index = cur;
    // The page window can be gone once the dialog returns, so it is checked before being used
    // again.
    if (!dlgSelectPage(page, "Select Page", titles.c_str(), &index) || !IsWindow(page)) return 0;
    if (index == cur) return 0;
    return rwsGoToPage(page, static_cast<int16_t>(index));
}

// The first match wins: "NAME" in {"", "Name", "name"} gives 1.
int rwsTabEntryNamed(const std::vector<std::string>& names, const char* name)
{
    if (!name || !name[0]) return -1;
    for (size_t i = 0; i < names.size(); ++i)
        if (_stricmp(names[i].c_str(), name) == 0) return static_cast<int>(i);
    return -1;
}

int rwsGoToField(HWND page, const char* name)
{
    int16_t count = 0;
    if (!page || !fisGetButtonList(page, &count) || count <= 0) return 0;
    std::vector<FisButtonEntry> entries;
    {
        FisButtonEntry* e = fisLockButtonList(page, &count);
        // Copied so that the list is unlocked before the calls below.
        if (e) entries.assign(e, e + count);
        if (e) fisUnlockButtonList(page);
    }
    std::vector<std::string> names;
    // An entry without an object adds an empty name, keeping names and entries at the same
    // indexes.
    for (const FisButtonEntry& e : entries) names.push_back(nameOf(e.object));
    const int i = rwsTabEntryNamed(names, name);
    if (i < 0) return 0;
    const FisButtonEntry& e = entries[static_cast<size_t>(i)];
    // A negative box marks a button, which has only its object to ask.
    if (e.box < 0 ? ibObjIsHidden(e.object) : boxHidden(page, e.box)) return 0;
    ibEndTextEdit(page, 1);
    if (!IsWindow(page)) return 0;
    // Buttons are addressed by tab position, fields by box number.
    if (e.box < 0) return rwsTabFocus(page, static_cast<int16_t>(i));
    rwsTabClearButton(page, 0);
    return ibActivate(page, e.box, PagePoint{0, 0}) ? 1 : 0;
}

int rwsOpenPage(HWND page, int16_t n, bool entry, int history)
{
    return rwsOpenPageEx(page, n, entry, history, false);
}
