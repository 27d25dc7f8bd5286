// Anchor records, their names, the name dialog and their drawing.
#include "store/ancobj.h"
#include <cstring>
#include "foundation/app.h"
#include "foundation/bmp.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "model/objtypes.h"

namespace {
// Builds, reads and edits anchor records of varying length: the fixed header, nameLen bytes of
// object name, then an optional anchor name ending in NUL. Readers find the name behind the object
// name and accept it only when its NUL lies within the length field. Writers therefore keep that
// field in step with the bytes. The dialog edits a buffer on the caller's stack, and the record is
// touched only after OK.
int32_t baseOf(const ObjRec* r) { return kObHeaderSize + r->nameLen; }

// Length of the stored anchor name (without its NUL) within the record's
// length; -1 when there is none or it does not end in its NUL there.
int32_t nameLenOf(const ObjRec* r)
{
    // With nameLen 5 and length 98, held is 98 - 91 = 7: room for six characters and the NUL.
    const int32_t held = r->length - baseOf(r);
    if (held <= 0) return -1;
    const char* p = reinterpret_cast<const char*>(r) + baseOf(r);
    const void* nul = memchr(p, 0, static_cast<size_t>(held));
    if (!nul) return -1;
    const int32_t n = static_cast<int32_t>(static_cast<const char*>(nul) - p);
    // A lone NUL counts as no name.
    return n > 0 ? n : -1;
}

// Shared by ancEditName and nameProc through the dialog's user data. It can live on the stack
// because the dialog is modal.
struct NameRun {
    char text[kAncNameMax + 1];
};

INT_PTR CALLBACK nameProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        auto* run = reinterpret_cast<NameRun*>(lp);
        // The limit is one less than the buffer, so the NUL still fits.
        SendDlgItemMessageA(dlg, kAncIdName, EM_LIMITTEXT, kAncNameMax, 0);
        SetDlgItemTextA(dlg, kAncIdName, run->text);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            auto* run = reinterpret_cast<NameRun*>(GetWindowLongPtrA(dlg, DWLP_USER));
            GetDlgItemTextA(dlg, kAncIdName, run->text, sizeof run->text);
            EndDialog(dlg, IDOK);
        } else if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
        }
        return TRUE;
    default: return FALSE;
    }
}
}  // namespace

GmHandle ancCreate(const ObjRec* defaults, uint8_t layer, const PagePoint* at)
{
    if (!at) return nullptr;
    GmHandle h = gmReAlloc(nullptr, kObHeaderSize);
    if (!h) return nullptr;
    GmLock<ObjRec> r(h);
    // This copies the whole header, so the length, type, name length and links of the source must
    // be overwritten below.
    if (defaults) *r.get() = *defaults;
    else {
        r->xScale = kObScaleOne;
        r->yScale = kObScaleOne;
    }
    r->length = kObHeaderSize;
    r->type = kObtAnchor;
    r->layer = layer ? layer : 1;
    r->nameLen = 0;
    r->rotation = 0;
    // The copied links belong to the other object; kept, they would tie this record into its
    // chain.
    r->extra = r->prev = r->next = r->parent = nullptr;
    r->firstChild = r->nextSibling = r->attached = nullptr;
    const PageRect rc = {at->x, at->y, at->x + kAncSide, at->y + kAncSide};
    obSetRectLocked(r.get(), &rc);
    return h;
}

int32_t ancRecordLength(ObjRec* r)
{
    if (!r) return 0;
    const int32_t n = nameLenOf(r);
    r->length = baseOf(r) + (n > 0 ? n + 1 : 0);
    return r->length;
}

GmHandle ancGetName(GmHandle anc)
{
    GmLock<ObjRec> r(anc);
    if (!r || r->type != kObtAnchor) return nullptr;
    const int32_t n = nameLenOf(r.get());
    if (n <= 0) return nullptr;
    return gmFromBytes(reinterpret_cast<const char*>(r.get()) + baseOf(r.get()), n + 1);
}

bool ancHasName(GmHandle anc)
{
    GmLock<ObjRec> r(anc);
    return r && r->type == kObtAnchor && nameLenOf(r.get()) > 0;
}

GmHandle ancSetName(GmHandle anc, const char* text)
{
    int32_t base = 0;
    {
        GmLock<ObjRec> r(anc);
        if (!r || r->type != kObtAnchor) return nullptr;
        // Kept as an offset, because the block may move when it is resized after this lock ends.
        base = baseOf(r.get());
    }
    const size_t given = text ? strlen(text) : 0;
    // Longer texts are cut: 300 characters store 255.
    const int32_t n = static_cast<int32_t>(given > static_cast<size_t>(kAncNameMax) ? kAncNameMax : given);
    const int32_t length = base + (n > 0 ? n + 1 : 0);
    // The block only grows. A shorter name reuses the memory and just lowers the length field;
    // "Top" behind a bare header needs 86 + 3 + 1 = 90 bytes.
    if (length > static_cast<int32_t>(gmSize(anc)) && !obReAlloc(anc, length)) return nullptr;
    GmLock<ObjRec> r(anc);
    char* p = reinterpret_cast<char*>(r.get()) + base;
    if (n > 0) {
        memcpy(p, text, static_cast<size_t>(n));
        p[n] = 0;
    }
    r->length = length;
    return anc;
}

bool ancEditName(HWND owner, GmHandle* slot)
{
    if (!slot || !*slot) return false;
    NameRun run = {};
    if (GmHandle old = ancGetName(*slot)) {
        {
            GmLock<char> p(old);
            // Copies at most 255 characters and ends them with a NUL, so a longer stored name
            // appears cut.
            lstrcpynA(run.text, p.get(), sizeof run.text);
        }
        gmFree(old);
    }
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), "anchor", owner, nameProc,
                                           reinterpret_cast<LPARAM>(&run));
    if (result != IDOK) return false;
    *slot = ancSetName(*slot, run.text);
    return true;
}

void ancDraw(HDC dc, ObjRec* r)
{
    if (!dc || !r || appIsRuntime()) return;
    PageRect rc;
    obGetRectLocked(r, &rc);
    ObDrawState saved = {};
    obBeginDraw(dc, r, &saved);
    // The bitmap's pixels count as drawing units: no stretching to the
    // rectangle, the top-left corner pinned.
    bmpDrawResource(nullptr, dc, "anchor", rc.left, rc.top, 0, 0, 0, SRCCOPY);
    obEndDraw(dc, &saved);
}
