// Pictures and file names in boxes: choosing, loading, storing, drawing,
// display objects and the clipboard.
#include "fillin/ibimage.h"
#include <cstring>
#include <string>
#include "fillin/ibaccess.h"
#include "fillin/ibdraw.h"
#include "fillin/ibvalue.h"
#include "fillin/fisstate.h"
#include "foundation/bmp.h"
#include "foundation/dib.h"
#include "foundation/fldlg.h"
#include "foundation/wnd.h"
#include "foundation/flfile.h"
#include "foundation/valtext.h"
#include "graphics/bmpcrop.h"
#include "graphics/bmpmake.h"
#include "graphics/fldframe.h"
#include "graphics/imgfile.h"
#include "graphics/imglayer.h"
#include "graphics/imglinkdlg.h"
#include "model/frmpath.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/obxform.h"
#include "workspace/wsview.h"

namespace {
// One block serves every window. It is null until ibInitImageName runs and again after
// ibFreeImageName, and ibChooseImage gives up at once while it is null.
GmHandle g_lastName = nullptr;

// The whole box, frame included; ibContentRect takes the frame off.
PageRect imageRectOf(const InputBoxRec* b) { return PageRect{b->rect[0], b->rect[1], b->rect[2], b->rect[3]}; }

// "C:\a.bmp" and "\\server\a.bmp" are absolute, "pics\a.bmp" is not. s[1] is read only once s[0]
// is known not to be the terminator, so an empty string gives false.
bool isAbsolute(const char* s)
{
    return (s[0] && s[1] == ':') || (s[0] == '\\' && s[1] == '\\') || (s[0] == '/' && s[1] == '/');
}

// Copies the text and leaves the block to its owner. The length is bounded by the block size, so
// text without a terminator does not run past the end. A block that cannot be locked gives "",
// which callers take as no path.
std::string textOfBlock(GmHandle h)
{
    std::string out;
    GmLock<char> t(h);
    if (t) out.assign(t.get(), strnlen(t.get(), gmSize(h)));
    return out;
}

// The box's text value as a name; empty for another kind.
std::string nameOfValue(const InputBoxRec* box)
{
    char name[kFlPathMax] = "";
    if (!box || valKind(box->value) != kValText || !valCopyText(box->value, name, sizeof name)) return std::string();
    return name;
}

// Stores the block into box n; on 1 the box is repainted and the form
// marked modified. True for 1.
bool storeInto(HWND w, int16_t n, GmHandle block)
{
    InputBoxRec* b = ibLockBox(w, n);
    if (!b) {
        ibUnlockList(w);
        gmFree(block);
        return false;
    }
    const int16_t r = ibStoreValue(b, block);
    if (r == 1) b->changed = 1;
    ibUnlockList(w);
    if (r != 1) return false;
    // The box is named by number here because b must not be used once the list is unlocked.
    ibInvalidate(w, n);
    if (wsGetState(w)) wsSetModified(w);
    return true;
}

// True means the system now owns data. On false it still belongs to the caller, who has to free
// it.
bool putOnClipboard(HWND w, UINT format, HANDLE data)
{
    if (!data) return false;
    if (!wndOpenClipboard(w)) return false;
    // Emptying also makes w the clipboard owner, which SetClipboardData relies on.
    EmptyClipboard();
    const bool put = SetClipboardData(format, data) != nullptr;
    CloseClipboard();
    return put;
}

// The clipboard takes only movable global memory, so the picture is copied out of its own block.
// The caller still frees dib, and owns the result until the clipboard accepts it.
HGLOBAL globalOfDib(GmHandle dib)
{
    const int32_t n = dibTotalSizeOf(dib);
    if (n <= 0) return nullptr;
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(n));
    if (!g) return nullptr;
    void* to = GlobalLock(g);
    GmLock<unsigned char> from(dib);
    if (to && from) memcpy(to, from.get(), static_cast<size_t>(n));
    if (to) GlobalUnlock(g);
    return g;
}

// CBM_INIT copies the pixels into a new bitmap in the screen's format, so the caller may free dib
// straight afterwards.
HBITMAP bitmapOfDib(GmHandle dib)
{
    if (dibTotalSizeOf(dib) <= 0) return nullptr;
    GmLock<unsigned char> p(dib);
    if (!p) return nullptr;
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(p.get());
    const void* bits = dibBits(p.get());
    HDC screen = GetDC(nullptr);
    HBITMAP b = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return b;
}
}  // namespace

// A second call keeps the block and the name in it.
void ibInitImageName()
{
    if (!g_lastName) g_lastName = gmReAlloc(nullptr, kIbImageNameSize);
}

void ibFreeImageName()
{
    gmFree(g_lastName);
    // Cleared so that ibHasImageName turns false and a later ibInitImageName makes a new block.
    g_lastName = nullptr;
}

bool ibHasImageName() { return g_lastName != nullptr; }

// The caller frees the result. Nothing here tests that the file exists; the drawing and loading
// code does that.
GmHandle ibResolveFileName(HWND w, const char* name)
{
    if (!name || !*name) return nullptr;
    if (isAbsolute(name)) return gmFromStr(name);
    const std::string folder = textOfBlock(fisGetFileFolder(w));
    if (!folder.empty()) {
        std::string path = folder;
        // The separator is added only when missing: "C:\forms" and "C:\forms\" both turn "a.bmp"
        // into "C:\forms\a.bmp".
        if (path.back() != '\\' && path.back() != '/') path += '\\';
        path += name;
        return gmFromStr(path.c_str());
    }
    return frmResolvePath(w, name);
}

GmHandle ibResolvedValueName(HWND w, const InputBoxRec* box)
{
    const std::string name = nameOfValue(box);
    return name.empty() ? nullptr : ibResolveFileName(w, name.c_str());
}

// out is written before the frame is taken off, so it may be altered even when the result is
// false.
bool ibContentRect(const InputBoxRec* box, PageRect* out)
{
    if (!box || !out) return false;
    *out = imageRectOf(box);
    return ibFrameInnerRect(out, box->frameStyle);
}

bool ibChooseImage(HWND w, int16_t n)
{
    if (!g_lastName || !ibIsValid(w, n)) return false;
    char path[kFlPathMax] = "";
    {
        // The dialog works on a local copy, so the block is not locked while the user chooses.
        GmLock<char> last(g_lastName);
        if (last) strncpy(path, last.get(), sizeof path - 1);
    }
    // The setter returns the browser set before, so the current one is read by setting null and
    // then put back at once.
    ImgLinkBrowseFn browse = imgSetLinkBrowser(nullptr);
    imgSetLinkBrowser(browse);
    const bool chosen = browse ? browse(w, "Select Image File", path)
                               : flOpenDialog(w, "Select Image File", path, nullptr, "All (*.*)\0*.*\0");
    if (!chosen || !path[0]) return false;
    // Remembered before the load is tried, so the next dialog starts from this path even if the
    // picture could not be read.
    if (GmLock<char> last{g_lastName}) strncpy(last.get(), path, kIbImageNameSize - 1);
    return ibLoadImage(w, n, path);
}

bool ibLoadImage(HWND w, int16_t n, const char* path)
{
    if (!path || !*path) return false;
    // The box is tested first so that no file is imported for a box that does not exist.
    if (!ibLockBox(w, n)) {
        ibUnlockList(w);
        return false;
    }
    ibUnlockList(w);
    GmHandle obj = imgImportFile(w, path, 0, false, 0);
    return obj && ibStoreImageObject(w, n, obj);
}

bool ibStoreImageObject(HWND w, int16_t n, GmHandle obj)
{
    if (!obj) return false;
    if (obGetType(obj) != kObtBitmap) {
        obFreeTree(obj);
        return false;
    }
    PageRect box, target;
    uint16_t fit = 0;
    int16_t align = 0;
    {
        InputBoxRec* b = ibLockBox(w, n);
        // ibContentRect only decides here whether the box has room inside its frame; the target it
        // fills is replaced below.
        const bool ok = b && ibContentRect(b, &target);
        if (b) {
            box = imageRectOf(b);
            fit = static_cast<uint16_t>(b->format);
            align = b->alignment;
            target = box;
            // Frame style 0 is inset like style 1, so a picture in a box without a frame still
            // gets that style's margin.
            fldFrameInset(&target, b->frameStyle ? b->frameStyle : 1);
        }
        ibUnlockList(w);
        if (!ok) {
            obFreeTree(obj);
            return false;
        }
    }
    // In a very small box the inset can use up all the space: 10 to 12 less 1 on each side leaves
    // 11 to 11. The whole box is used then.
    if (target.left >= target.right || target.top >= target.bottom) target = box;
    PageRect r;
    obGetRect(obj, &r);
    // r starts as the picture's own rectangle, is fitted into the target by the box's format and
    // alignment, and is then applied to the object.
    rcFitInto(&r, &target, fit, align);
    obFitToRect(obj, &r);
    return storeInto(w, n, obj);
}

bool ibChooseImageFile(HWND w, int16_t n)
{
    InputBoxRec* b = ibLockBox(w, n);
    const std::string current = b ? nameOfValue(b) : std::string();
    ibUnlockList(w);
    // After the unlock b only tells whether the box was found; the name was copied while the list
    // was locked.
    if (!b) return false;
    char name[kFlPathMax] = "";
    strncpy(name, current.c_str(), sizeof name - 1);
    char folder[kFlPathMax] = "";
    GetCurrentDirectoryA(sizeof folder, folder);
    if (!imgFileLinkDlg(w, nullptr, name, folder, 0) || !name[0]) return false;
    return ibStoreFileName(w, n, name);
}

bool ibChooseTextFile(HWND w, int16_t n)
{
    InputBoxRec* b = ibLockBox(w, n);
    const std::string current = b ? nameOfValue(b) : std::string();
    ibUnlockList(w);
    if (!b) return false;
    char path[kFlPathMax] = "";
    if (!current.empty()) {
        // Stored names are usually relative, so the name is resolved for the dialog to start at
        // the real file. ibStoreFileName makes the chosen path relative again.
        GmHandle full = ibResolveFileName(w, current.c_str());
        strncpy(path, textOfBlock(full).c_str(), sizeof path - 1);
        gmFree(full);
    }
    if (!flOpenTextDialog(w, "Open Text File", path) || !path[0]) return false;
    return ibStoreFileName(w, n, path);
}

bool ibStoreFileName(HWND w, int16_t n, const char* path)
{
    if (!path || !*path || !ibIsValid(w, n)) return false;
    GmHandle rel = frmRelPath(w, path);
    if (!rel) return false;
    const std::string name = textOfBlock(rel);
    gmFree(rel);
    if (name.empty()) return false;
    // The length counts the terminator: "a.txt" is passed as 6.
    GmHandle text = valNewText(name.c_str(), static_cast<int32_t>(name.size()) + 1);
    return text && storeInto(w, n, text);
}

bool ibDrawImage(HDC dc, const InputBoxRec* box)
{
    PageRect r;
    if (!dc || !box || !box->value || !ibContentRect(box, &r)) return false;
    const int16_t kind = valKind(box->value);
    if ((kind != kObtBitmap && kind != kObtImage) || !obIsWellFormed(box->value)) return false;
    // The clip is in logical units, so dc must already map page coordinates. Restoring dc lifts
    // the clip, which would otherwise cut off whatever is drawn next.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    obDraw(dc, box->value);
    RestoreDC(dc, saved);
    return true;
}

void ibDrawImageFile(HWND w, HDC dc, const InputBoxRec* box)
{
    PageRect r;
    if (!dc || !box || !box->value || !ibContentRect(box, &r)) return;
    GmHandle full = ibResolvedValueName(w, box);
    const std::string path = textOfBlock(full);
    gmFree(full);
    if (path.empty()) return;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    // Tested before the file type, so a missing drawing file also shows the placeholder.
    if (!flExists(path.c_str())) {
        obDrawMissingBmp(GetModuleHandleA(nullptr), dc, &r);
    } else if (imgIsDwgFile(path.c_str())) {
        // The object exists only for this paint and is freed right after it.
        GmHandle obj = imgNewFileObj(&r, path.c_str());
        if (obj) obDraw(dc, obj);
        obFreeTree(obj);
    } else {
        imgPaintFile(dc, path.c_str(), &r, bmpRopFromFlags(0), static_cast<uint16_t>(box->format), box->alignment,
                     false, 0);
    }
    RestoreDC(dc, saved);
}

GmHandle ibImageObject(const InputBoxRec* box)
{
    if (!box || !box->value || !obIsWellFormed(box->value)) return nullptr;
    const int16_t kind = valKind(box->value);
    if (kind != kObtBitmap && kind != kObtImage) return nullptr;
    // The caller owns the copy; the box's value stays uncropped.
    GmHandle copy = obCopyTree(box->value, nullptr);
    if (copy && kind == kObtBitmap) {
        const PageRect r = imageRectOf(box);
        GmHandle cropped = bmpCropToRect(copy, &r);
        // If cropping fails, the uncropped copy is returned instead.
        if (cropped) copy = cropped;
    }
    return copy;
}

GmHandle ibImageFileObject(HWND w, const InputBoxRec* box)
{
    if (!box || !box->value) return nullptr;
    GmHandle full = ibResolvedValueName(w, box);
    const std::string path = textOfBlock(full);
    gmFree(full);
    if (path.empty()) return nullptr;
    const PageRect r = imageRectOf(box);
    // Unlike in ibDrawImageFile, the drawing-file test comes first, so such a file gets its object
    // without a check that it exists.
    if (imgIsDwgFile(path.c_str())) return imgNewFileObj(&r, path.c_str());
    if (!flExists(path.c_str())) return nullptr;
    GmHandle obj = imgImportFile(w, path.c_str(), 0, false, 0);
    if (!obj) return nullptr;
    PageRect fitted;
    obGetRect(obj, &fitted);
    // Fitted and cropped to the whole box, while ibDrawImageFile paints within the content
    // rectangle.
    rcFitInto(&fitted, &r, static_cast<uint16_t>(box->format), box->alignment);
    obFitToRect(obj, &fitted);
    GmHandle cropped = bmpCropToRect(obj, &r);
    return cropped ? cropped : obj;
}

bool ibCopyImage(HWND w, GmHandle value)
{
    if (!value || !obIsWellFormed(value)) return false;
    const int16_t kind = valKind(value);
    if (kind == kObtBitmap) {
        GmHandle dib = bmpGetDibCopy(value);
        HBITMAP b = bitmapOfDib(dib);
        gmFree(dib);
        if (!b) return false;
        if (putOnClipboard(w, CF_BITMAP, b)) return true;
        // Reached only when the clipboard refused the bitmap; after a success it belongs to the
        // system and must not be deleted here. The CF_DIB branch treats its memory the same way.
        DeleteObject(b);
        return false;
    }
    if (kind == kObtImage) {
        GmHandle dib = imgMemoryToDib(value);
        HGLOBAL g = globalOfDib(dib);
        gmFree(dib);
        if (!g) return false;
        if (putOnClipboard(w, CF_DIB, g)) return true;
        GlobalFree(g);
        return false;
    }
    return false;
}
