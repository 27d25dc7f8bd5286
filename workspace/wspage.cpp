// Making a page current, writing it back, attaching and closing a form.
#include "workspace/wspage.h"
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include "foundation/app.h"
#include "workspace/palfile.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "foundation/wndchild.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/layer.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "model/pgdata.h"
#include "model/pgs.h"
#include "model/shadow.h"
#include "workspace/fiscount.h"
#include "workspace/rulpair.h"
#include "workspace/wsedithooks.h"
#include "workspace/wsmode.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
const uint16_t kFrmOptTransient = 0x0200;   // never saved set
// Separates the titles in the text from qzfPageTitles.
const char kTitleListDelim = 27;

GmHandle stateOf(HWND view) { return wsGetState(view); }
}  // namespace

int16_t wsGetCurPageIndex(HWND view) { return wsGetCurPageIndex(stateOf(view)); }
int16_t wsGetPageCount(HWND view) { return wsGetPageCount(stateOf(view)); }
GmHandle wsGetPage(HWND view, int16_t n) { return wsGetPage(stateOf(view), n); }
GmHandle wsGetCurPage(HWND view) { return wsGetCurPage(stateOf(view)); }
GmHandle wsGetBasePage(HWND view) { return frmGetBasePage(wsGetForm(view)); }

// Puts the settings stored in a page into use. They are copied out under the lock and applied
// after it is released. The page handle is answered unchanged, also when nothing could be applied.
GmHandle wsApplyPageSettings(HWND view, GmHandle page)
{
    if (!page || !wsGetState(view)) return page;
    ShadowSpec shadow = {};
    LayerState layers = {};
    int16_t snap = 0, unit = 0;
    GmHandle palette = nullptr;
    {
        GmLock<unsigned char> p(page);
        // The fixed size is checked before nameLen is read, and the size including the name before
        // the page data is touched.
        if (!p || gmSize(page) < static_cast<uint32_t>(kPgFixedSize)) return page;
        ObjRec* r = reinterpret_cast<ObjRec*>(p.get());
        PageData* d = reinterpret_cast<PageData*>(p.get() + kObHeaderSize + r->nameLen);
        if (gmSize(page) < static_cast<uint32_t>(kPgFixedSize + r->nameLen)) return page;
        // A page without a unit gets inches written into its own data, not just for this call.
        if (d->unit == 0) d->unit = kUnitInches;
        shadow = d->shadow;
        layers = d->layers;
        snap = d->snapDivs;
        unit = d->unit;
        // The palette handle counts only while the flag is set; wsStorePagePalette keeps the two
        // in step.
        if (d->blockFlags & kPgStoresPalette) palette = d->palette;
    }
    shdSetCurrent(&shadow);
    LayerState previous;
    lyrSwapState(&previous, &layers);
    if (palette) palApplyPagePalette(palette);
    wsSetDivisions(view, snap);
    // The view's mapping is selected, changed and stored back, in that order; without the last
    // step the view would keep its mapping in the old unit.
    if (unGetUnit() != unit) {
        wsSelectMapping(view);
        unSetUnit(view, unit);
        wsStoreMapping(view);
        rulInvalidateAll(view);
    }
    int16_t code = wsGetZoomCodeWord(view);
    // Codes -100 and -101 mean fit page and fit width. Their percentage depends on the page's
    // size, so it is worked out again for each page opened; other codes leave the zoom alone.
    if (code == -100 || code == -101) {
        PageRect rect;
        {
            GmLock<ObjRec> r(page);
            obGetRectLocked(r.get(), &rect);
        }
        wsSelectMapping(view);
        int16_t percent = code == -100 ? dcZoomFitPage(view, &rect) : dcZoomFitWidth(view, &rect);
        // A result of 0 or less is not used, and the zoom stays as it was.
        if (percent > 0) {
            dcSetZoom(view, percent);
            wsStoreMapping(view);
        }
        wsUpdateScrollRanges(view);
        rulInvalidateAll(view);
    }
    wsInitViewOrigin(view);
    wsUpdateScrollRanges(view);
    return page;
}

// Makes page n current and reports it to the parent window. An index below kWsBasePage loads
// nothing and leaves the view without a page, which is how wsUnloadCurPage uses -2. When a page
// cannot be had, the function leaves before the current index is changed.
int wsOpenPage(HWND view, int16_t n)
{
    GmHandle ws = stateOf(view);
    GmHandle form = wsGetForm(ws);
    if (!form) return 0;
    GmHandle page = nullptr;
    if (n >= kWsBasePage) {
        page = wsGetPage(ws, n);
        if (!page) {
            char text[64];
            // Indexes count from 0 and the numbers shown from 1, so index 4 is reported as page 5.
            snprintf(text, sizeof text, "Can not open page %d", n + 1);
            msgError(view, text);
            return 0;
        }
    }
    wsSetCurPageIndex(ws, n);
    wsApplyPageSettings(view, page);
    SetFocus(view);
    int16_t count = wsGetPageCount(ws);
    // The low word holds the index, the high word the page count. Index -2 travels as 65534, so a
    // receiver has to turn the low word back into a signed 16-bit value.
    SendMessageA(GetParent(view), WM_COMMAND, kWsCmdPageShown,
                 MAKELPARAM(static_cast<uint16_t>(n), static_cast<uint16_t>(count)));
    return 1;
}

// Leaves the current page in a fixed order: end editing, stamp, save, unload, and only then open
// the new page.
int wsSwitchPage(HWND view, int16_t n)
{
    GmHandle ws = stateOf(view);
    int16_t cur = wsGetCurPageIndex(ws);
    // The target page is asked for before anything is closed, so a page that cannot be had leaves
    // the current one untouched.
    if (!ws || n == cur || !wsGetPage(ws, n)) return 0;
    // Editing ends while the old page is still current, so nothing in progress carries over to the
    // new page.
    wsEndMode(view, 1);
    wsEditSetCurrent(view, nullptr);
    // Also stamps the index and counts into the page, so they are in place when it is written
    // back.
    wsPackFormHeader(view);
    if (cur >= 0) {
        // A page that cannot be written back stays loaded and current, so
        // nothing of it is lost.
        if (!frmSaveCurPage(ws)) return 0;
        wsUnloadCurPage(view);
    }
    if (!wsOpenPage(view, n)) {
        // Goes back to the former page, so that a failed switch does not leave the view empty; the
        // answer is still 0. If no page was current before, there is nothing to reopen.
        if (cur >= 0 || cur == kWsBasePage) wsOpenPage(view, cur);
        InvalidateRect(view, nullptr, TRUE);
        return 0;
    }
    InvalidateRect(view, nullptr, TRUE);
    return 1;
}

// Does not call frmSaveCurPage: wsSwitchPage does so beforehand, while wsCloseForm goes straight
// to unloading.
int wsUnloadCurPage(HWND view)
{
    GmHandle ws = stateOf(view);
    if (!wsGetForm(ws)) return 0;
    wsPackFormHeader(view);
    int16_t cur = wsGetCurPageIndex(ws);
    // Only numbered pages are unloaded; the base page has a negative index and stays.
    if (cur < 0) return 0;
    // The child windows go while the page is still loaded, so none of them outlives it.
    wndDestroyChildren(view);
    frmUnloadPage(ws, cur);
    return wsOpenPage(view, -2);
}

// A null form detaches the present one: the layout and scroll ranges are still updated, but no
// page is opened and the answer is false.
bool wsAttachForm(HWND view, GmHandle form, int16_t n)
{
    if (!wsGetState(view)) return false;
    wsSetForm(view, form);
    wsLayoutPages(view);
    if (form) rulPairSetSnap(wsGetRulerWnd(view), wsIsSnapOn(view), wsGetDivisions(view));
    wsUpdateScrollRanges(view);
    if (form) wsOpenPage(view, n);
    wsApplyViewOrigin(view);
    // Comes last, so that nothing done while opening counts as a change by the user.
    wsClearModified(view);
    return form != nullptr;
}

void wsCloseForm(HWND view)
{
    GmHandle form = wsGetForm(view);
    if (!form) return;
    if (frmFlushesClipboard(form) && wndOpenClipboard(view)) {
        EmptyClipboard();
        CloseClipboard();
    }
    wsUnloadCurPage(view);
    // The view is asked again, so the form freed is the one it holds after unloading.
    frmFree(wsGetForm(view));
    wsSetForm(view, nullptr);
    if (HWND grid = wsGetPanoramicWnd(view)) DestroyWindow(grid);
    wsSetPanoramicWnd(view, nullptr);
}

GmHandle wsStampPage(HWND view, GmHandle page, int16_t n)
{
    if (!page) return nullptr;
    // The counts are taken before the page is locked, so the lock covers only the writing.
    GmHandle first = pgGetFirstObj(page);
    int16_t count = obCountList(first);
    const int16_t fields = fisCountPageFields(page, frmIsLegacy(wsGetForm(view)));
    {
        GmLock<unsigned char> p(page);
        if (!p || gmSize(page) < static_cast<uint32_t>(kPgFixedSize)) return page;
        ObjRec* r = reinterpret_cast<ObjRec*>(p.get());
        if (gmSize(page) < static_cast<uint32_t>(kPgFixedSize + r->nameLen)) return page;
        PageData* d = reinterpret_cast<PageData*>(p.get() + kObHeaderSize + r->nameLen);
        d->index = n;
        d->objCount = count;
        d->dataFieldCount = fields;
    }
    // A negative index, such as the base page's, skips the entry update.
    if (n >= 0) wsUpdateEntrySize(stateOf(view), n);
    return page;
}

GmHandle wsStampCurPage(HWND view)
{
    GmHandle page = wsGetCurPage(view);
    if (!page) return nullptr;
    wsCommitEdits(view);
    // Looked up again, because committing the edits may have replaced the page.
    return wsStampPage(view, wsGetCurPage(view), wsGetCurPageIndex(view));
}

// Brings the form record up to date for saving. Answers null without a form or a current page, and
// otherwise the form's handle as frmStampPrinter left it.
GmHandle wsPackFormHeader(HWND view)
{
    GmHandle form = wsGetForm(view);
    if (!form || !wsStampCurPage(view)) return nullptr;
    GmHandle index = nullptr;
    {
        GmLock<FormRec> f(form);
        if (!f) return nullptr;
        f->type = kObtFormHeader;
        f->length = kFrmRecSize + f->res.bytes;
        // Detached under the lock and freed after it is released, so the record does not point to
        // a freed block.
        index = f->nameIndex;
        f->nameIndex = nullptr;
        f->options &= ~kFrmOptTransient;
        // Only the design program changes the time and the printer stamp; at run time both stay as
        // they were.
        if (!appIsRuntime()) f->updateTime = static_cast<int32_t>(time(nullptr));
    }
    gmFree(index);
    if (!appIsRuntime()) form = frmStampPrinter(form);
    return form;
}

int32_t wsSavedSize(GmHandle form) { return qzfFormFileSize(form); }

int wsStorePagePalette(HWND view)
{
    GmHandle page = wsGetCurPage(view);
    if (!page) return 0;
    int32_t length = 0;
    // Built before the page is locked, so a page that cannot be locked means freeing it again
    // below.
    GmHandle pal = palBuildPagePalette(&length);
    GmLock<unsigned char> p(page);
    if (!p || gmSize(page) < static_cast<uint32_t>(kPgFixedSize)) {
        gmFree(pal);
        return 0;
    }
    ObjRec* r = reinterpret_cast<ObjRec*>(p.get());
    PageData* d = reinterpret_cast<PageData*>(p.get() + kObHeaderSize + r->nameLen);
    GmHandle old = d->palette;
    // The page takes over the new palette, and the flag changes with it because
    // wsApplyPageSettings goes by the flag. When no palette was built, the old one is dropped and
    // the flag cleared.
    d->palette = pal;
    d->blockFlags = pal ? (d->blockFlags | kPgStoresPalette) : (d->blockFlags & ~kPgStoresPalette);
    if (old != pal) gmFree(old);
    return 1;
}

// File name of the form.
bool wsHasFileName(HWND view) { return frmHasFileName(wsGetForm(view)); }
bool wsGetFileName(HWND view, char* out) { return wsGetFileName(stateOf(view), out); }

GmHandle wsDupFileName(HWND view)
{
    char path[kFlPathMax];
    // An empty name counts as none. The caller owns the block answered.
    return wsGetFileName(view, path) && path[0] ? gmFromStr(path) : nullptr;
}

bool wsGetFileTitle(HWND view, char* out)
{
    if (!out) return false;
    out[0] = 0;
    char path[kFlPathMax];
    if (!wsGetFileName(view, path)) return false;
    const char* name = path;
    // name ends up behind the last separator: "C:\forms\order.frm" gives "order.frm". A path that
    // ends in a separator gives an empty title and false.
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    // out must have room for the whole title and its terminator, at worst kFlPathMax bytes.
    memmove(out, name, strlen(name) + 1);
    return out[0] != 0;
}

GmHandle wsDupFolder(HWND view)
{
    char folder[kFlPathMax];
    return wsGetFolder(view, folder) ? gmFromStr(folder) : nullptr;
}

int wsGetFolder(HWND view, char* out) { return wsGetFolder(stateOf(view), out); }
bool wsSetFileName(HWND view, const char* name) { return wsSetFileName(stateOf(view), name); }


// Page list drop-down.
int wsPageIndexOfTitle(const char* line)
{
    // Reads the number at the start of a list line: "12. Invoice" gives index 11. Without a digit,
    // without a period right after the number, or for number 0 the answer is -1.
    if (!line) return -1;
    int n = 0, digits = 0;
    // Six digits at most keep n below 1000000, so it cannot overflow; a seventh stands where the
    // period is expected and gives -1.
    for (; line[digits] >= '0' && line[digits] <= '9' && digits < 6; ++digits) n = n * 10 + (line[digits] - '0');
    if (digits == 0 || line[digits] != '.' || n < 1) return -1;
    return n - 1;
}

HWND wsPageDropDown(HWND view, POINT screen)
{
    GmHandle ws = wsGetState(view);
    if (!ws || !wsGetForm(ws)) return nullptr;
    // A list still open is removed first, so that only one child window carries this id.
    if (HWND old = GetDlgItem(view, kWsPageListId)) DestroyWindow(old);
    POINT at = screen;
    ScreenToClient(view, &at);
    HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                                 at.x, at.y, 240, 300, view,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kWsPageListId)),
                                 wndGetInstance(view), nullptr);
    if (!combo) return nullptr;
    SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    GmHandle titles = qzfPageTitles(ws);
    {
        GmLock<char> t(titles);
        uint32_t size = gmSize(titles);
        if (t) {
            const char* text = t.get();
            size_t len = strnlen(text, size);
            std::string item;
            // Runs one step past the last character, so the final title is added although no
            // delimiter follows it. Empty titles are skipped: "A", two delimiters and "B" give two
            // lines.
            for (size_t i = 0; i <= len; ++i) {
                if (i == len || text[i] == kTitleListDelim) {
                    if (!item.empty()) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
                    item.clear();
                } else {
                    item += text[i];
                }
            }
        }
    }
    gmFree(titles);
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(wsGetCurPageIndex(ws)), 0);
    // With the focus on the control, losing it sends CBN_KILLFOCUS, on which wsPageDropDownNotify
    // closes the list.
    SetFocus(combo);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    return combo;
}

void wsPageDropDownNotify(HWND view, int code, HWND control)
{
    // A choice and the loss of focus both close the control, but only a choice can change the
    // page.
    if (code != CBN_SELENDOK && code != CBN_SELCHANGE && code != CBN_KILLFOCUS) return;
    if (code != CBN_KILLFOCUS) {
        int sel = static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0));
        char line[300] = {};
        // The length is asked first because CB_GETLBTEXT takes no buffer size. A text of 300
        // characters or more leaves line empty, which gives index -1 and no page change.
        if (sel >= 0 && SendMessageA(control, CB_GETLBTEXTLEN, sel, 0) < static_cast<LRESULT>(sizeof line))
            SendMessageA(control, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(line));
        // The page follows from the number in the text, not from the position in the list.
        int index = wsPageIndexOfTitle(line);
        if (index >= 0 && index != wsGetCurPageIndex(view))
            PostMessageA(view, WM_COMMAND, kWsCmdShowPage, index);
    }
    // The control lives only while the list is open.
    PostMessageA(control, WM_CLOSE, 0, 0);
}
