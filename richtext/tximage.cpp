// Symbol and image codes. Image codes come from page files: every reader
// here bounds itself by the code's own L and never trusts the name to end.
#include "richtext/tximage.h"
#include "richtext/txcode.h"
#include "richtext/txlayout.h"
#include "richtext/txshared.h"
#include "foundation/img.h"
#include "graphics/imgfile.h"
#include "graphics/imglayer.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "model/frmpath.h"
#include "model/obdraw.h"
#include <cstring>
#include <set>
#include <string>

namespace {

// The numbers in an image code start at odd offsets such as 3 and 7, so they are copied bytewise
// instead of through an int32_t pointer.
void put32(char* p, int32_t v) { memcpy(p, &v, 4); }

bool isSymbol(const char* p) { return p && at(p) == kTxObjOpen && at(p, 2) == kTxObjSymbol && at(p, 1) == 5; }

// A picture that cannot be painted would otherwise put a box up at every
// paint, from inside WM_PAINT: each path is reported once per run.
std::set<std::string>& reportedPaths()
{
    // Made at the first call and kept until the program ends, so a path stays marked across
    // paints.
    static std::set<std::string> paths;
    return paths;
}

void replaceSymbol(char* p, const char* with, int32_t n)
{
    if (!isSymbol(p)) return;
    // The count includes the NUL. The one or two bytes written next stay inside the 7-byte code,
    // so the tail is still whole when it moves down; memmove is needed because the two ranges can
    // overlap.
    int32_t rest = txstrlen(p + kTxSymbolCodeLen) + 1;
    memcpy(p, with, n);
    memmove(p + n, p + kTxSymbolCodeLen, rest);
}

} // namespace

// The kind is stored as raw bytes and may hold a zero: kind 1 is stored as 1, 0, so strlen would
// stop inside the code.
int32_t txPutSymbolCode(char* buf, int16_t kind)
{
    buf[0] = static_cast<char>(kTxObjOpen);
    buf[1] = 5;
    buf[2] = static_cast<char>(kTxObjSymbol);
    memcpy(buf + 3, &kind, 2);
    buf[5] = 5;
    buf[6] = static_cast<char>(kTxObjClose);
    return kTxSymbolCodeLen;
}

void txReplaceSymbol(char* p, char c) { replaceSymbol(p, &c, 1); }

void txReplaceSymbol2(char* p, char lead, char trail)
{
    char two[2] = {lead, trail};
    replaceSymbol(p, two, 2);
}

int32_t txImageCodeLen(const char* name) { return static_cast<int32_t>(strlen(name ? name : "")) + kTxImageFixed; }

// buf needs n + 34 bytes. For an 8-character name L is 40, the payload length 37, the second L
// stands at 40, the closing byte at 41, and the answer is 42.
int32_t txPutImageCode(char* buf, const char* name, int32_t hMargin, int32_t vMargin, int32_t width, int32_t height)
{
    int32_t n = static_cast<int32_t>(strlen(name));
    int32_t L = n + 32;
    buf[0] = static_cast<char>(kTxObjOpen);
    buf[1] = static_cast<char>(L);
    buf[2] = static_cast<char>(kTxObjImage);
    put32(buf + 3, n + 29);
    put32(buf + 7, 0);
    put32(buf + 11, hMargin);
    put32(buf + 15, vMargin);
    put32(buf + 19, width);
    put32(buf + 23, height);
    put32(buf + 27, 0);
    memcpy(buf + kTxImageNameAt, name, n + 1);
    buf[n + 32] = static_cast<char>(L);
    buf[n + 33] = static_cast<char>(kTxObjClose);
    return (n + kTxImageFixed) & 0xFF;
}

GmHandle txMakeImageCode(HWND window, const char* name, int32_t maxWidth, bool report)
{
    if (!name || !name[0]) return nullptr;
    // The length is refused before the file is looked at, so a name that can
    // never be stored is told as such and not as an unreadable file.
    int32_t len = txImageCodeLen(name);
    // A name of 220 characters gives 254 and passes; 221 gives 255 and is refused.
    if (len >= 255) {
        if (report) msgMessage(window, "Image file name too long.  Can not insert.", MB_ICONINFORMATION);
        return nullptr;
    }
    GmHandle path = frmResolvePath(window, name);
    if (!path) return nullptr;
    int32_t pw = 0, ph = 0;
    int ok;
    {
        GmLock<char> p(path);
        ok = imgGetFileSize(window, p.get(), &pw, &ph);
    }
    gmFree(path);
    if (!ok) return nullptr;
    int32_t w = unScreenToPageX(pw), h = unScreenToPageY(ph);
    // A maxWidth of 0 or less means no limit.
    if (maxWidth > 0 && w > maxWidth) w = maxWidth;
    GmHandle code = gmReAlloc(nullptr, len);
    if (!code) return nullptr;
    GmLock<char> c(code);
    txPutImageCode(c.get(), name, kTxImageMargin, kTxImageMargin, w, h);
    return code;
}

bool txImageName(const char* code, char* buf)
{
    buf[0] = 0;
    if (!code || at(code) != kTxObjOpen || at(code, 2) != kTxObjImage) return false;
    int32_t L = at(code, 1);
    // L of 32 is the smallest valid value: an empty name with just its NUL.
    if (L < 32) return false;
    const char* name = code + kTxImageNameAt;
    // The search covers the name and its NUL only: L 40 allows 9 bytes. As L is one byte, at most
    // 224 bytes are copied, which fits the caller's 260.
    const void* nul = memchr(name, 0, L - kTxImageNameAt);
    if (!nul) return false;
    memcpy(buf, name, static_cast<const char*>(nul) - name + 1);
    return true;
}

void txDrawImage(HDC dc, const char* code, int32_t x, int32_t y, int32_t* width, int32_t* height)
{
    // Cleared first so that each early return answers no room.
    if (width) *width = 0;
    if (height) *height = 0;
    char name[260];
    if (!txImageName(code, name)) return;
    GmHandle path = frmResolvePath(obGetDrawWnd(), name);
    if (!path) return;
    int32_t mx, my, w, h;
    memcpy(&mx, code + 11, 4);
    memcpy(&my, code + 15, 4);
    memcpy(&w, code + 19, 4);
    memcpy(&h, code + 23, 4);
    // A size of zero or less paints nothing, yet the room is still answered below.
    if (w > 0 && h > 0) {
        PageRect r;
        r.left = x + mx;
        r.right = r.left + w;
        r.bottom = y;
        r.top = y - h;
        GmLock<char> p(path);
        std::string key = p.get();
        if (imgIsDwgFile(p.get())) {
            imgDrawDwgFile(obGetDrawWnd(), dc, nullptr, p.get(), &r);
        } else {
            // A path enters the set only after a failed paint. The first failure is passed as
            // reportable, and later tries still paint but keep quiet.
            bool first = reportedPaths().count(key) == 0;
            if (!imgPaintFileEx(dc, p.get(), &r, SRCCOPY, 0, 0, 0, 0, first)) reportedPaths().insert(key);
        }
    }
    gmFree(path);
    // The extent is read from the payload, which starts after the three leading bytes.
    txImageExtent(code + 3, width, height);
}
