// hide and show: boxes of the current page through the fill-in engine, any
// other object of the page through its hide flag, with its members.
#include <cstring>
#include <string>
#include "fillin/ibhidden.h"
#include "foundation/map.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmddispatch.h"
#include "rtcommands/rcmdfield.h"
#include "rtcommands/rcmdlines.h"
#include "rtcommands/rcmdscript.h"
#include "workspace/wspage.h"

namespace {
enum : int16_t { kIdHideCmd = 20308 };

// The flag on the object and every member below it; the walk stops at the
// tree's depth limit so that a damaged tree cannot run it away.
void setHiddenDeep(GmHandle h, bool on, int depth)
{
    if (!h || depth > kObMaxTreeDepth) return;
    obSetHidden(h, on);
    GmHandle child = nullptr;
    {
        GmLock<ObjRec> r(h);
        if (r) child = r->firstChild;
    }
    while (child) {
        setHiddenDeep(child, on, depth + 1);
        GmLock<ObjRec> r(child);
        child = r ? r->nextSibling : nullptr;
    }
}

void hideObject(HWND w, GmHandle object, bool on)
{
    PageRect area;
    obGetRect(object, &area);
    setHiddenDeep(object, on, 0);
    wndInvalidatePage(w, &area, TRUE);
}
}  // namespace

int16_t rcmdHideShow(const RcmdCall& c)
{
    const bool hide = c.id == kIdHideCmd;
    int32_t count = 0;
    int error = 0;
    if (!c.arg) return kRcmdFailed;
    GmHandle list = rcmdWordList(c.arg, '\n', &count, &error);
    if (!list) return kRcmdFailed;
    std::string words;
    {
        GmLock<char> p(list);
        if (p) words.assign(p.get(), strnlen(p.get(), gmSize(list)));
    }
    gmFree(list);
    const int16_t current = wsGetCurPageIndex(c.page);
    bool any = false;
    size_t at = 0;
    while (at < words.size()) {
        size_t end = words.find('\n', at);
        if (end == std::string::npos) end = words.size();
        const std::string word = words.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        int16_t page = -1;
        InputBoxRec box = {};
        box.index = -1;
        rcmdGetFieldRef(c.page, word.c_str(), &page, &box);
        if (page != current || page < 0) continue;
        if (box.index >= 0) {
            any = ibSetHidden(c.page, box.index, hide) || any;
        } else if (box.object) {
            hideObject(c.page, box.object, hide);
            any = true;
        }
    }
    return any ? kRcmdDone : kRcmdFailed;
}
