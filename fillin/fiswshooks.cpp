// The page view's fill-in table, filled from this library.
#include "fillin/fiswshooks.h"
#include "fillin/fdolink.h"
#include "workspace/wsfillhooks.h"

void fisInstallWsHooks()
{
    WsFillHooks h = {};
    h.linkText = fdoGetLinkText;
    h.displayFlags = fdoGetDisplayFlags;
    h.displayAlign = fdoGetDisplayAlign;
    wsSetFillHooks(&h);
}
