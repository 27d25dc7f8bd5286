// Which printer: checks of DEVNAMES and DEVMODE blocks, comparisons with
// the system default, the DevNamesBlock stamp and the device name.
//
// DEVNAMES: four WORDs (driver, device and output offsets in bytes from the
// block's start, then a default flag), followed by the NUL-terminated names.
#include "foundation/prnstate.h"
#include <commdlg.h>
#include <cstring>

namespace {
const uint32_t kDevNamesHead = 8;
// dmSize must reach past dmCopies, the last field this layer writes.
const uint32_t kDevModeMin = offsetof(DEVMODEA, dmFormName);

uint16_t word(const unsigned char* p, int i)
{
    uint16_t w;
    memcpy(&w, p + 2 * i, 2);
    return w;
}
}  // namespace

bool prnDevNamesValid(const void* p, uint32_t size)
{
    if (!p || size <= kDevNamesHead) return false;
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (int i = 0; i < 3; ++i) {
        uint16_t off = word(b, i);
        if (off < kDevNamesHead || off >= size) return false;
        if (!memchr(b + off, 0, size - off)) return false;
    }
    return true;
}

bool prnDevModeValid(const void* p, uint32_t size)
{
    if (!p || size < kDevModeMin) return false;
    DEVMODEA dm;
    memcpy(&dm, p, kDevModeMin);
    return dm.dmSize >= kDevModeMin &&
           static_cast<uint32_t>(dm.dmSize) + dm.dmDriverExtra <= size;
}

DevNamesView::DevNamesView(GmHandle h)
    : lock_(h), size_(gmSize(h)), ok_(lock_ && prnDevNamesValid(lock_.get(), size_))
{
}

uint16_t DevNamesView::offset(int i) const { return word(lock_.get(), i); }

const char* DevNamesView::name(int i) const
{
    return reinterpret_cast<const char*>(lock_.get() + offset(i));
}

bool prnGetDefault(GmHandle* devNames, GmHandle* devMode)
{
    GmHandle dm = nullptr, dn = nullptr;
    HDC none = nullptr;
    bool ok = prnBackend().printDlg(nullptr, PD_RETURNDEFAULT, &dm, &dn, &none);
    if (none) prnBackend().deleteDC(none);
    if (!ok || !dm || !dn) {
        gmFree(dm);
        gmFree(dn);
        *devNames = *devMode = nullptr;
        return false;
    }
    *devNames = dn;
    *devMode = dm;
    return true;
}

bool prnIsDefault()
{
    PrnState& s = prnState();
    if (!s.devNames || !s.devMode) return false;
    GmHandle dn, dm;
    if (!prnGetDefault(&dn, &dm)) return false;
    bool same = prnSameDevNames(s.devNames, dn) && prnSameDevMode(s.devMode, dm);
    gmFree(dn);
    gmFree(dm);
    return same;
}

bool prnSameDevNames(GmHandle a, GmHandle b)
{
    DevNamesView x(a), y(b);
    if (!x || !y) return false;
    for (int i = 0; i < 3; ++i)
        if (lstrcmpiA(x.name(i), y.name(i)) != 0) return false;
    return true;
}

bool prnSameDevMode(GmHandle a, GmHandle b)
{
    uint32_t na = gmSize(a), nb = gmSize(b);
    GmLock<DEVMODEA> x(a), y(b);
    if (!x || !y || na < kDevModeMin || nb < kDevModeMin) return false;
    if (x->dmSize != y->dmSize) return false;
    return memcmp(x.get(), y.get(), na < nb ? na : nb) == 0;
}

GmHandle prnDevNamesBlock(GmHandle devNames)
{
    DevNamesView v(devNames);
    if (!v) return nullptr;
    int last = 0;
    for (int i = 1; i < 3; ++i)
        if (v.offset(i) > v.offset(last)) last = i;
    uint32_t n = v.offset(last) + static_cast<uint32_t>(strlen(v.name(last))) + 9;
    GmHandle h = gmReAlloc(nullptr, static_cast<int32_t>(n + 6));
    if (!h) return nullptr;
    GmLock<unsigned char> p(h);
    int32_t length = static_cast<int32_t>(n + 6);
    int16_t type = kDevNamesBlockType;
    memcpy(p.get(), &length, 4);
    memcpy(p.get() + 4, &type, 2);
    // Bytes past the end of the source stay zero.
    memcpy(p.get() + 6, v.bytes(), n < v.size() ? n : v.size());
    return h;
}

GmHandle prnCurDevNamesBlock() { return prnDevNamesBlock(prnState().devNames); }

bool prnGetDeviceName(GmHandle devNames, char* buf, int size)
{
    if (!buf || size <= 0) return false;
    buf[0] = 0;
    DevNamesView v(devNames);
    if (!v) return false;
    size_t n = strnlen(v.device(), static_cast<size_t>(size - 1));
    memcpy(buf, v.device(), n);
    buf[n] = 0;
    return n > 0;
}

int prnCurDeviceName(char* buf, int size)
{
    prnGetDeviceName(prnState().devNames, buf, size);
    return buf && size > 0 ? static_cast<int>(strlen(buf)) : 0;
}
