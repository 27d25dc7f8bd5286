// Listing, finding and changing the image links of a form page by page.
#include "designer/imglinks.h"
#include "designer/pgnav.h"
#include "editing/selcur.h"
#include "foundation/flpath.h"
#include "foundation/msg.h"
#include "foundation/prg.h"
#include "foundation/wnd.h"
#include "graphics/imgfile.h"
#include "model/frm.h"
#include "model/frmpath.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "model/pgs.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include <commctrl.h>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {
const char kScanning[] = "Scanning all the links...";
const char kGoFailed[] = "Failed to go to the selected object.";
const char kNotFound[] = "Could not find the object.";
// Scans of one or two pages run without a progress window.
enum { kProgressFrom = 3, kDwgSide = 64 };

// Calls fn on every image-file object under obj (members, then attached
// objects, then obj) until it answers false. Siblings are walked in a loop,
// so that a long page never deepens the stack.
template <class F> bool walkObj(GmHandle obj, F& fn);

// The link function is a parameter because a page's top-level objects are chained by obGetNext and
// a group's members by obGetNextSibling. The next object is fetched after the callback, so fn must
// leave the current one valid and linked. False ends the entire walk, not just this list.
template <class F> bool walkList(GmHandle first, F& fn, GmHandle (*next)(GmHandle))
{
    for (GmHandle o = first; o; o = next(o))
        if (!walkObj(o, fn)) return false;
    return true;
}

// The order here defines the Index column: a group holding A and B followed by C gives 0, 1, 2,
// and an image attached to another comes before it. The scan and imgLinkNth both rely on it, so a
// change must reach both. Recursion deepens only with nesting and attachments.
template <class F> bool walkObj(GmHandle obj, F& fn)
{
    if (!walkList(obGetFirstChild(obj), fn, obGetNextSibling)) return false;
    if (GmHandle a = obGetAttached(obj))
        if (!walkObj(a, fn)) return false;
    return obGetType(obj) != kObtImageFile || fn(obj);
}

// The callback is copied here, so callers keep their results in variables captured by reference. A
// null first object visits nothing.
template <class F> void walkPage(GmHandle first, F fn) { walkList(first, fn, obGetNext); }

bool isLoaded(HWND view, int i)
{
    // Has to be asked before wsGetPage, which may load the page and so make the answer true.
    return pgdGetPage(frmGetPgd(wsGetForm(view)), i) != nullptr;
}

// Unloads page i unless it is current or was loaded before this command.
void releasePage(HWND view, int i, int cur, bool wasLoaded)
{
    if (i != cur && !wasLoaded) frmUnloadPage(wsGetState(view), i);
}

void rowText(HWND list, int row, int col, const char* text)
{
    LVITEMA it = {};
    it.iSubItem = col;
    // The list only reads the text when a cell is set; the cast is needed because LVITEMA has one
    // non-const pointer for both directions.
    it.pszText = const_cast<char*>(text);
    SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&it));
}

// Appends the object's row; false when the list refused it.
bool addRow(HWND view, HWND list, int page, int index, GmHandle obj)
{
    char stored[kFlPathMax] = "";
    imgGetFileName(obj, stored);
    char ext[4] = "";
    {
        char copy[kFlPathMax];
        strcpy(copy, stored);
        const char* e = flExtNoDot(copy);
        int n = 0;
        // At most three letters are kept, so "jpeg" shows as "JPE" and the terminator still fits.
        // The unsigned cast keeps characters above 127 from reaching toupper as negative values,
        // which is undefined.
        for (; e && e[n] && n < 3; ++n) ext[n] = static_cast<char>(toupper(static_cast<unsigned char>(e[n])));
        ext[n] = 0;
    }
    // An empty name does not count as relative and shows "N".
    const bool relative = stored[0] && !flIsAbsolutePath(stored);
    char full[kFlPathMax];
    strcpy(full, stored);
    // Only the copy is resolved; the object keeps its stored name.
    if (relative) frmResolvePathIn(view, full);
    char size[32];
    bool ok;
    if (imgIsDwgFile(full)) {
        // Drawings have no pixel size to read, so OK means just that the file exists. For other
        // images it means that a size could be obtained.
        ok = flExists(full);
        strcpy(size, "-Vector-");
    } else {
        int32_t w = 0, h = 0;
        ok = imgGetObjPixelSize(view, obj, &w, &h) != 0;
        // On failure the size shows as "(0, 0)" next to "?", whatever the call left in the two
        // variables.
        if (!ok) w = h = 0;
        snprintf(size, sizeof size, "(%d, %d)", static_cast<int>(w), static_cast<int>(h));
    }
    char name[32] = "";
    obGetName(obj, name);
    char pageText[16], indexText[16];
    snprintf(pageText, sizeof pageText, "%d", page + 1);
    snprintf(indexText, sizeof indexText, "%d", index + 1);
    LVITEMA it = {};
    it.mask = LVIF_TEXT;
    // The current count as position puts the row at the end, in walk order.
    it.iItem = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    it.pszText = pageText;
    const int row = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it)));
    if (row < 0) return false;
    rowText(list, row, 1, name);
    rowText(list, row, 2, ext);
    rowText(list, row, 3, size);
    rowText(list, row, 4, ok ? "OK" : "?");
    rowText(list, row, 5, relative ? "Y" : "N");
    // The resolved path, not the stored one; the directory dialog takes its folders from this
    // cell.
    rowText(list, row, 6, full);
    rowText(list, row, 7, indexText);
    return true;
}
}  // namespace

GmHandle imgLinkNth(GmHandle first, int n)
{
    GmHandle found = nullptr;
    int i = 0;
    walkPage(first, [&](GmHandle o) {
        // Counts up to the nth image file and stops there: n = 2 skips two and takes the third.
        if (i++ != n) return true;
        found = o;
        return false;
    });
    // A negative n never matches the counter, and an n past the last link leaves found null, so
    // both answer null.
    return n < 0 ? nullptr : found;
}

int imgLinkCount(GmHandle first)
{
    int n = 0;
    // The test is true for every link, so the walk reaches the end.
    walkPage(first, [&](GmHandle) { return ++n > 0; });
    return n;
}

int imgLinkScanInto(HWND view, HWND list, HWND owner)
{
    const int pages = wsGetPageCount(view), cur = wsGetCurPageIndex(view);
    WndWaitCursor wait;
    PrgWindow progress = pages >= kProgressFrom ? prgOpen(owner, kScanning, 0, pages) : nullptr;
    int rows = 0;
    bool full = false;
    // Once the list refuses a row, the remaining pages are skipped; the rows already added stay
    // and are counted.
    for (int i = 0; i < pages && !full; ++i) {
        const bool wasLoaded = isLoaded(view, i);
        GmHandle page = wsGetPage(view, static_cast<int16_t>(i));
        if (page) {
            // Starts anew on each page, so a link is identified by page and index together.
            int index = 0;
            walkPage(pgGetFirstObj(page), [&](GmHandle o) {
                if (!addRow(view, list, i, index++, o)) {
                    full = true;
                    return false;
                }
                ++rows;
                return true;
            });
            // Only after the walk, because the handles visited belong to the page being unloaded.
            releasePage(view, i, cur, wasLoaded);
        }
        if (progress) prgSetPos(progress, i + 1);
    }
    if (progress) prgClose(progress);
    return rows;
}

int imgLinkSelect(HWND view, HWND owner, int page, int index)
{
    // Page and index count from 0 here. The page is changed only when needed, and a failed change
    // leaves the selection alone.
    if (page != wsGetCurPageIndex(view) && !pgGoTo(view, page)) {
        msgError(owner, kGoFailed);
        return 0;
    }
    // Repeats the walk of the scan on the page as it is now; if links were removed since, the
    // index may run past the end and give null.
    GmHandle obj = imgLinkNth(pgGetFirstObj(wsGetCurPage(view)), index);
    if (!obj) {
        msgError(owner, kNotFound);
        return 0;
    }
    // The selection goes to the object's root, so a link nested in a group selects what contains
    // it.
    selSwitchTo(view, obGetRoot(obj));
    return 1;
}

// Visits the pages one at a time, loading a page when needed and releasing it afterwards, so a
// long form is never held in memory as a whole. Marking the form as modified is left to the
// caller.
int imgLinkChangeAll(HWND view, ImgLinkChangeFn change, void* data)
{
    const int pages = wsGetPageCount(view), cur = wsGetCurPageIndex(view);
    WndWaitCursor wait;
    int total = 0;
    for (int i = 0; i < pages; ++i) {
        const bool wasLoaded = isLoaded(view, i);
        GmHandle page = wsGetPage(view, static_cast<int16_t>(i));
        if (!page) continue;
        int changed = 0;
        walkPage(pgGetFirstObj(page), [&](GmHandle o) {
            // Any non-zero answer counts as one, so the total is a number of objects, whatever the
            // callback returns.
            changed += change(view, o, data) ? 1 : 0;
            return true;
        });
        // Every changed page other than the current one goes back to its
        // store before anything unloads it, so that no change is lost; one
        // that cannot be stored stays loaded with its change.
        if (changed && i != cur && !frmStorePage(wsGetState(view), page, i)) continue;
        // The current page counts without being stored here, since releasePage never unloads it.
        total += changed;
        releasePage(view, i, cur, wasLoaded);
    }
    return total;
}
