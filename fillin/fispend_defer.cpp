// Thin version: a script posted to the page window to run later (a
// deferred script block), until buttons and their deferred runs land.
#include "fillin/fispend_defer.h"
#include "fillin/fishooks.h"

namespace {
enum { kRunDeferredScript = 9207 };
}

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
    if (block && w && PostMessageA(w, WM_COMMAND, kRunDeferredScript, reinterpret_cast<LPARAM>(block))) return true;
    ibFreeDeferredScript(block);
    return false;
}

int ibRunDeferredScript(HWND w, GmHandle block)
{
    if (!block) return 0;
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
