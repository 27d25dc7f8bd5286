// Thin version: the slide-show effect dialog answers Cancel until it lands.
#include "workspace/efxthin.h"
#include <cstring>

GmHandle efxDefaults()
{
    GmHandle h = gmReAlloc(nullptr, kEfxRecSize);
    if (GmLock<unsigned char> p{h}) {
        const int32_t len = kEfxRecSize;
        memcpy(p.get(), &len, 4);
    }
    return h;
}

int efxDlg(HWND, GmHandle) { return 0; }

int32_t efxGetCode(GmHandle effect)
{
    GmLock<unsigned char> p(effect);
    if (!p || gmSize(effect) < uint32_t(kEfxCodeOffset + 4)) return 0;
    int32_t code;
    memcpy(&code, p.get() + kEfxCodeOffset, 4);
    return code;
}
