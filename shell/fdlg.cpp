// The standard file dialogs and their filters.
#include "shell/fdlg.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include "workspace/docframe.h"
#include "foundation/fldlg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/str.h"
#include "graphics/imglayer.h"
#include "graphics/imgwic.h"
#include "graphics/wmfobj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "store/olb.h"

// Runs the open dialogs, maps between filter indexes, extensions and format codes, and works out
// the rectangle a picture file takes when fitted into another. Filters are kept as label and
// pattern pairs parted by bars; the dialog functions convert a local copy, while the index
// functions need the bars. imgGetFitRect loads the file as an object, prefers the size in a
// metafile's header to the object's own, frees the object and fits the size.
const char kFdlgPictureFilter[] =
    "All Image File|*.bmp;*.cal;*.dcx;*.dib;*.emf;*.eps;*.fpx;*.gif;*.ico;*.img;*.jpg;*.jff;*.jtf;*.pcd;*.pcx;"
    "*.qz;*.tga;*.tif;*.txt;*.wmf;|All (*.*)|*.*|Bitmap (*.bmp)|*.bmp;*.dib|Enhanced Metafile (*.emf)|*.emf|"
    "FlashPix (*fpx)|*.fpx|GEM Image (*.img)|*.img|Icon (*.ico)|*.ico|JPEG (*.jpg)|*.jpg;*.jff;*.jtf|"
    "Quillvane Page(*.qz)|*.qz|PCX (*.pcx)|*.pcx|Photo CD (*.pcd)|*.pcd|PostScript Raster (*.eps)|*.eps|"
    "TGA (*.tga)|*.tga|TIFF (*.tif)|*.tif|Text (*.txt)|*.txt|Win Metafile(*.wmf)|*.wmf|";
// The two picture filters number their patterns differently: PCX is the 10th above and the 9th
// here, so an index kept for one doesn't suit the other.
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
// The extension keeps its dot; imgFormatOfExt steps over it to match a bare "jpg" as well.
struct FormatExt {
    int code;
    const char* ext;
};
const FormatExt kFormats[] = {{kImgFormatBmp, ".bmp"}, {kImgFormatJpg, ".jpg"}, {kImgFormatPcx, ".pcx"},
                              {kImgFormatPng, ".png"}};
}  // namespace

// path is both the starting value and the result. filterIndex may be null; it is updated only when
// the dialog ends with OK.
bool fdlgOpenPicture(HWND owner, const char* title, char* path, int* filterIndex, bool picturesOnly)
{
    // Sized by the longer of the two filters, since either may be copied in; a change that makes
    // the other one longer must change this too.
    char filter[sizeof kFdlgPictureFilter + 2];
    strcpy(filter, picturesOnly ? kFdlgPictureOnlyFilter : kFdlgPictureFilter);
    flFilterFromBars(filter);
    FlDialogSetup s;
    flBuildOpenDialog(&s, owner, title, path, nullptr, filter);
    // The system's current folder, not the one of the path.
    s.ofn.lpstrInitialDir = nullptr;
    s.ofn.nFilterIndex = filterIndex && *filterIndex > 0 ? *filterIndex : 1;
    // Assigned, not added, so whatever flags the builder set are replaced.
    s.ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    // Setting a runner returns the former one, so it is read by setting null and put back at once.
    // When there is one, it is called in place of the system dialog.
    FlDialogRunFn run = flSetDialogRunner(nullptr);
    flSetDialogRunner(run);
    BOOL ok = run ? run(false, &s.ofn) : GetOpenFileNameA(&s.ofn);
    if (!ok) return false;
    if (filterIndex) *filterIndex = static_cast<int>(s.ofn.nFilterIndex);
    return path[0] != 0;
}

bool fdlgOpenAny(HWND owner, const char* title, char* path, int* filterIndex)
{
    return fdlgOpenPicture(owner, title, path, filterIndex, false);
}

// The old block is freed only once a file is chosen and its new block exists; on cancel or failure
// the caller keeps the block as it was.
bool fdlgOpenAnyBlock(HWND owner, const char* title, GmHandle* block, int* filterIndex)
{
    char work[512] = "";
    if (*block) {
        GmLock<char> text(*block);
        if (text) {
            // The block may hold no NUL, so the search stops at its size, and the copy is held to
            // kFlPathMax - 1 characters.
            size_t n = strnlen(text.get(), gmSize(*block));
            strCopyN(work, text.get(), static_cast<int32_t>(n < kFlPathMax - 1 ? n : kFlPathMax - 1));
        }
    }
    if (!fdlgOpenPicture(owner, title, work, filterIndex, false)) return false;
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

// Counts the places where a bar is followed by "*.", which skips the "(*.bmp)" in labels. Index 2
// of the save filter gives "jpg". The filter must still have its bars: after flFilterFromBars the
// search would end at the first NUL.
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
    // Stops at a semicolon too, so "*.bmp;*.dib" gives "bmp"; the pattern "*.*" gives "*".
    int n = 0;
    while (n < 3 && p[n] && p[n] != '|' && p[n] != ';') {
        out[n] = p[n];
        ++n;
    }
    out[n] = 0;
    return n > 0;
}

// The whole pattern must match: "tif" is 4 in the save filter, but "bmp" doesn't match "bmp;*.dib"
// in the picture filters.
int fdlgFilterIndexOfExt(char* filterCopy, const char* ext)
{
    if (!filterCopy || !ext) return 0;
    if (ext[0] == '.') ++ext;
    if (!ext[0]) return 0;
    int index = 0;
    for (char* p = strstr(filterCopy, "|*."); p; p = strstr(p, "|*.")) {
        ++index;
        p += 3;
        char* end = strchr(p, '|');
        // The bar becomes a NUL just for the comparison and is put back, so the text must be
        // writable, never a literal.
        if (end) *end = 0;
        bool match = _stricmp(p, ext) == 0;
        if (!end) break;
        *end = '|';
        if (match) return index;
        p = end;
    }
    return 0;
}

// ".jpg", "JPG" and "a\b.jpg" all give 35; null or an extension outside the table gives 0.
int imgFormatOfExt(const char* pathOrExt)
{
    if (!pathOrExt) return 0;
    const char* dot = strrchr(pathOrExt, '.');
    const char* ext = dot ? dot : pathOrExt;
    for (const FormatExt& f : kFormats)
        if (_stricmp(ext, f.ext) == 0 || _stricmp(ext, f.ext + 1) == 0) return f.code;
    return 0;
}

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

namespace {
// 0.01 mm and metafile units to page units (1440 an inch), in 64 bits:
// a header may hold any 32-bit numbers.
bool toPage(int64_t v, int64_t perInchNum, int64_t perInchDen, int32_t* out)
{
    // 2540 hundredths of a millimetre are an inch and give 1440. The product of a 32-bit value and
    // 1440 fits easily in 64 bits.
    const int64_t r = v * 1440 * perInchDen / perInchNum;
    // With both edges inside this range their difference is at most 0x7FFFFFFE, so the width and
    // height taken later can't overflow 32 bits.
    if (r < -0x3FFFFFFF || r > 0x3FFFFFFF) return false;
    *out = static_cast<int32_t>(r);
    return true;
}

// Built from single bytes, low byte first, so the address needs no alignment. The top byte is cast
// before the shift because 0x80 or more would overflow a signed int.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
int32_t le32s(const unsigned char* p) { return static_cast<int32_t>(le32(p)); }
int16_t le16s(const unsigned char* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

// The picture's path and, after a line feed, a library entry's name.
struct FitRef {
    char path[kFlPathMax] = "";
    const char* entry = "";
};

// "a.olb\nLogo" gives the path "a.olb" and the entry "Logo". The entry points into the caller's
// string, so ref must not outlive it. An empty or overlong path is refused.
bool splitRef(const char* file, FitRef* ref)
{
    const char* lf = strchr(file, '\n');
    size_t n = lf ? static_cast<size_t>(lf - file) : strlen(file);
    if (n == 0 || n >= sizeof ref->path) return false;
    memcpy(ref->path, file, n);
    ref->path[n] = 0;
    ref->entry = lf ? lf + 1 : "";
    return true;
}

// An enhanced metafile from its checked bytes, as a metafile object.
GmHandle emfObjFromBytes(const unsigned char* p, uint32_t count)
{
    // The byte count at 48 is what SetEnhMetaFileBits is told to read, so it must not exceed the
    // bytes there are.
    if (count < kEmfHeaderMin || le32(p + 48) > count) return nullptr;
    HENHMETAFILE mf = SetEnhMetaFileBits(le32(p + 48), p);
    if (!mf) return nullptr;
    GmHandle obj = emfNewObj(mf);
    DeleteEnhMetaFile(mf);
    return obj;
}

// The metafile as an object; its frame from the header when it has one.
GmHandle loadMetafile(const char* path, bool enhanced, PageRect* frame, bool* framed)
{
    *framed = false;
    GmHandle bytes = nullptr;
    if (imgReadFileBytes(path, &bytes) != kImgOk || !bytes) {
        gmFree(bytes);
        return nullptr;
    }
    GmHandle obj = nullptr;
    {
        // The inner block ends the lock before the bytes are freed below.
        GmLock<unsigned char> p(bytes);
        const uint32_t n = gmSize(bytes);
        *framed = imgMetafileFrame(p.get(), n, frame);
        // An enhanced metafile is loaded only if its header passed the checks. Other metafiles are
        // tried without a frame too, and the object's own rectangle then gives the size.
        if (enhanced)
            obj = *framed ? emfObjFromBytes(p.get(), n) : nullptr;
        else
            obj = wmfNewObjFromBytes(p.get(), n, nullptr);
    }
    gmFree(bytes);
    return obj;
}
}  // namespace

// out is written only on success, and then starts at 0, 0: just the size of the frame is kept, not
// its position.
bool imgMetafileFrame(const void* bytes, uint32_t count, PageRect* out)
{
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    if (!p || !out) return false;
    PageRect r;
    if (count >= kEmfHeaderMin && le32(p) == EMR_HEADER && le32(p + 40) == ENHMETA_SIGNATURE) {
        // The header's own size and the file's byte count lie within the
        // bytes there are; the frame is in hundredths of a millimetre.
        const uint32_t size = le32(p + 4), total = le32(p + 48);
        if (size < kEmfHeaderMin || size > count || total < size || total > count) return false;
        // A frame 21000 wide, which is 210 mm, gives 21000 * 1440 / 2540 = 11905 page units.
        if (!toPage(le32s(p + 24), 2540, 1, &r.left) || !toPage(le32s(p + 28), 2540, 1, &r.top) ||
            !toPage(le32s(p + 32), 2540, 1, &r.right) || !toPage(le32s(p + 36), 2540, 1, &r.bottom))
            return false;
    } else if (count >= kWmfPlaceableSize && le32(p) == kWmfPlaceableMagic) {
        // A placeable header's box is in its own units per inch.
        const int64_t perInch = static_cast<uint16_t>(le16s(p + 14));
        // perInch is the divisor in toPage, so zero has to be refused first.
        if (perInch == 0) return false;
        // A box 1000 units wide at 1000 units an inch gives 1440 page units.
        if (!toPage(le16s(p + 6), perInch, 1, &r.left) || !toPage(le16s(p + 8), perInch, 1, &r.top) ||
            !toPage(le16s(p + 10), perInch, 1, &r.right) || !toPage(le16s(p + 12), perInch, 1, &r.bottom))
            return false;
    } else {
        return false;
    }
    // Empty and reversed boxes have no size to fit.
    if (r.right <= r.left || r.bottom <= r.top) return false;
    *out = {0, 0, r.right - r.left, r.bottom - r.top};
    return true;
}

// rect brings the target in and takes the fitted rectangle out; it is unchanged when false is
// returned.
bool imgGetFitRect(const char* file, PageRect* rect, uint16_t fit)
{
    if (!file || !rect) return false;
    FitRef ref;
    if (!splitRef(file, &ref)) return false;
    const char* dot = strrchr(ref.path, '.');
    const char* slash = strrchr(ref.path, '\\');
    // A dot before the last backslash belongs to a folder: "C:\a.b\pic" has no extension and is
    // refused.
    if (!dot || (slash && dot < slash) || !dot[1]) return false;
    const char* ext = dot + 1;
    PageRect frame = {0, 0, 0, 0};
    bool framed = false;
    GmHandle obj = nullptr;
    if (_stricmp(ext, "wmf") == 0 || _stricmp(ext, "emf") == 0)
        obj = loadMetafile(ref.path, _stricmp(ext, "emf") == 0, &frame, &framed);
    else if (olbIsLibExt(ext))
        obj = ref.entry[0] && flExists(ref.path) ? olbReadObjByName(nullptr, ref.path, "OLB", ref.entry) : nullptr;
    else
        obj = imgImportFile(mwGetActiveWs(), ref.path, 0, false, 0);
    if (!obj) return false;
    PageRect r;
    if (framed)
        r = frame;
    else
        obGetRect(obj, &r);
    // The rectangle was copied out above, so the object loaded just for measuring can go.
    obFreeTree(obj);
    PageRect into = *rect;
    rcFitInto(&r, &into, fit, 0);
    *rect = r;
    return true;
}
