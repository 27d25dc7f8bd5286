#include "tests/foundation/fakeprinter.h"
#include <commdlg.h>
#include <algorithm>
#include <cstring>

namespace {
FakePrinter* g_fake = nullptr;

bool known(const char* device)
{
    return device && std::find(g_fake->devices.begin(), g_fake->devices.end(), device) !=
                         g_fake->devices.end();
}

bool fakePrintDlg(HWND, DWORD flags, GmHandle* devMode, GmHandle* devNames, HDC* ic)
{
    FakePrinter& f = *g_fake;
    f.dialogFlags.push_back(flags);
    *devMode = *devNames = nullptr;
    *ic = nullptr;
    if (!f.hasPrinter) {
        f.error = 4104;
        return false;
    }
    if ((flags & PD_PRINTSETUP) && f.setupCancels) {
        f.error = 0;
        return false;
    }
    const std::string& device = (flags & PD_PRINTSETUP) ? f.setupChoice : f.defaultDevice;
    *devMode = FakePrinter::makeDevMode(device);
    *devNames = FakePrinter::makeDevNames("fakedrv", device, "FILE:");
    if (flags & PD_RETURNIC) *ic = f.makeDC();
    f.error = 0;
    return true;
}

DWORD fakeError() { return g_fake->error; }

HDC fakeCreateIC(const char*, const char* device, const char*, const DEVMODEA*)
{
    return known(device) ? g_fake->makeDC() : nullptr;
}

HDC fakeCreateDC(const char*, const char* device, const char*, const DEVMODEA* dm)
{
    if (!known(device)) return nullptr;
    g_fake->dcModes.push_back(*dm);
    return g_fake->makeDC();
}

HDC fakeResetDC(HDC dc, const DEVMODEA* dm)
{
    if (g_fake->failReset) return nullptr;
    g_fake->dcModes.push_back(*dm);
    return dc;
}

bool fakeDeleteDC(HDC dc)
{
    if (!g_fake->live.erase(dc)) return false;
    DeleteEnhMetaFile(CloseEnhMetaFile(dc));
    return true;
}

int fakeCaps(HDC dc, int index)
{
    if (!g_fake->live.count(dc)) return GetDeviceCaps(dc, index);
    switch (index) {
    case LOGPIXELSX: return FakePrinter::kResX;
    case LOGPIXELSY: return FakePrinter::kResY;
    case PHYSICALOFFSETX: return FakePrinter::kOffX;
    case PHYSICALOFFSETY: return FakePrinter::kOffY;
    case PHYSICALWIDTH: return FakePrinter::kPhysW;
    case PHYSICALHEIGHT: return FakePrinter::kPhysH;
    default: return GetDeviceCaps(dc, index);
    }
}

int fakeDeviceCaps(const char* device, const char*, WORD, char*, const DEVMODEA*)
{
    return known(device) ? 42 : -1;
}

const PrnBackend kFake = {fakePrintDlg, fakeError,    fakeCreateIC, fakeCreateDC,
                          fakeResetDC,  fakeDeleteDC, fakeCaps,     fakeDeviceCaps};
}  // namespace

FakePrinter::FakePrinter() : previous_(prnSetBackend(&kFake)) { g_fake = this; }

FakePrinter::~FakePrinter()
{
    prnFree();
    for (HDC dc : live) DeleteEnhMetaFile(CloseEnhMetaFile(dc));
    prnSetBackend(previous_);
    g_fake = nullptr;
}

HDC FakePrinter::makeDC()
{
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    if (dc) live.insert(dc);
    return dc;
}

GmHandle FakePrinter::makeDevMode(const std::string& device)
{
    const int extra = 16;
    GmHandle h = gmReAlloc(nullptr, sizeof(DEVMODEA) + extra);
    GmLock<unsigned char> p(h);
    DEVMODEA dm = {};
    strncpy(reinterpret_cast<char*>(dm.dmDeviceName), device.c_str(), CCHDEVICENAME - 1);
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmSize = sizeof(DEVMODEA);
    dm.dmDriverExtra = extra;
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    dm.dmPaperSize = DMPAPER_LETTER;
    dm.dmCopies = 1;
    memcpy(p.get(), &dm, sizeof dm);
    for (int i = 0; i < extra; ++i) p.get()[sizeof dm + i] = static_cast<unsigned char>(0xA0 + i);
    return h;
}

GmHandle FakePrinter::makeDevNames(const std::string& driver, const std::string& device,
                                   const std::string& output)
{
    std::string names = driver + '\0' + device + '\0' + output + '\0';
    uint16_t head[4] = {8, static_cast<uint16_t>(8 + driver.size() + 1),
                        static_cast<uint16_t>(8 + driver.size() + device.size() + 2), 0};
    GmHandle h = gmReAlloc(nullptr, static_cast<int32_t>(8 + names.size()));
    GmLock<unsigned char> p(h);
    memcpy(p.get(), head, 8);
    memcpy(p.get() + 8, names.data(), names.size());
    return h;
}

std::string storedDevice()
{
    char name[64];
    prnCurDeviceName(name, sizeof name);
    return name;
}
