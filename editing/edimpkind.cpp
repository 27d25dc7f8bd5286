// Which reader a file goes to, and the Import dialog that asks for it.
#include "editing/edimport.h"
#include <commdlg.h>
#include <cstring>
#include <string>
#include "foundation/fldlg.h"
#include "foundation/flfile.h"

const char kImpFilter[] =
    "All Image File|*.bmp;*.cal;*.dcx;*.dib;*.emf;*.eps;*.fpx;*.gif;*.ico;*.img;*.jpg;*.jff;*.jtf;"
    "*.pcd;*.pcx;*.qz;*.tga;*.tif;*.txt;*.wmf;|"
    "All (*.*)|*.*|"
    "Bitmap (*.bmp)|*.bmp;*.dib|"
    "Enhanced Metafile (*.emf)|*.emf|"
    "FlashPix (*fpx)|*.fpx|"
    "GEM Image (*.img)|*.img|"
    "Icon (*.ico)|*.ico|"
    "JPEG (*.jpg)|*.jpg;*.jff;*.jtf|"
    "Quillvane Page(*.qz)|*.qz|"
    "PCX (*.pcx)|*.pcx|"
    "Photo CD (*.pcd)|*.pcd|"
    "PostScript Raster (*.eps)|*.eps|"
    "TGA (*.tga)|*.tga|"
    "TIFF (*.tif)|*.tif|"
    "Text (*.txt)|*.txt|"
    "Win Metafile(*.wmf)|*.wmf|";

namespace {
const struct {
    const char* ext;
    int16_t kind;
} kExts[] = {
    {"bmp", kImpBmp}, {"emf", kImpEmf}, {"eps", kImpEps}, {"fpx", kImpFpx}, {"ico", kImpIco},
    {"img", kImpImg}, {"jpg", kImpJpg}, {"pcx", kImpPcx}, {"pcd", kImpPcd}, {"png", kImpPng},
    {"qz", kImpPage}, {"tga", kImpTga}, {"tif", kImpTif}, {"txt", kImpText}, {"wmf", kImpWmf},
};

// The dialog's filter entry, kept from one import to the next (0-based).
int g_filterIndex = 0;

// The extension of the file name part, without its dot; none without one.
const char* extOf(const char* path)
{
    if (!path) return nullptr;
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    const char* dot = strrchr(name, '.');
    return dot ? dot + 1 : nullptr;
}
}  // namespace

int16_t impKindOfExt(const char* ext)
{
    if (!ext) return kImpByContent;
    if (*ext == '.') ++ext;
    for (const auto& e : kExts)
        if (_stricmp(ext, e.ext) == 0) return e.kind;
    return kImpByContent;
}

int16_t impKindOfFile(const char* path)
{
    const char* ext = extOf(path);
    return ext ? impKindOfExt(ext) : kImpByContent;
}

int impGetFilterIndex() { return g_filterIndex; }
void impSetFilterIndex(int index) { g_filterIndex = index < 0 ? 0 : index; }

bool impAskFile(HWND owner, const char* title, char* path, int16_t* kind)
{
    if (!path) return false;
    std::string filter = kImpFilter;
    flFilterFromBars(&filter[0]);
    path[0] = 0;
    OPENFILENAMEA ofn;
    memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(g_filterIndex + 1);
    ofn.lpstrFile = path;
    ofn.nMaxFile = kFlPathMax;
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!flRunDialog(false, &ofn)) return false;
    path[kFlPathMax - 1] = 0;
    g_filterIndex = ofn.nFilterIndex > 0 ? static_cast<int>(ofn.nFilterIndex) - 1 : 0;
    // The two catch-all entries decide by the extension here; every other
    // entry leaves the choice to the reader, which decides the same way.
    if (kind) *kind = g_filterIndex < 2 ? impKindOfFile(path) : kImpByContent;
    return true;
}
