// The preferences: the working copy filled from its sources and written
// back, and the Environment command that runs the sheet between the two and
// redraws what the change concerns.
#include "designer/pref.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "designer/autosave.h"
#include "designer/mwtoolpop.h"
#include "designer/wsproc.h"
#include "editing/edhandle.h"
#include "editing/edlinedraw.h"
#include "foundation/appenv.h"
#include "foundation/map.h"
#include "model/envdefaults.h"
#include "model/envsetup.h"
#include "model/frm.h"
#include "shell/mwshared.h"
#include "workspace/clr.h"
#include "workspace/docframe.h"
#include "workspace/palfile.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
// Fills one working copy of the preferences from their several stores, writes it back and redraws
// what an accepted change concerns. prefEnvironment loads the copy, keeps a second one for
// comparison, runs the sheet, stores the result and lets prefCompare decide which follow-up steps
// run. Fonts and the form's view settings have their own load and store pairs, since they sit
// inside larger records. The master author text is a handle that belongs to the working copy and
// is released by prefFree.
const COLORREF kHiliteColors[8] = {0,
                                   RGB(127, 127, 127),
                                   RGB(0, 255, 0),
                                   RGB(255, 0, 0),
                                   RGB(255, 0, 255),
                                   RGB(0, 255, 255),
                                   RGB(0, 0, 255),
                                   RGB(255, 255, 0)};

// The record starts with the size as a 32-bit number, followed by the face. At most 31 characters
// are copied and a NUL is set behind them, so face must have room for 32.
void loadFont(char* face, int16_t* size, bool presentation)
{
    unsigned char rec[kEnvFontRecSize] = {};
    if (presentation) envGetPresFont(rec);
    else envGetPageFont(rec);
    int32_t points = 0;
    memcpy(&points, rec, 4);
    memcpy(face, rec + 4, 31);
    face[31] = 0;
    *size = static_cast<int16_t>(points);
}

void storeFont(const char* face, int16_t size, bool presentation)
{
    // Starting from zeros leaves no remains of a longer face name behind a shorter one.
    unsigned char rec[kEnvFontRecSize] = {};
    const int32_t points = size;
    memcpy(rec, &points, 4);
    const size_t n = strnlen(face, 31);
    memcpy(rec + 4, face, n);
    if (presentation) envSetPresFont(rec);
    else envSetPageFont(rec);
}

// The form whose header holds the origin and the page display bits: the
// active document's.
GmHandle activeForm()
{
    HWND view = mwGetActiveWs();
    return view ? wsGetForm(view) : nullptr;
}

// Reads the active document's form header, and falls back to the set-up file's default header when
// there is no document or the form cannot be locked.
void loadFormView(PrefCopy* c)
{
    FormRec f = {};
    GmHandle form = activeForm();
    bool have = false;
    if (form) {
        GmLock<FormRec> p(form);
        if (p) {
            f = *p.get();
            have = true;
        }
    }
    if (!have) envGetDefFormHdr(&f);
    c->origin = f.view20;
    c->pageBits = static_cast<int32_t>(f.viewFlags & 0x3);
}

// With a document open, its form alone takes the values and the default header stays as it is. The
// default header changes when no form is active.
void storeFormView(const PrefCopy* c)
{
    auto apply = [c](FormRec* f) {
        f->view20 = static_cast<uint8_t>(c->origin);
        // Replaces the two low bits and leaves the rest: flags 0x15 with page bits 2 become 0x16.
        f->viewFlags = (f->viewFlags & ~0x3u) | (static_cast<uint32_t>(c->pageBits) & 0x3u);
    };
    if (GmHandle form = activeForm()) {
        GmLock<FormRec> p(form);
        if (p) apply(p.get());
        return;
    }
    FormRec f = {};
    // Read first, so that the header's other fields go back unchanged.
    envGetDefFormHdr(&f);
    apply(&f);
    envSetDefFormHdr(&f);
}

std::string prefTextOf(GmHandle h)
{
    if (!h) return std::string();
    GmLock<char> p(h);
    return p ? std::string(p.get(), strnlen(p.get(), gmSize(h))) : std::string();
}

// The new brush of the workspace: the windows of the class take it through
// the active one; without a document the class is registered again.
void giveBrush()
{
    HBRUSH brush = envMakeWsBkBrush();
    // Changing the class brush repaints nothing by itself; with a document open, prefCompare asks
    // for the redraw as well.
    if (HWND view = mwGetActiveWs())
        SetClassLongPtrA(view, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush));
    else
        wsReRegisterClass(GetModuleHandleA(nullptr), mwViewClass(), wsWndProc);
}

// Saves the palette and the custom colours before clrSwitchStyle changes the style. textToolShown
// is the state from before the sheet was opened.
void switchColorInterface(HWND frame, bool textToolShown, bool wasOld)
{
    COLORREF custom[16];
    clrGetCustomColors(custom);
    int32_t kept[16];
    for (int i = 0; i < 16; ++i) kept[i] = static_cast<int32_t>(custom[i]);
    char path[MAX_PATH];
    if (appHomePath(path, "quvane.pal")) palSaveAtExit(path);
    envSetPalState(kept);
    // Coming from the old style, the text tool is toggled before the switch and brought back after
    // it. The call after the switch looks at the current state first, because a blind toggle would
    // hide a tool that is still showing.
    if (textToolShown && wasOld) mwToggleTextTool(frame);
    clrSwitchStyle();
    if (textToolShown && !mwIsTextToolShown()) mwToggleTextTool(frame);
}
}  // namespace

// Searches from entry 2, since entry 1 is the answer for everything else: pure red gives 3, and
// RGB(1, 2, 3) gives 1.
int prefHiliteEntry(COLORREF colour)
{
    for (int e = 2; e <= 7; ++e)
        if (kHiliteColors[e] == colour) return e;
    return 1;
}

// Not a full inverse of prefHiliteEntry: an unlisted colour sent through both comes back as the
// gray of entry 1, so a caller that wants to keep such a colour must not store the result.
COLORREF prefHiliteColor(int entry) { return entry >= 1 && entry <= 7 ? kHiliteColors[entry] : kHiliteColors[1]; }

// Bits 0x1 and 0x2 mean hidden, so a box that is off sets its bit. Other bits pass through: old
// 0x14 with all three boxes off gives 0x16, as the screen fonts are forced on.
int16_t prefFontFlags(int16_t old, bool printer, bool screen, bool trueTypeOnly)
{
    if (!printer) screen = true;
    int16_t f = static_cast<int16_t>(old & ~(0x1 | 0x2 | 0x8));
    if (!screen) f |= 0x1;
    if (!printer) f |= 0x2;
    if (trueTypeOnly) f |= 0x8;
    return f;
}

// " 90 " is accepted as 90, "" and "12x" answer 1, and "4" answers 2. With minutes null the text
// is checked without handing out a value, and on failure *minutes is left alone.
int prefCheckInterval(const char* text, int16_t* minutes)
{
    if (!text) return 1;
    while (*text == ' ') ++text;
    char* end = nullptr;
    const long v = strtol(text, &end, 10);
    if (end == text) return 1;
    while (*end == ' ') ++end;
    if (*end) return 1;
    if (v < kPrefIntervalMin) return 2;
    // The limit is applied before narrowing to 16 bits; otherwise 70000 would turn into 4464.
    if (minutes) *minutes = static_cast<int16_t>(v > kPrefIntervalMax ? static_cast<long>(kPrefIntervalMax) : v);
    return 0;
}

void prefLoad(HWND, PrefCopy* c)
{
    // Old contents are wiped without being freed, so a copy that still holds an author text must
    // go through prefFree first.
    memset(c, 0, sizeof *c);
    c->continuousCreate = envGetContinuousCreate();
    c->moveCrossHair = envGetMoveCrossHair();
    c->createCrossHair = envGetCreateCrossHair();
    c->hiliteHidden = envGetHiliteHidden();
    c->hiliteGroup = envGetHiliteGroupChildren();
    c->templateDlg = envGetTemplateDlgOn();
    c->welcome = envGetWelcomeOn();
    c->imageFrameDrop = envGetImageFrameDrop();
    c->printerMapping = envGetImageMapTarget() == 2;
    c->masterAuthorOn = envGetMasterAuthorOn();
    c->masterAuthor = envGetMasterAuthor();
    c->autoSaveMinutes = asGetInterval();
    // These starting values match what the Reset button of the Line-Draw page shows.
    int minSpacing = 3, curveRes = 6, closeSpacing = 5;
    bool advanced = false;
    edGetLineDrawPrefs(&minSpacing, &curveRes, &closeSpacing, &advanced);
    c->lineMinSpacing = static_cast<int16_t>(minSpacing);
    c->lineCurveRes = static_cast<int16_t>(curveRes);
    c->lineCloseSpacing = static_cast<int16_t>(closeSpacing);
    c->lineAdvanced = advanced ? 1 : 0;
    c->wsBkStyle = envGetWsBkStyle();
    c->wsCustom = static_cast<int32_t>(envGetWsBkCustom());
    c->hiliteColor = static_cast<int32_t>(envGetHiliteColor());
    loadFormView(c);
    c->fontFlags = envGetFontFlags();
    c->fieldHilite = static_cast<int16_t>(envGetFieldHilite());
    c->scrollStyle = envGetScrollStyle();
    loadFont(c->pageFace, &c->pageSize, false);
    loadFont(c->presFace, &c->presSize, true);
    c->prefBits = envGetPrefBits();
}

void prefStore(HWND, const PrefCopy* c)
{
    envSetContinuousCreate(c->continuousCreate);
    envSetMoveCrossHair(c->moveCrossHair);
    envSetCreateCrossHair(c->createCrossHair);
    envSetHiliteHidden(c->hiliteHidden);
    envSetHiliteGroupChildren(c->hiliteGroup);
    envSetTemplateDlgOn(c->templateDlg);
    envSetWelcomeOn(c->welcome);
    envSetImageFrameDrop(c->imageFrameDrop);
    envSetFieldHilite(static_cast<uint16_t>(c->fieldHilite));
    envSetFontFlags(c->fontFlags);
    envSetScrollStyle(c->scrollStyle);
    envSetWsBkStyle(c->wsBkStyle);
    envSetWsBkCustom(static_cast<COLORREF>(c->wsCustom));
    // The copy holds a plain yes or no, so any target other than 2 goes back as 1.
    envSetImageMapTarget(c->printerMapping ? 2 : 1);
    envSetMasterAuthorOn(c->masterAuthorOn);
    // The text is passed on, not the handle, which stays with the copy; a null handle writes an
    // empty string.
    envSetMasterAuthor(prefTextOf(c->masterAuthor).c_str());
    storeFont(c->pageFace, c->pageSize, false);
    storeFont(c->presFace, c->presSize, true);
    envSetPrefBits(c->prefBits);
    envSetHiliteColor(static_cast<COLORREF>(c->hiliteColor));
    asSetInterval(c->autoSaveMinutes);
    edSetLineDrawPrefs(c->lineMinSpacing, c->lineCurveRes, c->lineCloseSpacing, c->lineAdvanced != 0);
    storeFormView(c);
}

PrefChanges prefCompare(const PrefCopy& was, const PrefCopy& now, bool haveDoc)
{
    PrefChanges ch = {};
    ch.smoothText = ((was.prefBits ^ now.prefBits) & 0x2) != 0;
    // The custom colour matters while the style is -1; changing it behind one of the fixed styles
    // needs no new brush.
    ch.brush = now.wsBkStyle != was.wsBkStyle || (now.wsBkStyle == -1 && now.wsCustom != was.wsCustom);
    ch.hilite = now.hiliteColor != was.hiliteColor;
    // wsSetScrollStyle needs a view to work on, so without a document the new style is stored and
    // nothing more.
    ch.scroll = haveDoc && now.scrollStyle != was.scrollStyle;
    ch.redraw = ch.smoothText || (ch.brush && haveDoc) || ch.hilite;
    ch.colorUi = ((was.prefBits ^ now.prefBits) & 0x1) != 0;
    return ch;
}

void prefFree(PrefCopy* c)
{
    if (!c) return;
    gmFree(c->masterAuthor);
    c->masterAuthor = nullptr;
}

bool prefEnvironment(HWND frame)
{
    HWND view = mwGetActiveWs();
    const bool textTool = mwIsTextToolShown();
    PrefCopy now;
    prefLoad(frame, &now);
    // A flat copy: both hold the same masterAuthor handle, and the sheet may free and replace the
    // one in now. After the sheet, was.masterAuthor must be neither read nor freed.
    const PrefCopy was = now;
    if (prefRunSheet(frame, &now) == 0) {
        prefFree(&now);
        return false;
    }
    // Storing comes before the steps below, because envMakeWsBkBrush takes no arguments and so
    // depends on the new background style being in the set-up already.
    prefStore(frame, &now);
    // The sheet ran a message loop: the document may have closed meanwhile.
    if (view && !IsWindow(view)) view = nullptr;
    const PrefChanges ch = prefCompare(was, now, view != nullptr);
    if (ch.smoothText) fntSetSmoothText((now.prefBits & 0x2) ? 1 : 0);
    if (ch.brush) giveBrush();
    if (ch.hilite) edSetHiliteColor(static_cast<COLORREF>(now.hiliteColor));
    if (ch.scroll) wsSetScrollStyle(view, now.scrollStyle);
    if (ch.redraw) {
        // A changed scroll style has already redrawn the active view, so the page is not
        // invalidated a second time.
        if (view && !ch.scroll) {
            wndInvalidatePage(view, nullptr, TRUE);
            wsInitViewOrigin(view);
        }
        mwRedrawAllDocs(frame);
    }
    if (ch.colorUi) switchColorInterface(frame, textTool, (was.prefBits & 0x1) != 0);
    prefFree(&now);
    return true;
}
