// The shopping cart record: making, opening, emptying and freeing it.
#include "rtcommands/rcmdcart.h"
#include <cstdio>
#include <cstring>
#include "fillin/fiserror.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "rtcommands/rcmdextcart.h"
#include "rtdatabase/dvcart.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdformid.h"
#include "store/olb.h"

namespace {
// Manages the cart record, a memory block that ties together a library descriptor, its container
// file and the window showing it. cartMake and cartOpenFile build the record around a new or an
// existing file; later calls copy it out through read and find the file by the path held in the
// descriptor. A block smaller than the record reads as all zeros, so the accessors then answer
// null, false or 0. cartFree takes the whole set down, and fisFreeCartData does so for the blocks
// and temporary files of an external cart.
CartRec read(GmHandle cart)
{
    CartRec r = {};
    if (gmSize(cart) >= sizeof(CartRec)) {
        GmLock<CartRec> p(cart);
        if (p) r = *p.get();
    }
    return r;
}

// GetFileAttributesA succeeds for folders too, so the directory bit is tested as well.
bool fileExists(const char* path)
{
    const DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The record starts zeroed: no window, counter 0 and both flags off, which lets cartFree delete a
// "~" file. When no block can be had, lib stays with the caller, who must free it.
GmHandle newRecord(GmHandle lib)
{
    GmHandle cart = gmReAlloc(nullptr, sizeof(CartRec));
    if (!cart) return nullptr;
    GmLock<CartRec> p(cart);
    memset(p.get(), 0, sizeof(CartRec));
    p->length = sizeof(CartRec);
    p->lib = lib;
    return cart;
}
}  // namespace

void cartErrorText(int code, const char* word, char* out, size_t size)
{
    const char* format = "";
    switch (code) {
    case kCartSyntax: format = "%s command error.\r\nSyntax error."; break;
    case kCartNotDefined: format = "%s\r\nNo shopping cart defined."; break;
    case kCartNone: format = "%s command error.\r\nNo shopping cart."; break;
    case kCartNoDatabase: format = "%s command error.\r\nNo database specified."; break;
    case kCartSaveFailed: format = "%s command error.\r\nFailed to save shopping cart items."; break;
    case kCartNoDataView: format = "%s command error.\r\nDataview window not found."; break;
    default: break;
    }
    snprintf(out, size, format, word ? word : "");
}

void cartReportError(HWND page, int code, const char* word)
{
    char text[160];
    cartErrorText(code, word, text, sizeof text);
    // A code that cartErrorText does not know leaves the text empty, and no entry is made.
    if (text[0]) fisSetError(page, -1, 0, text, word);
}

bool cartIsTempName(const char* path)
{
    if (!path) return false;
    const char* slash = strrchr(path, '\\');
    const char* other = strrchr(path, '/');
    // The later of the two separators counts: in "C:\tmp/~a" the slash follows the backslash, so
    // the name tested is "~a".
    if (other && (!slash || other > slash)) slash = other;
    const char* name = slash ? slash + 1 : path;
    return name[0] == '~';
}

GmHandle cartMake(HWND page)
{
    GmHandle formId = rcdBuildFormId(page);
    if (!formId) return nullptr;
    char path[kFlPathMax] = "";
    if (!flMakeTempName(path, false, false)) {
        gmFree(formId);
        return nullptr;
    }
    // formId is not freed after this call, even on failure: it is treated as handed over to
    // rcdNewDbDesc. cartOpenFile does the same with its duplicate.
    GmHandle lib = rcdNewDbDesc(page, formId, path, dbCompareLayout);
    if (!lib) return nullptr;
    if (!olbCreateFile(page, lib, path)) {
        olbFreeLib(lib);
        DeleteFileA(path);
        return nullptr;
    }
    GmHandle cart = newRecord(lib);
    // cart is null on this path, so once the descriptor and the file are gone the return below
    // answers null.
    if (!cart) {
        olbFreeLib(lib);
        DeleteFileA(path);
    }
    return cart;
}

GmHandle cartOpenFile(HWND page, const char* path, GmHandle formIdGiven)
{
    GmHandle formId = gmDup(formIdGiven);
    if (!formId || !path) {
        gmFree(formId);
        return nullptr;
    }
    char text[kFlPathMax + 64];
    GmHandle fromFile = nullptr;
    // The probe is a throwaway descriptor with an empty id, used to fetch the file's own
    // definition into fromFile before it is known to fit. The lasting descriptor is made further
    // down, with the given FormID.
    GmHandle probe = rcdNewDbDesc(page, olbNewEmptyId(), path, dbCompareLayout);
    if (probe) olbNoIdCheck(probe);
    GmHandle hdr = probe ? olbReadLibHdrId(page, probe, &fromFile) : nullptr;
    gmFree(hdr);
    if (probe) olbFreeLib(probe);
    if (!fromFile) {
        gmFree(formId);
        snprintf(text, sizeof text, "Read failed on shopping cart DB\r\n %s", path);
        msgError(page, text);
        return nullptr;
    }
    const bool fits = dbCompareLayout(formId, fromFile) != 0;
    gmFree(fromFile);
    if (!fits) {
        gmFree(formId);
        snprintf(text, sizeof text, "Shopping cart DB\r\n %s is not compatible.", path);
        msgError(page, text);
        return nullptr;
    }
    GmHandle lib = rcdNewDbDesc(page, formId, path, dbCompareLayout);
    if (!lib) return nullptr;
    GmHandle cart = newRecord(lib);
    if (!cart) {
        olbFreeLib(lib);
        return nullptr;
    }
    GmLock<CartRec> p(cart);
    // keepFile stops cartFree from deleting the file even when its name begins with "~"; noPrompt
    // makes scClosePrompt answer 0 without asking.
    p->keepFile = 1;
    p->noPrompt = 1;
    return cart;
}

bool cartPath(GmHandle cart, char* out)
{
    out[0] = 0;
    const CartRec r = read(cart);
    return r.lib && olbCopyPath(r.lib, out) && out[0];
}

GmHandle cartLib(GmHandle cart) { return read(cart).lib; }

HWND cartWindow(GmHandle cart)
{
    const CartRec r = read(cart);
    if (r.window && !IsWindow(r.window)) {
        // Windows can give the value of a destroyed handle to a later window, which IsWindow would
        // then accept, so the stale handle is cleared.
        cartSetWindow(cart, nullptr);
        return nullptr;
    }
    return r.window;
}

void cartSetWindow(GmHandle cart, HWND w)
{
    if (gmSize(cart) < sizeof(CartRec)) return;
    GmLock<CartRec> p(cart);
    if (p) p->window = w;
}

void cartFree(GmHandle cart)
{
    if (!cart) return;
    const CartRec r = read(cart);
    char path[kFlPathMax] = "";
    // The path comes from the descriptor, so it must be copied before olbFreeLib below.
    if (r.lib) olbCopyPath(r.lib, path);
    // Only the cart's own temporary file goes; a kept file or one the user
    // named stays.
    if (!r.keepFile && path[0] && cartIsTempName(path)) DeleteFileA(path);
    if (r.lib) olbFreeLib(r.lib);
    if (r.window && IsWindow(r.window)) DestroyWindow(r.window);
    gmFree(cart);
}

int cartRewrite(HWND page, GmHandle cart)
{
    char path[kFlPathMax];
    if (!cartPath(cart, path)) return 0;
    // itemCounter is left alone, so made names go on counting in the emptied cart: after SC_0003
    // comes SC_0004.
    DeleteFileA(path);
    return olbCreateFile(page, cartLib(cart), path) ? 1 : 0;
}

int cartEnsureFile(HWND page, GmHandle cart)
{
    char path[kFlPathMax];
    if (!cartPath(cart, path)) return 0;
    if (fileExists(path)) return 1;
    return olbCreateFile(page, cartLib(cart), path) ? 1 : 0;
}

int32_t cartItemCount(HWND page, GmHandle cart)
{
    GmHandle lib = cartLib(cart);
    if (!lib) return 0;
    char path[kFlPathMax];
    if (!cartPath(cart, path) || !fileExists(path)) return 0;
    return olbGetObjCount(page, lib);
}

void cartReloadWindow(GmHandle cart)
{
    if (HWND w = cartWindow(cart)) dvReload(w);
}

void fisFreeCart(GmHandle cart) { cartFree(cart); }

void fisFreeCartData(GmHandle data)
{
    if (!data) return;
    if (gmSize(data) >= sizeof(ExtCartRec)) {
        // The record is copied out, and the lock ends with the inner block, before data itself is
        // freed below.
        ExtCartRec r;
        {
            GmLock<ExtCartRec> p(data);
            r = *p.get();
        }
        char path[kFlPathMax];
        // path serves both files in turn. Each path must be read before the block holding it is
        // freed, and a file whose name does not begin with "~" stays on disk.
        if (extPathOf(r.cartFile, path) && cartIsTempName(path)) DeleteFileA(path);
        if (extPathOf(r.backupFile, path) && cartIsTempName(path)) DeleteFileA(path);
        gmFree(r.formPath);
        gmFree(r.fieldMap);
        gmFree(r.targetDb);
        gmFree(r.cartFile);
        gmFree(r.backupFile);
    }
    gmFree(data);
}
