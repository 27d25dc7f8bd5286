// User objects filled by a click.
#include "editing/uoactivate.h"
#include <cstring>
#include "editing/eddraw.h"
#include "editing/selcur.h"
#include "editor/txanywnd.h"
#include "editor/txmode.h"
#include "editing/udstep.h"
#include "foundation/cfg.h"
#include "foundation/flaskimg.h"
#include "foundation/flfile.h"
#include "graphics/imgfile.h"
#include "graphics/imglayer.h"
#include "graphics/imglinkdlg.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/obxform.h"
#include "richtext/txattr.h"
#include "richtext/txtext.h"
#include "store/olbtree.h"
#include "store/uoobj.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// The picture's own rectangle through the imaging library, fitted.
bool plainFitRect(const char* file, PageRect* rect, uint16_t fit)
{
    int32_t w = 0, h = 0;
    // Unreadable and empty pictures are turned away here, leaving rect unchanged.
    if (!file || !rect || !imgGetFileSize(nullptr, file, &w, &h) || w <= 0 || h <= 0) return false;
    // Pixels at 96 an inch in page units (twips).
    PageRect r = {0, 0, w * 15, h * 15};
    // The rectangle passed in is the limit and later the result, so the picture needs its own: 200
    // by 100 pixels enter as 3000 by 1500 twips.
    rcFitInto(&r, rect, fit, 0);
    *rect = r;
    return true;
}

int plainFile(HWND owner, int32_t kind, char* name, const char* folder)
{
    // The link dialog receives name with its starting value; the other branch empties it and
    // answers 1 just for a name that is not empty.
    if (kind == kUoImageLink) return imgFileLinkDlg(owner, nullptr, name, folder, 0);
    (void)folder;
    GmHandle block = nullptr;
    if (!flAskImageFile(owner, "Insert Image", &block, nullptr)) {
        gmFree(block);
        return 0;
    }
    name[0] = 0;
    if (block) {
        GmLock<char> p(block);
        // lstrcpynA cuts a longer path to kFlPathMax characters, terminator included.
        if (p) lstrcpynA(name, p.get(), kFlPathMax);
    }
    gmFree(block);
    return name[0] ? 1 : 0;
}

// These three pointers are never null, as their setters put the default back for a null argument;
// the callers therefore do not test them.
UoFitRectFn g_fit = plainFitRect;
UoLibPickFn g_pick = olbOpenLibraryTree;
UoFileFn g_file = plainFile;

// Carries the object being filled from fillText, which starts the edit, to uoTextFillEnd, which
// finishes it.
struct Filling {
    HWND ws;
    GmHandle obj;
};
// There is one for all page views, so starting another text fill overwrites it.
Filling g_filling = {};

// The settings copied out of the record, so that they can be used once its lock is released and
// even after the object has been replaced.
struct UoState {
    int32_t kind;
    int16_t options;
    int16_t align;
    int16_t borderStyle;
    int32_t borderValue;
    int16_t sizeOption;
    LOGFONTA font;
};

bool stateOf(GmHandle obj, UoState* s)
{
    GmLock<ObjRec> r(obj);
    int32_t held = 0;
    const UoData* d = r ? uoDataOf(r.get(), &held) : nullptr;
    if (!d) return false;
    *s = UoState{d->kind, d->options, d->align, d->borderStyle, d->borderValue, d->sizeOption, d->font};
    return true;
}

void select(HWND ws, GmHandle obj)
{
    wsInvalidateObj(ws, obj);
    selSelectObj(ws, obj);
}

// The simple-text object the text fill edits: the held text when there is
// one, else a new one over the object with its font, alignment and border.
GmHandle textFor(GmHandle obj, const UoState& s)
{
    PageRect rc;
    obGetRect(obj, &rc);
    if (GmHandle held = uoGetContent(obj)) {
        // Just a single label can be edited again; other content, or a list of several objects, is
        // freed and a new text is made.
        if (obGetType(held) == kObtLabel && !obGetNext(held)) {
            GmLock<ObjRec> r(obj);
            // Shifting by the object's cx and cy brings the held text to where the object stands:
            // with cx 5000, a left edge at -100 comes to 4900.
            obOffset(held, r->cx, r->cy);
            return held;
        }
        obFreeList(held);
    }
    const bool bare = (s.options & kUoOptNoBorder) != 0;
    GmHandle t = txNewSimpleText(nullptr, &s.font, s.align, bare ? 0 : s.borderStyle, bare ? 0 : s.borderValue);
    if (!t) return nullptr;
    {
        GmLock<ObjRec> from(obj);
        GmLock<ObjRec> to(t);
        // The new text takes over layer, colours and fill kind, so it looks like the object it
        // covers.
        to->layer = from->layer;
        to->lineColor = from->lineColor;
        to->fillColor = from->fillColor;
        to->backColor = from->backColor;
        to->fillKind = from->fillKind;
    }
    obSetRect(t, &rc);
    return t;
}

int fillText(HWND ws, GmHandle obj, const UoState& s)
{
    GmHandle t = textFor(obj, s);
    if (!t) return 0;
    // The text is on the page before editing starts, and is deleted again if the edit cannot
    // begin.
    wsAppendObj(ws, t);
    selSelectObj(ws, t);
    if (!txBeginEdit(ws, t, 0, kUoCmdTextFilled)) {
        wsDeleteObj(ws, t);
        select(ws, obj);
        return 0;
    }
    // Set after the edit has started, so a failed start leaves no object marked as being filled.
    g_filling = Filling{ws, obj};
    return 1;
}

// The picture object for the file fitted into the target, or none.
GmHandle pictureFor(HWND ws, GmHandle obj, const UoState& s, const char* file)
{
    PageRect target;
    if (!uoTargetRect(obj, &target)) return nullptr;
    // The fit function reads the limit from the same rectangle it writes the result to, so it
    // starts as the target.
    PageRect fitted = target;
    if (!g_fit(file, &fitted, static_cast<uint16_t>(s.sizeOption))) return nullptr;
    // A link is made from the file name at its fitted size; a built-in picture is imported first
    // and then sized.
    if (s.kind == kUoImageLink) return imgNewFileObj(&fitted, file);
    GmHandle bmp = imgImportFile(ws, file, 0, false, 0);
    if (bmp) obFitToRect(bmp, &fitted);
    return bmp;
}

int fillPicture(HWND ws, GmHandle obj, const UoState& s, const char* folder)
{
    char name[kFlPathMax] = "";
    if (s.kind == kUoImageLink) {
        // The file of the picture the object holds is where the choice starts.
        if (GmHandle held = uoGetContent(obj)) {
            if (obGetType(held) == kObtImageFile) imgGetFileName(held, name);
            obFreeList(held);
        }
    }
    if (!g_file(ws, s.kind, name, folder)) {
        // Cancel keeps what the object holds.
        select(ws, obj);
        return 0;
    }
    if (!name[0]) {
        // An explicitly emptied name empties a reusable link object.
        if (s.kind == kUoImageLink && (s.options & kUoOptReusable) && uoHasContent(obj)) {
            // Emptying records no step, so an older one must not remain to be undone over it.
            udClear(ws);
            wsInvalidateObj(ws, obj);
            uoSetContent(obj, nullptr);
            wsSetModified(ws);
        }
        select(ws, obj);
        return 0;
    }
    GmHandle pic = pictureFor(ws, obj, s, name);
    if (!pic) {
        select(ws, obj);
        return 0;
    }
    if (uoInsertContent(ws, obj, pic) && (s.options & kUoOptReusable)) obFreeTree(pic);
    return 0;
}

int fillDrawing(HWND ws, GmHandle obj, const char* folder)
{
    // The buffer has the larger of the two sizes because both the settings call and the picker
    // receive it.
    char last[kCfgMaxText > kFlPathMax ? kCfgMaxText : kFlPathMax] = "";
    cfgGetStr("OLBTree_LastAddedFFN", last);
    GmHandle picked = g_pick(ws, folder, last);
    cfgSetStr("OLBTree_LastAddedFFN", last);
    if (!picked) {
        select(ws, obj);
        return 0;
    }
    // Read before the insertion, after which an object that is not reusable has left the page.
    const bool reusable = uoIsReusable(obj);
    if (uoInsertContent(ws, obj, picked)) {
        // A reusable object leaves the picked list with the caller, so it is freed here; otherwise
        // the list is now on the page and must stay.
        if (reusable) obFreeList(picked);
    } else {
        obFreeList(picked);
    }
    return 0;
}
}  // namespace

void uoSetFitRectFn(UoFitRectFn fn) { g_fit = fn ? fn : plainFitRect; }
void uoSetLibPicker(UoLibPickFn fn) { g_pick = fn ? fn : olbOpenLibraryTree; }
void uoSetFileChooser(UoFileFn fn) { g_file = fn ? fn : plainFile; }

GmHandle uoFillingObj() { return g_filling.obj; }

bool uoTargetRect(GmHandle obj, PageRect* out)
{
    if (!out) return false;
    GmLock<ObjRec> r(obj);
    int32_t held = 0;
    const UoData* d = r ? uoDataOf(r.get(), &held) : nullptr;
    if (!d) return false;
    obGetRectLocked(r.get(), out);
    if (!(d->options & kUoOptNoBorder)) {
        // The frame is taken off each side: a width of 20 turns 0 to 1000 into 20 to 980.
        const int32_t b = uoFrameWidth(r.get());
        *out = PageRect{out->left + b, out->top + b, out->right - b, out->bottom - b};
    }
    // A frame that leaves no area answers false, although out has been written by then.
    return out->right > out->left && out->bottom > out->top;
}

// Fits the content into the target and puts it in. On success a reusable object keeps its place
// and content remains the caller's to free; otherwise content itself takes the object's place on
// the page.
int uoInsertContent(HWND ws, GmHandle obj, GmHandle content)
{
    UoState s;
    PageRect target;
    if (!content || !stateOf(obj, &s) || !uoTargetRect(obj, &target)) return 0;
    PageRect have;
    if (!obListBounds(content, &have)) obGetRect(content, &have);
    PageRect fitted = have;
    rcFitInto(&fitted, &target, static_cast<uint16_t>(s.sizeOption), s.align);
    // Several objects are moved together without resizing: bounds at 500 with a fitted left of 800
    // shift them by 300. A single object takes the fitted rectangle itself.
    if (obGetNext(content)) obOffsetList(content, fitted.left - have.left, fitted.top - have.top);
    else obFitToRect(content, &fitted);
    udClear(ws);
    wsInvalidateObj(ws, obj);
    if (s.options & kUoOptReusable) {
        if (!uoSetContent(obj, content)) return 0;
        select(ws, obj);
    } else {
        wsReplaceObj(ws, obj, content);
        select(ws, content);
    }
    wsSetModified(ws);
    return 1;
}

// Answers 1 just when a text edit has begun, to be finished by uoTextFillEnd. Picture and drawing
// fills are over on return and answer 0, even when something was put in.
int uoActivate(HWND ws, GmHandle obj, const char* folder)
{
    UoState s;
    if (!ws || !stateOf(obj, &s)) return 0;
    switch (s.kind) {
    case kUoText: return fillText(ws, obj, s);
    case kUoImageLink:
    case kUoImageBuiltIn: return fillPicture(ws, obj, s, folder);
    case kUoDrawing: return fillDrawing(ws, obj, folder);
    default: return 0;
    }
}

int uoTextFillEnd(HWND ws, LPARAM endRec)
{
    TxEditEndRec e = {};
    const bool got = txTakeEditEndRec(reinterpret_cast<GmHandle>(endRec), &e);
    const Filling f = g_filling;
    // Cleared before the checks, so that no way out leaves an old object marked as being filled.
    g_filling = Filling{};
    // The edit may have belonged to another page view, or the object may have been deleted while
    // it ran.
    if (!got || f.ws != ws || !f.obj || !wsHasObj(ws, f.obj)) return 0;
    GmHandle t = e.obj && wsHasObj(ws, e.obj) ? e.obj : nullptr;
    // A text object that has gone, or text that cannot be read, counts as empty.
    bool empty = true;
    if (t) {
        if (GmHandle text = txGetSimpleText(t)) {
            {
                GmLock<char> p(text);
                empty = !p || !p.get()[0];
            }
            gmFree(text);
        }
    }
    const bool reusable = uoIsReusable(f.obj);
    // The text leaves the page but stays alive, since it is freed further down or first handed to
    // the object. Text that replaces an object which is not reusable stays on the page.
    if (t && (empty || reusable)) {
        wsInvalidateObj(ws, t);
        wsRemoveObj(ws, t);
    }
    if (empty) {
        if (t) obFreeTree(t);
        if (reusable && uoHasContent(f.obj)) {
            uoSetContent(f.obj, nullptr);
            wsSetModified(ws);
        }
        select(ws, f.obj);
        return 1;
    }
    if (reusable) {
        uoSetContent(f.obj, t);
        // The object has its content by now, so the edited text is freed here.
        obFreeTree(t);
        select(ws, f.obj);
    } else {
        wsInvalidateObj(ws, f.obj);
        // The filled text stands in for the object, which is deleted.
        wsDeleteObj(ws, f.obj);
        select(ws, t);
    }
    wsSetModified(ws);
    return 1;
}
