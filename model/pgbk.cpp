// Page background: the background record, loading its image and painting
// the page colour and image.
#include "model/pgbk.h"
#include <cstring>
#include <string>
#include "foundation/drw.h"
#include "foundation/img.h"
#include "model/frmpath.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/pg.h"

namespace {
// Paints a page's background: a colour fill and, when the page holds a sound background record,
// its image. pgDrawBkImage checks the record inside the locked page and has bkLoadImage turn it
// into an object, either imported from a file through a hook or found by name on the page. The
// hooks are shared state set by pgbkSetHooks; until then no file image loads. An owned flag
// travels with the image so that only imported ones are freed after painting.
const int32_t kWhite = 0xFFFFFF;

// Depth-first through group members (sibling chains), bounded like every
// tree walk.
GmHandle findNamedIn(GmHandle first, bool members, const char* name, int depth)
{
    if (depth > kObMaxTreeDepth) return nullptr;
    // Top-level objects are chained by next links and group members by sibling links, so every
    // recursive call passes members as true.
    for (GmHandle h = first; h; h = members ? obGetNextSibling(h) : obGetNext(h)) {
        char own[kObMaxNameLen];
        obGetName(h, own);
        // Case is ignored. A group is tested before its members, and its members before the
        // objects after it, so the first match in that order wins among duplicates.
        if (own[0] && _stricmp(own, name) == 0) return h;
        if (GmHandle inner = findNamedIn(obGetFirstChild(h), true, name, depth + 1)) return inner;
    }
    return nullptr;
}

// Choice 3 reads the image's rectangle, so it needs an image; the other choices ignore that
// argument.
void chooseRect(GmHandle page, const BkImageSpec& spec, GmHandle image, PageRect* out)
{
    switch (spec.rectChoice) {
    case 1: pgGetPrintableRect(page, out); break;
    case 2: pgGetInnerRect(page, out); break;
    case 3: obGetRect(image, out); break;
    case 4: *out = spec.rect; break;
    default: {
        GmLock<ObjRec> r(page);
        *out = PageRect{0, 0, r ? r->width : 0, r ? r->height : 0};
        break;
    }
    }
}

void fillColour(HDC dc, const PageRect& r, int32_t colour)
{
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(colour & kWhite));
    if (!brush) return;
    drwFillRect(dc, &r, brush);
    DeleteObject(brush);
}
}  // namespace

// A 10-byte name needs a length field of 52 and n of at least 52; extra bytes after the record are
// accepted. The size test comes first because the head is copied out before its fields are
// checked.
bool bkSpecValid(const void* p, int32_t n, BkImageSpec* head)
{
    if (!p || n < kBkSpecSize) return false;
    BkImageSpec h;
    memcpy(&h, p, sizeof h);
    if (h.nameLen < 0 || h.nameLen > n - kBkSpecSize) return false;
    if (h.length != kBkSpecSize + h.nameLen) return false;
    if (head) *head = h;
    return true;
}

GmHandle bkNewSpec(GmHandle block, int kind, int placement, int zero, const char* name, int nameLen)
{
    if (!name || nameLen < 0) nameLen = 0;
    // Caps the name at 32725 bytes, so the whole record is at most 32767, the largest length the
    // int16_t of pgGetResLen can express.
    if (nameLen > 0x7FFF - kBkSpecSize) nameLen = 0x7FFF - kBkSpecSize;
    uint32_t size = static_cast<uint32_t>(kBkSpecSize + nameLen);
    GmHandle h = gmReAlloc(block, static_cast<int32_t>(size));
    if (!h) {
        gmFree(block);
        return nullptr;
    }
    GmLock<unsigned char> p(h);
    if (!p) return h;
    // Fields not set below stay zero, including rectChoice, so a new record means the page
    // rectangle until the caller changes it.
    BkImageSpec s = {};
    s.length = static_cast<int32_t>(size);
    s.type = kBkSpecType;
    s.kind = static_cast<int16_t>(kind);
    s.placement = static_cast<int16_t>(placement);
    s.zero10 = static_cast<int16_t>(zero);
    s.nameLen = static_cast<int16_t>(nameLen);
    memcpy(p.get(), &s, sizeof s);
    if (nameLen) memcpy(p.get() + kBkSpecSize, name, static_cast<size_t>(nameLen));
    return h;
}

GmHandle bkGetFileName(GmHandle spec)
{
    GmLock<unsigned char> p(spec);
    BkImageSpec s;
    if (!p || !bkSpecValid(p.get(), static_cast<int32_t>(gmSize(spec)), &s)) return nullptr;
    if (s.kind != kBkKindFile || s.nameLen == 0 || !p.get()[kBkSpecSize]) return nullptr;
    // The stored name need not end in a NUL, so it is first copied by its length.
    std::string name(reinterpret_cast<const char*>(p.get() + kBkSpecSize),
                     static_cast<size_t>(s.nameLen));
    name = name.c_str();   // a NUL inside the name ends it
    return gmFromStr(name.c_str());
}

GmHandle pgFindObjByName(GmHandle page, const char* name)
{
    if (!page || !name || !name[0]) return nullptr;
    return findNamedIn(pgGetFirstObj(page), false, name, 0);
}

namespace {
PgbkHooks g_pgbkHooks = {};
}  // namespace

// The struct is copied, so the caller's need not outlive the call; null clears the hooks.
void pgbkSetHooks(const PgbkHooks* hooks) { g_pgbkHooks = hooks ? *hooks : PgbkHooks{}; }

// Spec must be writable and stay locked during the call, since a failed load changes it in place.
GmHandle bkLoadImage(HWND window, unsigned char* spec, int32_t n, GmHandle page, bool* owned)
{
    if (owned) *owned = false;
    BkImageSpec s;
    if (!bkSpecValid(spec, n, &s) || s.nameLen == 0 || !spec[kBkSpecSize]) return nullptr;
    std::string name(reinterpret_cast<const char*>(spec + kBkSpecSize), static_cast<size_t>(s.nameLen));
    name = name.c_str();
    if (s.kind == kBkKindObject) return pgFindObjByName(page, name.c_str());
    if (s.kind != kBkKindFile) return nullptr;
    GmHandle path = frmResolvePath(window, name.c_str());
    GmHandle image = nullptr;
    if (path) {
        // The inner block ends the lock before the path is freed.
        GmLock<char> p(path);
        if (p && g_pgbkHooks.importImage) image = g_pgbkHooks.importImage(window, p.get());
    }
    gmFree(path);
    // Also reached when no hook is set. Only the first name byte changes; nameLen and length stay,
    // so the record still passes bkSpecValid and is then turned away by the empty-name test.
    if (!image) {
        spec[kBkSpecSize] = 0;   // not tried again on the next paint
        return nullptr;
    }
    if (owned) *owned = true;
    return image;
}

int pgDrawBkImage(HWND window, HDC dc, GmHandle page, bool printing)
{
    if (!page || !dc) return 0;
    BkImageSpec spec = {};
    bool haveSpec = false, owned = false;
    GmHandle image = nullptr;
    // A found resource leaves the page locked, hence the unlock inside this branch only.
    if (unsigned char* res = pgGetRes(page, kPgResBkImage)) {
        int16_t n = pgGetResLen(page, kPgResBkImage);
        haveSpec = bkSpecValid(res, n, &spec);
        // The page stays locked while the name is read and, on failure, cleared
        // in place; the image is drawn only after it is unlocked.
        if (haveSpec) image = bkLoadImage(window, res, n, page, &owned);
        gmUnlock(page);
    }
    int painted = 0;
    // An image with placement 0 replaces the colour fill; with any other placement, or without an
    // image, the colour goes down first.
    if (!(image && spec.placement == 0)) {
        int32_t colour = pgGetBkColor(page);
        // Only the low 24 bits count, so 0x01FFFFFF is white too.
        if (!(printing && (colour & kWhite) == kWhite)) {
            PageRect r;
            // The blank record has choice 0, so the colour fills the whole page rectangle whatever
            // the image's own choice is.
            chooseRect(page, BkImageSpec{}, nullptr, &r);
            fillColour(dc, r, colour);
            painted = 1;
        }
    }
    if (image) {
        PageRect r;
        chooseRect(page, spec, image, &r);
        obDrawTiled(dc, image, &r, static_cast<uint16_t>(spec.placement));
        // A named object still belongs to the page's object list and must survive the paint.
        if (owned) obFreeTree(image);
        painted = 1;
    }
    return painted;
}

int pgDrawBkImageClient(HWND window, HDC dc, GmHandle page)
{
    if (!page || !dc || !window) return 0;
    RECT client;
    GetClientRect(window, &client);
    POINT pts[2] = {{client.left, client.top}, {client.right, client.bottom}};
    // Turns the client corners from pixels into the logical units of dc, so its mapping must be
    // set before the call. Only the colour is filled here, white included.
    DPtoLP(dc, pts, 2);
    PageRect r = {pts[0].x, pts[0].y, pts[1].x, pts[1].y};
    fillColour(dc, r, pgGetBkColor(page));
    return 1;
}
