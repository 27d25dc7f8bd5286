// The standard file dialogs and their filters.
#include "designer/fdlg.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include "designer/docframe.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/str.h"
#include "graphics/imglayer.h"
#include "model/objgeom.h"
#include "model/objtree.h"

// Descriptions and patterns alternate between bars. Filter indexes are 1-based positions in this
// list (1 all images, 2 all files, 3 bitmap), so inserting an entry shifts the meaning of any
// index a caller keeps.
const char kFdlgPictureFilter[] =
    "All Image File|*.bmp;*.cal;*.dcx;*.dib;*.emf;*.eps;*.fpx;*.gif;*.ico;*.img;*.jpg;*.jff;*.jtf;*.pcd;*.pcx;"
    "*.qz;*.tga;*.tif;*.txt;*.wmf;|All (*.*)|*.*|Bitmap (*.bmp)|*.bmp;*.dib|Enhanced Metafile (*.emf)|*.emf|"
    "FlashPix (*fpx)|*.fpx|GEM Image (*.img)|*.img|Icon (*.ico)|*.ico|JPEG (*.jpg)|*.jpg;*.jff;*.jtf|"
    "Quillvane Page(*.qz)|*.qz|PCX (*.pcx)|*.pcx|Photo CD (*.pcd)|*.pcd|PostScript Raster (*.eps)|*.eps|"
    "TGA (*.tga)|*.tga|TIFF (*.tif)|*.tif|Text (*.txt)|*.txt|Win Metafile(*.wmf)|*.wmf|";
const char kFdlgPictureOnlyFilter[] =
    "All Image File|*.bmp;*.cal;*.dcx;*.dib;*.emf;*.eps;*.fpx;*.gif;*.ico;*.img;*.jpg;*.jff;*.jtf;*.pcx;*.tga;"
    "*.tif;*.wmf;|All (*.*)|*.*|Bitmap (*.bmp)|*.bmp;*.dib|Enhanced Metafile (*.emf)|*.emf|FlashPix (*fpx)|*.fpx|"
    "GEM Image (*.img)|*.img|Icon (*.ico)|*.ico|JPEG (*.jpg)|*.jpg;*.jff;*.jtf|PCX (*.pcx)|*.pcx|"
    "Photo CD (*.pcd)|*.pcd|PostScript Raster (*.eps)|*.eps|TGA (*.tga)|*.tga|TIFF (*.tif)|*.tif|"
    "Win Metafile(*.wmf)|*.wmf|";
const char kFdlgSavePictureFilter[] = "Bitmap (*.bmp)|*.bmp|JPG (*.jpg)|*.jpg|PCX (*.pcx)|*.pcx|TIFF (*.tif)|*.tif|";
const char kFdlgFormFilter[] = "Quillvane Files (*.qz)|*.qz|All(*.*)|*.*|";

const char* fdlgPictureFilter() { return kFdlgPictureFilter; }
const char* fdlgPictureOnlyFilter() { return kFdlgPictureOnlyFilter; }
const char* fdlgSavePictureFilter() { return kFdlgSavePictureFilter; }
const char* fdlgFormFilter() { return kFdlgFormFilter; }

namespace {
struct FormatExt {
    int code;
    const char* ext;
};
const FormatExt kFormats[] = {{kImgFormatBmp, ".bmp"}, {kImgFormatJpg, ".jpg"}, {kImgFormatPcx, ".pcx"},
                              {kImgFormatPng, ".png"}};
}  // namespace

bool fdlgOpenPicture(HWND owner, const char* title, char* path, int* filterIndex, bool picturesOnly)
{
    // Sized by the longer of the two lists, so either fits. The copy gives flFilterFromBars text
    // it can write to, since the constants are read-only.
    char filter[sizeof kFdlgPictureFilter + 2];
    strcpy(filter, picturesOnly ? kFdlgPictureOnlyFilter : kFdlgPictureFilter);
    flFilterFromBars(filter);
    FlDialogSetup s;
    flBuildOpenDialog(&s, owner, title, path, nullptr, filter);
    // The system's current folder, not the one of the path.
    s.ofn.lpstrInitialDir = nullptr;
    s.ofn.nFilterIndex = filterIndex && *filterIndex > 0 ? *filterIndex : 1;
    // Replaces whatever flags the setup call left; a flag needed here has to be named here.
    s.ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    // Setting a runner answers the previous one, so the current runner is read by taking it out
    // and putting it straight back. When one is set, it stands in for the system dialog.
    FlDialogRunFn run = flSetDialogRunner(nullptr);
    flSetDialogRunner(run);
    BOOL ok = run ? run(false, &s.ofn) : GetOpenFileNameA(&s.ofn);
    if (!ok) return false;
    // Written only after OK, so a cancelled dialog leaves the caller's index alone.
    if (filterIndex) *filterIndex = static_cast<int>(s.ofn.nFilterIndex);
    return path[0] != 0;
}

bool fdlgOpenAny(HWND owner, const char* title, char* path, int* filterIndex)
{
    return fdlgOpenPicture(owner, title, path, filterIndex, false);
}

bool fdlgOpenAnyBlock(HWND owner, const char* title, GmHandle* block, int* filterIndex)
{
    char work[512] = "";
    if (*block) {
        GmLock<char> text(*block);
        if (text) {
            // The block size bounds the scan in case the text has no terminator, and the copy is
            // held to kFlPathMax - 1 characters.
            size_t n = strnlen(text.get(), gmSize(*block));
            strCopyN(work, text.get(), static_cast<int32_t>(n < kFlPathMax - 1 ? n : kFlPathMax - 1));
        }
    }
    if (!fdlgOpenPicture(owner, title, work, filterIndex, false)) return false;
    // The new block is made before the old one is freed, so on cancel or failed allocation the
    // caller still owns its original block.
    GmHandle chosen = gmFromStr(work);
    if (!chosen) return false;
    gmFree(*block);
    *block = chosen;
    return true;
}

bool fdlgOpenForm(HWND owner, const char* title, char* path)
{
    char filter[sizeof kFdlgFormFilter + 2];
    strcpy(filter, kFdlgFormFilter);
    flFilterFromBars(filter);
    return flOpenDialog(owner, title, path, "qz", filter);
}

// Counts occurrences of "|*.", so the "(*.bmp)" inside a description does not count. In
// kFdlgSavePictureFilter index 2 gives "jpg". The filter must still have its bars, and an
// all-files pattern gives "*".
bool fdlgExtOfFilterIndex(const char* filter, int index, char* out)
{
    out[0] = 0;
    if (!filter || index < 1) return false;
    const char* p = filter;
    for (int i = 0; i < index; ++i) {
        p = strstr(p, "|*.");
        if (!p) return false;
        p += 3;
    }
    if (_strnicmp(p, "qz", 2) == 0) {
        strcpy(out, "qz");
        return true;
    }
    int n = 0;
    // Stops at a semicolon too, so "jpg;*.jff" gives "jpg"; three characters and the terminator
    // fill the 4-byte buffer.
    while (n < 3 && p[n] && p[n] != '|' && p[n] != ';') {
        out[n] = p[n];
        ++n;
    }
    out[n] = 0;
    return n > 0;
}

// Compares the whole pattern up to its closing bar, without regard to case: in
// kFdlgSavePictureFilter ".tif" gives 4, but "bmp" does not match an entry written "*.bmp;*.dib".
int fdlgFilterIndexOfExt(char* filterCopy, const char* ext)
{
    if (!filterCopy || !ext) return 0;
    if (ext[0] == '.') ++ext;
    if (!ext[0]) return 0;
    int index = 0;
    for (char* p = strstr(filterCopy, "|*."); p; p = strstr(p, "|*.")) {
        ++index;
        p += 3;
        // The bar is cut for the comparison and put back before the search goes on from it; left
        // cut, it would end the string for strstr.
        char* end = strchr(p, '|');
        if (end) *end = 0;
        bool match = _stricmp(p, ext) == 0;
        if (!end) break;
        *end = '|';
        if (match) return index;
        p = end;
    }
    return 0;
}

// Takes a path, ".jpg" or plain "jpg": each table entry is compared with and without its dot. An
// extension outside the table gives 0.
int imgFormatOfExt(const char* pathOrExt)
{
    if (!pathOrExt) return 0;
    const char* dot = strrchr(pathOrExt, '.');
    const char* ext = dot ? dot : pathOrExt;
    for (const FormatExt& f : kFormats)
        if (_stricmp(ext, f.ext) == 0 || _stricmp(ext, f.ext + 1) == 0) return f.code;
    return 0;
}

// The result includes the dot, unlike that of fdlgExtOfFilterIndex.
bool imgExtOfFormat(int code, char* out)
{
    for (const FormatExt& f : kFormats)
        if (f.code == code) {
            strcpy(out, f.ext);
            return true;
        }
    out[0] = 0;
    return false;
}

bool imgGetFitRect(const char* file, PageRect* rect, uint16_t fit)
{
    if (!file || !rect) return false;
    const char* dot = strrchr(file, '.');
    const char* slash = strrchr(file, '\\');
    // A dot before the last backslash belongs to a folder: "C:\a.b\pic" has no extension and is
    // refused, as is a name ending in a dot.
    if (!dot || (slash && dot < slash) || !dot[1]) return false;
    // The picture is imported only to learn its rectangle, and the object tree is freed once that
    // is read. The caller's rectangle changes only on success.
    GmHandle obj = imgImportFile(mwGetActiveWs(), file, 0, false, 0);
    if (!obj) return false;
    PageRect r;
    obGetRect(obj, &r);
    obFreeTree(obj);
    PageRect frame = *rect;
    rcFitInto(&r, &frame, fit, 0);
    *rect = r;
    return true;
}
