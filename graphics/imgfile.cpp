// Image-file objects: the file reference, its size and its drawing.
#include "graphics/imgfile.h"
#include "graphics/imglayer.h"
#include "graphics/bmpobj.h"
#include "model/obmake.h"
#include "graphics/fldframe.h"
#include "foundation/bmp.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/map.h"
#include "model/frmpath.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/objtree.h"
#include "model/shadow.h"
#include "model/stubs.h"
#include <cstring>

namespace {
// The name's length when the length field fits the record; -1 otherwise.
int32_t nameLenOf(const ObjRec* r)
{
    if (!r || r->type != kObtImageFile) return -1;
    // The object's data begins with its own length, counting the fixed part and the name. A record
    // too short to hold the field yields -1 and is refused below.
    int32_t len = obDataI32(r, 0, -1);
    // Worked in 64 bits, so a damaged record length cannot wrap. The bytes counted by r->nameLen
    // are taken off too, since they are not part of this data.
    int64_t room = static_cast<int64_t>(r->length) - kObHeaderSize - r->nameLen;
    if (len < kImfFixedSize || len > room) return -1;
    return len - kImfFixedSize;
}

// Answers a pointer into name, at the dot. A dot before the last backslash belongs to a folder, so
// "a.b\pic" has no extension.
const char* extOf(const char* name)
{
    const char* dot = strrchr(name, '.');
    const char* slash = strrchr(name, '\\');
    if (!dot || (slash && slash > dot)) return nullptr;
    return dot;
}
}  // namespace

int32_t imgFileCalcSize(ObjRec* r)
{
    if (!r) return 0;
    int32_t n = nameLenOf(r);
    // A record whose length field does not fit keeps the size it has, rather than being cut by a
    // bad number.
    if (n < 0) return r->length;
    // The name's zero byte is not counted, in line with imgSetFileName.
    r->length = kObHeaderSize + r->nameLen + kImfFixedSize + n;
    return r->length;
}

// The caller holds the record's lock and gives out room for kFlPathMax bytes. The answer is the
// length copied, 0 when there is no usable name.
int imgGetFileNameLocked(const ObjRec* r, char* out)
{
    out[0] = 0;
    int32_t n = nameLenOf(r);
    if (n <= 0) return 0;
    const unsigned char* p = obDataAt(r, kImfFixedSize, n);
    if (!p) return 0;
    // Cut after obDataAt has checked the full stored length, leaving room for the zero byte.
    if (n >= kFlPathMax) n = kFlPathMax - 1;
    memcpy(out, p, static_cast<size_t>(n));
    out[n] = 0;
    // Measured again, since a zero byte inside the stored name ends it early.
    return static_cast<int>(strlen(out));
}

int imgGetFileName(GmHandle h, char* out)
{
    out[0] = 0;
    GmLock<ObjRec> r(h);
    return r ? imgGetFileNameLocked(r.get(), out) : 0;
}

// Packs the space kept free around the picture, x in the low word and y in the high word. Insets 3
// and 5 with a frame 2 wide give 5 and 7, packed as 0x00070005.
uint32_t imgFileInsets(const ObjRec* r)
{
    // The cast makes the stored 16 bits unsigned, so a large inset does not turn negative.
    int32_t ix = static_cast<uint16_t>(obDataI16(r, kImfOffInsetX));
    int32_t iy = static_cast<uint16_t>(obDataI16(r, kImfOffInsetY));
    int16_t frame = obDataI16(r, kImfOffFrame);
    if (frame) {
        int32_t fw = fldFrameWidth(frame);
        ix += fw;
        iy += fw;
    }
    return (static_cast<uint32_t>(iy & 0xFFFF) << 16) | static_cast<uint32_t>(ix & 0xFFFF);
}

bool imgIsDwgFile(const char* name)
{
    const char* e = name ? extOf(name) : nullptr;
    return e && _stricmp(e, ".dwg") == 0;
}

bool imgIsDwgObjLocked(const ObjRec* r)
{
    char name[kFlPathMax];
    return r && r->type == kObtImageFile && imgGetFileNameLocked(r, name) && imgIsDwgFile(name);
}

bool imgIsDwgObj(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r && imgIsDwgObjLocked(r.get());
}

int imgGetFileExt(GmHandle h, char* ext)
{
    ext[0] = 0;
    char name[kFlPathMax];
    if (obGetType(h) != kObtImageFile || !imgGetFileName(h, name)) return 0;
    const char* e = extOf(name);
    // Extensions over three letters are refused, so ext needs four bytes: "a.png" gives "png",
    // "a.jpeg" gives 0.
    if (!e || strlen(e + 1) > 3) return 0;
    strcpy(ext, e + 1);
    return 1;
}

// Rewrites the length field and the name and leaves the rest of the fixed part, such as insets,
// flags and crop, as it was. The name must not point into h's own record, which may move when it
// grows.
GmHandle imgSetFileName(GmHandle h, const char* name)
{
    if (!h || !name || obGetType(h) != kObtImageFile) return nullptr;
    int32_t n = static_cast<int32_t>(strlen(name));
    if (n >= kFlPathMax) return nullptr;
    int32_t hdr = obGetHdrLen(h);
    int32_t size = hdr + kImfFixedSize + n;
    // The name's zero byte lives behind the record.
    if (!gmReAlloc(h, size + 1)) return nullptr;
    // Locked after the resize, because a pointer taken earlier could refer to the old place.
    GmLock<ObjRec> r(h);
    r->length = size;
    unsigned char* data = reinterpret_cast<unsigned char*>(r.get()) + hdr;
    int32_t len = kImfFixedSize + n;
    memcpy(data, &len, 4);
    memcpy(data + kImfFixedSize, name, static_cast<size_t>(n) + 1);
    return h;
}

// Resolves the stored name to a full path, for which out needs kFlPathMax bytes. The result may be
// cut to fit, and 0 means no name or no path.
int imgGetFilePath(HWND window, GmHandle h, char* out)
{
    out[0] = 0;
    char name[kFlPathMax];
    if (!imgGetFileName(h, name)) return 0;
    GmHandle p = frmResolvePath(window, name);
    if (!p) return 0;
    {
        GmLock<char> s(p);
        strncpy(out, s.get(), kFlPathMax - 1);
        // strncpy adds no zero when it has to cut, so the last byte is set by hand.
        out[kFlPathMax - 1] = 0;
    }
    gmFree(p);
    return static_cast<int>(strlen(out));
}

GmHandle imgNewFileObj(const PageRect* rect, const char* name)
{
    if (!rect || !name || !name[0] || strlen(name) >= kFlPathMax) return nullptr;
    GmHandle h = gmReAlloc(nullptr, kObHeaderSize + kImfFixedSize + 1);
    if (!h) return nullptr;
    {
        GmLock<unsigned char> p(h);
        memset(p.get(), 0, kObHeaderSize + kImfFixedSize + 1);
        // The record starts with the zeroed fixed part and no name; imgSetFileName grows it once
        // the object has been made.
        reinterpret_cast<ObjRec*>(p.get())->length = kObHeaderSize + kImfFixedSize;
    }
    PagePoint c[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    if (!obMakeObj(h, kObtImageFile, c, 2) || !imgSetFileName(h, name)) {
        gmFree(h);
        return nullptr;
    }
    return h;
}

int imgFitToFile(HWND window, GmHandle h, int16_t sizeMode)
{
    {
        GmLock<ObjRec> r(h);
        if (!r || nameLenOf(r.get()) < 0) return 0;
        // Stored before the file is looked at, so the new mode stays in the record even when the
        // fit fails and 0 is returned.
        obDataSetI16(r.get(), kImfOffSizeMode, sizeMode);
    }
    char path[kFlPathMax];
    if (!imgGetFilePath(window, h, path)) return 0;
    PageRect fitted;
    // A temporary object is built from the file just to read its size, then freed. For a drawing,
    // imgNewFileObjFit returns before it would call back into this function, so the two do not
    // loop.
    if (imgIsDwgFile(path)) {
        PageRect rc;
        obGetRect(h, &rc);
        GmHandle t = imgNewFileObjFit(window, &rc, path, sizeMode);
        if (!t) return 0;
        obGetRect(t, &fitted);
        obFreeTree(t);
    } else {
        GmHandle t = imgImportFile(window, path, sizeMode, false, 0);
        if (!t) return 0;
        obGetRect(t, &fitted);
        obFreeTree(t);
    }
    uint32_t insets;
    {
        GmLock<ObjRec> r(h);
        insets = imgFileInsets(r.get());
    }
    // The insets lie on both sides, hence twice each; without them the picture area would come out
    // smaller than the file asks.
    int32_t w = fitted.right - fitted.left + 2 * static_cast<int32_t>(insets & 0xFFFF);
    int32_t hh = fitted.bottom - fitted.top + 2 * static_cast<int32_t>(insets >> 16);
    PagePoint c;
    obGetCenter(h, &c);
    // The right edge is taken from the left plus the full width, so an odd size survives the
    // halving: centre 100 and width 51 give 75 and 126.
    PageRect rc = {c.x - w / 2, c.y - hh / 2, c.x - w / 2 + w, c.y - hh / 2 + hh};
    obSetRect(h, &rc);
    return 1;
}

GmHandle imgNewFileObjFit(HWND window, const PageRect* rect, const char* name, int16_t sizeMode)
{
    GmHandle h = imgNewFileObj(rect, name);
    if (!h) return nullptr;
    if (imgIsDwgFile(name)) {
        PageRect ext = *rect;
        // When the drawing interface fails or reports an empty extent, the object keeps the
        // rectangle it was made with. Other files that cannot be fitted lose their object below.
        if (dwgCall(nullptr, 12, nullptr, name, &ext) && ext.right > ext.left && ext.bottom > ext.top) {
            int32_t w = ext.right - ext.left, hh = ext.bottom - ext.top;
            int32_t cx = (rect->left + rect->right) / 2, cy = (rect->top + rect->bottom) / 2;
            PageRect rc = {cx - w / 2, cy - hh / 2, cx - w / 2 + w, cy - hh / 2 + hh};
            obSetRect(h, &rc);
        }
        return h;
    }
    if (!imgFitToFile(window, h, sizeMode)) {
        obFreeTree(h);
        return nullptr;
    }
    return h;
}

GmHandle imgNewFileObjAt(HWND window, const char* name, double minInches)
{
    PageRect rc;
    wndGetClientPage(window, &rc);
    if (minInches > 0.1) {
        // Page units run 1440 to the inch, so 0.5 becomes 720.
        int32_t min = static_cast<int32_t>(minInches * 1440);
        PageRect client = rc;
        if (rc.right - rc.left < min) rc.right = rc.left + min;
        if (rc.bottom - rc.top < min) rc.bottom = rc.top + min;
        // The rectangle grew to the right and down, so it is moved back over the client area's
        // centre. A client of 0..1000 with a minimum of 1440 gives a shift of 500 - 720 = -220 and
        // ends at -220..1220.
        int32_t dx = (client.left + client.right) / 2 - (rc.left + rc.right) / 2;
        int32_t dy = (client.top + client.bottom) / 2 - (rc.top + rc.bottom) / 2;
        rc = PageRect{rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy};
    }
    return imgNewFileObjFit(window, &rc, name, 0);
}

// A drawing has no pixels, so it answers 0 with both sizes 0, as does a file that is not there.
int imgGetObjPixelSize(HWND window, GmHandle h, int32_t* width, int32_t* height)
{
    *width = *height = 0;
    char path[kFlPathMax];
    if (!imgGetFilePath(window, h, path) || !flExists(path) || imgIsDwgFile(path)) return 0;
    return imgGetFileSize(window, path, width, height);
}

int imgGetFileSizeMode(HWND window, GmHandle h)
{
    int32_t w = 0, hh = 0;
    char path[kFlPathMax];
    if (imgGetFilePath(window, h, path) && flExists(path) && !imgIsDwgFile(path)) {
        ImgBitmapDesc desc;
        if (imgLoadFile(path, &desc) == kImgOk) {
            w = desc.width;
            hh = desc.height;
        }
        imgDescFree(&desc);
    }
    // Judged from the object's present size against the file's pixels, so an object resized since
    // its last fit may answer something other than its stored mode. The stored one serves when the
    // file gives no pixel size.
    if (w > 0 && hh > 0) return imgResolutionKind(obGetWidth(h), obGetHeight(h), w, hh);
    GmLock<ObjRec> r(h);
    return r ? obDataI16(r.get(), kImfOffSizeMode) : 0;
}

int imgRefit(HWND window, GmHandle h, int16_t sizeMode)
{
    // Read first, because the fit overwrites both the stored mode and the rectangle it is worked
    // out from. The answer is this earlier mode and does not tell whether the fit succeeded.
    int before = imgGetFileSizeMode(window, h);
    imgFitToFile(window, h, sizeMode);
    return before;
}

GmHandle imgFileToDib(HWND window, GmHandle h)
{
    char path[kFlPathMax];
    if (!imgGetFilePath(window, h, path)) return nullptr;
    return imgLoadFileDib(window, path);
}

bool imgFileSetTransparent(GmHandle h, COLORREF colour, bool on)
{
    GmLock<ObjRec> r(h);
    if (!r || nameLenOf(r.get()) < 0) return false;
    int16_t flags = obDataI16(r.get(), kImfOffFlags);
    int32_t old = obDataI32(r.get(), kImfOffTransparent);
    bool was = (flags & kImfFlagTransparent) != 0;
    // Turning transparency off also clears the stored colour.
    int32_t want = on ? static_cast<int32_t>(colour) : 0;
    flags = static_cast<int16_t>(on ? flags | kImfFlagTransparent : flags & ~kImfFlagTransparent);
    obDataSetI16(r.get(), kImfOffFlags, flags);
    obDataSetI32(r.get(), kImfOffTransparent, want);
    // True when the look changes: the switch flipped, or the colour differs while it is on. Off to
    // off is no change, whatever colour was stored.
    return was != on || (on && old != want);
}

void imgSetRect(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }

int imgMakeRelative(HWND window, GmHandle h)
{
    char name[kFlPathMax];
    if (!imgGetFileName(h, name) || !flIsAbsolutePath(name)) return 0;
    GmHandle rel = frmRelPath(window, name);
    if (!rel) return 0;
    int ok = 0;
    {
        GmLock<char> s(rel);
        // Accepted only if the result is non-empty and truly relative; a file on another drive,
        // say, can have no relative form. Otherwise the absolute name stays.
        ok = s && s.get()[0] && !flIsAbsolutePath(s.get()) && imgSetFileName(h, s.get()) ? 1 : 0;
    }
    gmFree(rel);
    return ok;
}

// Works on the resolved path, not on the name as stored. Going from "C:\a\" to "D:\b\" turns
// "C:\a\x.png" into "D:\b\x.png".
int imgReplacePathPrefix(HWND window, GmHandle h, const char* oldPrefix, const char* newPrefix,
                         bool makeRelative)
{
    char path[kFlPathMax];
    if (!oldPrefix || !newPrefix || !imgGetFilePath(window, h, path)) return 0;
    size_t n = strlen(oldPrefix);
    char out[kFlPathMax];
    if (n && _strnicmp(path, oldPrefix, n) == 0) {
        // Measured before copying: the new prefix and the rest of the path must fit out with their
        // zero byte.
        if (strlen(newPrefix) + strlen(path + n) >= kFlPathMax) return 0;
        strcpy(out, newPrefix);
        strcat(out, path + n);
    } else {
        strcpy(out, path);
    }
    // Also the way out when the prefix did not match, since out is then the path itself. A
    // difference in letter case alone counts as no change.
    if (_stricmp(out, path) == 0) return 0;
    if (!imgSetFileName(h, out)) return 0;
    // Its answer is ignored: if no relative form is found the new absolute name stands, and the
    // replacement still counts as done.
    if (makeRelative) imgMakeRelative(window, h);
    return 1;
}

void imgFileDraw(HDC dc, ObjRec* r)
{
    if (!dc || !r || nameLenOf(r) < 0) return;
    DWORD rop = bmpRopFromFlags(r->flags);
    PageRect rc;
    obGetRectLocked(r, &rc);
    if (rc.left >= rc.right || rc.top >= rc.bottom) return;
    uint32_t insets = imgFileInsets(r);
    int32_t ix = static_cast<int32_t>(insets & 0xFFFF), iy = static_cast<int32_t>(insets >> 16);
    PageRect in = rc;
    // Insets that would leave no area are dropped, and the picture takes the whole rectangle.
    if (rc.right - rc.left - 2 * ix > 0 && rc.bottom - rc.top - 2 * iy > 0)
        in = PageRect{rc.left + ix, rc.top + iy, rc.right - ix, rc.bottom - iy};
    char name[kFlPathMax];
    if (!imgGetFileNameLocked(r, name)) return;
    GmHandle resolved = frmResolvePath(obGetDrawWnd(), name);
    if (!resolved) return;
    char path[kFlPathMax];
    {
        GmLock<char> s(resolved);
        strncpy(path, s.get(), kFlPathMax - 1);
        path[kFlPathMax - 1] = 0;
    }
    gmFree(resolved);
    // A missing file gets a placeholder in the picture's area, so the object stays visible on the
    // page.
    if (!flExists(path)) {
        obDrawMissingBmp(nullptr, dc, &in);
        return;
    }
    int16_t flags = obDataI16(r, kImfOffFlags);
    COLORREF colour = static_cast<COLORREF>(obDataI32(r, kImfOffTransparent));
    bool transparent = (flags & kImfFlagTransparent) != 0;
    // Cropping is handled ahead of the other cases; the drawing-file test and the transparent
    // colour below are not reached for a cropped object.
    if (flags & kImfFlagCrop) {
        if (r->flags & kObfShadow) shdFillShadowRect(dc, &rc);
        // Stored as left, right, top, bottom.
        PageRect crop = {obDataI16(r, kImfOffCrop), obDataI16(r, kImfOffCrop + 4),
                         obDataI16(r, kImfOffCrop + 2), obDataI16(r, kImfOffCrop + 6)};
        // The box needs both a failed paint and a yes from imgFirstFailureOf; without that second
        // test each repaint of a bad file would raise it again.
        if (!imgPaintFileCrop(dc, path, &in, &crop, rop) && imgFirstFailureOf(path))
            imgShowLdError(obGetDrawWnd(), kImgUnknownContent, "Import Image File Error", path);
        return;
    }
    if (imgIsDwgFile(path)) {
        imgDrawDwgFile(obGetDrawWnd(), dc, r, path, &in);
        return;
    }
    // The shadow fills the whole rectangle behind the picture, so it is left out for a transparent
    // one, where it would show through the clear pixels.
    if ((r->flags & kObfShadow) && !transparent) shdFillShadowRect(dc, &rc);
    imgPaintFile(dc, path, &in, rop, 0, 0, transparent, colour);
}
