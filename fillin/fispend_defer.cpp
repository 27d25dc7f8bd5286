// Deferred scripts: blocks posted to a page window with command 9207 and
// run when it arrives. The blocks in flight are remembered, so that a
// command 9207 from elsewhere is never taken for one.
#include "fillin/fispend_defer.h"
#include <set>
#include "fillin/fishooks.h"

namespace {
enum { kRunDeferredScript = 9207 };

// Window messages are handled on the one user-interface thread.
std::set<GmHandle>& posted()
{
    static std::set<GmHandle> blocks;
    return blocks;
}
}  // namespace

GmHandle ibDeferScript(int16_t box, const char* text)
{
    GmHandle t = gmFromStr(text ? text : "");
    if (!t) return nullptr;
    const IbDeferredScript d = {box, t};
    GmHandle block = gmFromBytes(&d, static_cast<int32_t>(sizeof d));
    if (!block) gmFree(t);
    return block;
}

void ibFreeDeferredScript(GmHandle block)
{
    if (!block) return;
    IbDeferredScript d = {-1, nullptr};
    {
        GmLock<IbDeferredScript> p(block);
        if (p && gmSize(block) >= sizeof d) d = *p.get();
    }
    gmFree(d.text);
    gmFree(block);
}

bool ibPostScript(HWND w, GmHandle block)
{
    if (ibIsPostedScript(block)) return false;   // already on its way
    if (block && w) {
        posted().insert(block);
        if (PostMessageA(w, WM_COMMAND, kRunDeferredScript, reinterpret_cast<LPARAM>(block))) return true;
        posted().erase(block);
    }
    ibFreeDeferredScript(block);
    return false;
}

bool ibIsPostedScript(GmHandle block) { return block && posted().count(block) != 0; }

int ibRunDeferredScript(HWND w, GmHandle block)
{
    if (!ibIsPostedScript(block)) return 0;
    posted().erase(block);
    IbDeferredScript d = {-1, nullptr};
    {
        GmLock<IbDeferredScript> p(block);
        if (p && gmSize(block) >= sizeof d) d = *p.get();
    }
    gmFree(block);
    if (!d.text) return 0;
    // The hook takes the text over.
    return fisHooks().rcmdRunScript(w, d.box, d.text);
}
