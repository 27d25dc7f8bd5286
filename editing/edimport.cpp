// Import: the File menu's command and the reader that turns a file into an
// object placed on the page shown.
#include "editing/edimport.h"
#include "editing/clipfmt.h"
#include "editing/eddraw.h"
#include "editing/edimpint.h"
#include "foundation/flfile.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "graphics/bmpobj.h"
#include "graphics/imglayer.h"
#include "graphics/wmfobj.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "model/qzfhdr.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wslasterr.h"
#include "workspace/wsview.h"

namespace {
// Turns a file into a page object in stages: impCmdImport asks for the path, impAddFileToPage ends
// the current mode and adds the result to the page, and impReadFile picks the reader, then sizes
// and places the object. The kind travels back through a pointer, so the adding step knows what
// was really read. A merged page takes a side path: its reader puts the objects on the page itself
// and answers null, so neither placing nor adding happens for it.
const char kLargeAsk[] =
    "The imported image is quite large.  Want to use printer-mapping mode to reduce it's size?";

// Keeps the wait cursor up while a file is read.
class ImportWaitCursor {
public:
    // SetCursor hands back the cursor it replaces, which the destructor restores however the
    // import returns.
    ImportWaitCursor() : old_(SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)))) {}
    ~ImportWaitCursor() { SetCursor(old_); }
    ImportWaitCursor(const ImportWaitCursor&) = delete;
    ImportWaitCursor& operator=(const ImportWaitCursor&) = delete;
private:
    HCURSOR old_;
};

int32_t widthOf(const PageRect& r) { return r.right - r.left; }
int32_t importHeightOf(const PageRect& r) { return r.bottom - r.top; }

// All four edges count as inside, so a point on the right or bottom edge still passes.
bool contains(const PageRect& r, int32_t x, int32_t y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// A picture more than twice the page's size either way, made with screen
// mapping, may take its printer size instead.
void offerPrinterSize(HWND ws, GmHandle obj)
{
    GmHandle page = wsGetCurPage(ws);
    int32_t pageW = 0, pageH = 0;
    {
        GmLock<ObjRec> p(page);
        if (!p) return;
        pageW = p->width;
        pageH = p->height;
    }
    PageRect r;
    obGetRect(obj, &r);
    // Either dimension alone is enough to ask: on a page 12000 wide, a picture 24000 wide is left
    // alone, but one 24001 wide brings up the question.
    if (widthOf(r) <= 2 * pageW && importHeightOf(r) <= 2 * pageH) return;
    if (msgMessage(ws, kLargeAsk, MB_ICONQUESTION | MB_YESNO) == IDYES) bmpSetNaturalSize(obj, 2);
}

}  // namespace

void impPlace(HWND ws, GmHandle obj, const PagePoint* point)
{
    if (point) {
        const PageRect at = {point->x, point->y, point->x, point->y};
        obMoveTo(obj, &at);
        return;
    }
    PageRect client, r;
    wndGetClientPage(ws, &client);
    obGetRect(obj, &r);
    if (widthOf(client) >= widthOf(r) && importHeightOf(client) >= importHeightOf(r)) {
        obCenterInWnd(ws, obj);
        return;
    }
    PageRect inner;
    pgGetInnerRect(wsGetCurPage(ws), &inner);
    // The window's corner is the fallback, replaced when the page's inner corner is in view, so an
    // object too big to centre still starts where the user is looking.
    PageRect at = {client.left, client.top, client.left, client.top};
    if (contains(client, inner.left, inner.top)) at = PageRect{inner.left, inner.top, inner.left, inner.top};
    obMoveTo(obj, &at);
}

namespace {
// The failure is kept as the page view's last error, then told.
void wrongType(HWND ws)
{
    wsSetLastError(kImpTextWrongType);
    wsShowLastError(ws);
}
}  // namespace

int16_t impPageMapping(HWND ws)
{
    // Screen mapping stands if the call leaves the byte untouched, and any value other than 2 also
    // reads as 1.
    uint8_t mode = 1;
    wsGetPageProp(ws, kPgaImportOption, &mode);
    return mode == 2 ? 2 : 1;
}

int impCmdImport(HWND ws, int16_t mapping)
{
    char path[kFlPathMax];
    impGetLastPath(path);
    int16_t kind = kImpByContent;
    if (!impAskFile(ws, "Import", path, &kind)) return 0;
    GmHandle obj = impAddFileToPage(ws, path, kind, mapping, nullptr);
    if (obj) impSetLastPath(path);
    return obj ? 1 : 0;
}

GmHandle impAddFileToPage(HWND ws, const char* path, int16_t kind, int16_t mapping,
                          const PagePoint* point)
{
    wsEndMode(ws, 0);
    ImportWaitCursor wait;
    SendMessageA(ws, WM_COMMAND, kImpCmdSelectTool, 0);
    GmHandle obj = impReadFile(ws, path, &kind, mapping, point);
    if (obj && kind != kImpPage) {
        edAddNewObj(ws, obj, 0);
        if (obGetType(obj) == kObtText) clipCheckTextFit(ws, obj);
    }
    return obj;
}

GmHandle impReadFile(HWND ws, const char* path, int16_t* kind, int16_t mapping,
                     const PagePoint* point)
{
    // Cleared first, so an error left by an earlier read is not taken for this one's.
    wsSetLastError(0);
    int16_t k = kind ? *kind : static_cast<int16_t>(kImpByContent);
    // The extension decides first, and the content is tested for a form only when the extension
    // says nothing. A form named with .qz is known by name, while one named .dat needs qzfIsForm;
    // a file still unknown goes to the picture reader below.
    if (k == kImpByContent) {
        k = impKindOfFile(path);
        if (k == kImpByContent && qzfIsForm(path)) k = kImpPage;
    }
    GmHandle obj = nullptr;
    bool picture = false;
    switch (k) {
    case kImpEmf: obj = emfImportFile(ws, path); break;
    case kImpPage: obj = impImportPage(ws, path); break;
    case kImpText: {
        bool cancelled = false;
        obj = impReadText(ws, path, &cancelled);
        // Cancel at the length question is the user's choice, not a
        // failure: nothing more is said.
        if (!obj && !cancelled) wrongType(ws);
        break;
    }
    case kImpWmf: obj = wmfImportFile(ws, path); break;
    default:
        obj = imgImportFile(ws, path, mapping, false, 0);
        if (!obj) wrongType(ws);
        picture = obj != nullptr;
        break;
    }
    // Size must come before place: the printer size changes the rectangle from which impPlace
    // chooses between centring and a corner.
    if (obj && picture && mapping != 2) offerPrinterSize(ws, obj);
    if (obj && k != kImpPage) impPlace(ws, obj, point);
    if (kind) *kind = k;
    return obj;
}

GmHandle impImportText(HWND ws, const char* path)
{
    // The flag is dropped here, so a cancel and a failure both come back as null.
    bool cancelled = false;
    return impReadText(ws, path, &cancelled);
}
