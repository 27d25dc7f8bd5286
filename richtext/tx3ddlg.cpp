// The "3-D Text" dialog: edits a working copy of a 3-D text's type data and
// stores it into the page object on every change, so the page shows the
// result at once; Cancel puts the object's bytes back as they were.
#include "richtext/tx3d.h"
#include <commdlg.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include "foundation/dlg.h"
#include "foundation/efx.h"
#include "foundation/fnt.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"

namespace {
const char kDepthRefused[] = "Shadow depth must be an integer";
const int32_t kPointUnits = 20;

const IdTextItem kStyles[] = {
    {kEfxNoShadow, "No Shadow"}, {kEfxDropShadow, "Drop Shadow"},
    {kEfxBlockShadow, "Block Shadow"}, {kEfxBlockOutline, "Block & Outline"},
};
const IdTextItem kGradKinds[] = {
    {kEfxVertical, "Vertical"}, {kEfxHorizontal, "Horizontal"}, {kEfxWrap, "Wrap"},
    {kEfxDiagBackward, "Diagonal/backward"}, {kEfxDiagForward, "Diagonal/forward"},
    {kEfxDiagBackCenter, "Diagonal/backward/center"}, {kEfxDiagForwardCenter, "Diagonal/forward/center"},
    {kEfxEllipse, "Ellipse"},
};

// The one dialog open at a time.
struct Tx3dEditState {
    GmHandle work = nullptr;    // working copy of the type data
    GmHandle obj = nullptr;     // the page object
    GmHandle backup = nullptr;  // the whole record as it was
    HWND page = nullptr;
    bool ready = false;
    bool changed = false;       // a live change reached the object
    bool refusing = false;      // a refused depth is being reported
};
Tx3dEditState g_edit;

template <size_t N>
void fillCombo(HWND dlg, int id, const IdTextItem (&items)[N], int32_t current)
{
    HWND c = GetDlgItem(dlg, id);
    SendMessageA(c, CB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < N; ++i) {
        SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i].text));
        if (items[i].id == current) SendMessageA(c, CB_SETCURSEL, i, 0);
    }
}

template <size_t N>
int32_t comboValue(HWND dlg, int id, const IdTextItem (&items)[N], int32_t fallback)
{
    const LRESULT i = SendDlgItemMessageA(dlg, id, CB_GETCURSEL, 0, 0);
    return i >= 0 && static_cast<size_t>(i) < N ? items[i].id : fallback;
}

// A signed integer and nothing else (blanks around it allowed).
bool readInt(HWND dlg, int id, int32_t* out)
{
    char text[32] = "";
    GetDlgItemTextA(dlg, id, text, sizeof text);
    char* end = nullptr;
    errno = 0;
    const long v = strtol(text, &end, 10);
    if (end == text || errno) return false;
    while (*end == ' ') ++end;
    if (*end || v < -100000 || v > 100000) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

void showData(HWND dlg)
{
    GmLock<Tx3dData> d(g_edit.work);
    if (!d) return;
    const char* text = tx3dGetText(d.get(), static_cast<int32_t>(gmSize(g_edit.work)));
    SetDlgItemTextA(dlg, kTx3dIdText, text ? text : "");
    fillCombo(dlg, kTx3dIdStyle, kStyles, d->style & 0xF);
    CheckDlgButton(dlg, kTx3dIdUseGradient, (d->options & kTx3dGradient) ? BST_CHECKED : BST_UNCHECKED);
    fillCombo(dlg, kTx3dIdGradKind, kGradKinds, d->gradKind);
    SetDlgItemInt(dlg, kTx3dIdDepthX, static_cast<UINT>(d->depthX / kPointUnits), TRUE);
    SetDlgItemInt(dlg, kTx3dIdDepthY, static_cast<UINT>(d->depthY / kPointUnits), TRUE);
}

// The box and the return of the focus move the focus out of edits; their
// kill-focus notices must not report the same depth again.
void refusedDepth(HWND dlg, int id)
{
    g_edit.refusing = true;
    msgError(dlg, kDepthRefused);
    SendDlgItemMessageA(dlg, id, EM_SETSEL, 0, -1);
    SetFocus(GetDlgItem(dlg, id));
    g_edit.refusing = false;
}

// Reads the controls into the working copy; false (nothing changed, the
// user sent back to the edit) when a depth is not an integer.
bool applyControls(HWND dlg)
{
    int32_t x = 0, y = 0;
    if (!readInt(dlg, kTx3dIdDepthX, &x)) {
        refusedDepth(dlg, kTx3dIdDepthX);
        return false;
    }
    if (!readInt(dlg, kTx3dIdDepthY, &y)) {
        refusedDepth(dlg, kTx3dIdDepthY);
        return false;
    }
    const int n = GetWindowTextLengthA(GetDlgItem(dlg, kTx3dIdText));
    GmHandle text = gmReAlloc(nullptr, n + 1);
    if (!text) return false;
    {
        GmLock<char> t(text);
        GetDlgItemTextA(dlg, kTx3dIdText, t.get(), n + 1);
        const int32_t len = t.get()[0] ? static_cast<int32_t>(strlen(t.get())) + 1 : 0;
        if (!tx3dSetTagged(g_edit.work, kTx3dTagText, t.get(), len)) {
            gmFree(text);
            return false;
        }
    }
    gmFree(text);
    GmLock<Tx3dData> d(g_edit.work);
    d->style = kTx3dStyleBase | comboValue(dlg, kTx3dIdStyle, kStyles, d->style & 0xF);
    d->options &= ~kTx3dOptionOne;
    if (IsDlgButtonChecked(dlg, kTx3dIdUseGradient) == BST_CHECKED) {
        d->options |= kTx3dGradient;
        d->gradKind = comboValue(dlg, kTx3dIdGradKind, kGradKinds, d->gradKind);
    } else {
        d->options &= ~kTx3dGradient;
    }
    d->depthX = x * kPointUnits;
    d->depthY = y * kPointUnits;
    return true;
}

void repaintPage()
{
    if (g_edit.page) PostMessageA(g_edit.page, WM_COMMAND, kTx3dCmdRepaint, 0);
}

void liveChange(HWND dlg)
{
    if (!g_edit.ready || g_edit.refusing || !applyControls(dlg)) return;
    if (tx3dStoreData(g_edit.obj, g_edit.work)) {
        g_edit.changed = true;
        repaintPage();
    }
}

void repaintPreview(HWND dlg)
{
    if (HWND p = GetDlgItem(dlg, kTx3dIdPreview)) InvalidateRect(p, nullptr, TRUE);
}

void drawPreview(HWND dlg, const DRAWITEMSTRUCT* di)
{
    GmLock<Tx3dData> d(g_edit.work);
    if (!d) return;
    if (IsDlgButtonChecked(dlg, kTx3dIdUseGradient) == BST_CHECKED) {
        d->gradKind = comboValue(dlg, kTx3dIdGradKind, kGradKinds, d->gradKind);
        if (d->gradSteps == 0) d->gradSteps = kTx3dSteps;
        efxGradientFill(di->hDC, &di->rcItem, d->gradKind, static_cast<COLORREF>(d->faceColor),
                        static_cast<COLORREF>(d->endColor), d->gradSteps);
    } else {
        HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(d->faceColor));
        FillRect(di->hDC, &di->rcItem, b);
        DeleteObject(b);
    }
}

UINT_PTR CALLBACK colourTitleHook(HWND dlg, UINT msg, WPARAM, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        const CHOOSECOLORA* cc = reinterpret_cast<const CHOOSECOLORA*>(lp);
        if (cc && cc->lCustData) SetWindowTextA(dlg, reinterpret_cast<const char*>(cc->lCustData));
    }
    return 0;
}

// The colour chooser with the title on one colour field of the working copy.
void chooseColour(HWND dlg, int32_t Tx3dData::*field, const char* title)
{
    static COLORREF custom[16];
    int32_t current = 0;
    {
        GmLock<Tx3dData> d(g_edit.work);
        if (!d) return;
        current = d.get()->*field;
    }
    CHOOSECOLORA cc = {};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = dlg;
    cc.rgbResult = static_cast<COLORREF>(current);
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_ENABLEHOOK | CC_FULLOPEN;
    cc.lCustData = reinterpret_cast<LPARAM>(title);
    cc.lpfnHook = colourTitleHook;
    if (!ChooseColorA(&cc)) return;
    {
        GmLock<Tx3dData> d(g_edit.work);
        if (d) d.get()->*field = static_cast<int32_t>(cc.rgbResult);
    }
    repaintPreview(dlg);
    liveChange(dlg);
}

void chooseFont(HWND dlg)
{
    LOGFONTA lf;
    {
        GmLock<Tx3dData> d(g_edit.work);
        if (!d) return;
        lf = d->font;
    }
    if (!fntChooseFontPlain(dlg, &lf)) return;
    {
        GmLock<Tx3dData> d(g_edit.work);
        if (d) {
            d->font = lf;
            d->font.lfFaceName[LF_FACESIZE - 1] = 0;
        }
    }
    liveChange(dlg);
}

BOOL onInit(HWND dlg)
{
    g_edit.ready = false;
    showData(dlg);
    wndAlignToWorkArea(dlg, 17);
    g_edit.ready = true;
    dlgFocusSelectAll(dlg, kTx3dIdText);
    return FALSE;   // the focus is set
}

void onSpin(HWND dlg, int code, HWND from)
{
    if (dlgSpinShort(dlg, code, from, kTx3dIdDepthXSpin, kTx3dIdDepthX, 1, 1, 64) ||
        dlgSpinShort(dlg, code, from, kTx3dIdDepthYSpin, kTx3dIdDepthY, 1, 1, 64))
        liveChange(dlg);
}

void onOk(HWND dlg)
{
    if (!applyControls(dlg)) return;
    EndDialog(dlg, 1);
}

BOOL onCommand(HWND dlg, int id, int code)
{
    switch (id) {
    case kTx3dIdText:
    case kTx3dIdDepthX:
    case kTx3dIdDepthY:
        if (code == EN_KILLFOCUS) liveChange(dlg);
        return TRUE;
    case kTx3dIdStyle: if (code == CBN_SELCHANGE) liveChange(dlg); return TRUE;
    case kTx3dIdGradKind:
        if (code == CBN_SELCHANGE) {
            repaintPreview(dlg);
            liveChange(dlg);
        }
        return TRUE;
    case kTx3dIdUseGradient: repaintPreview(dlg); liveChange(dlg); return TRUE;
    case kTx3dIdFont: chooseFont(dlg); return TRUE;
    case kTx3dIdFace: chooseColour(dlg, &Tx3dData::faceColor, "Text Color"); return TRUE;
    case kTx3dIdShadow: chooseColour(dlg, &Tx3dData::shadowColor, "Shadow Color"); return TRUE;
    case kTx3dIdEdge: chooseColour(dlg, &Tx3dData::edgeColor, "Frame Color"); return TRUE;
    case kTx3dIdEnd: chooseColour(dlg, &Tx3dData::endColor, "End Color"); return TRUE;
    case kTx3dIdHelp: hlpShowKeyword(dlg, "3-D Text"); return TRUE;
    case IDOK: onOk(dlg); return TRUE;
    case IDCANCEL: g_edit.ready = false; EndDialog(dlg, 0); return TRUE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK tx3dDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: return onInit(dlg);
    case WM_DRAWITEM:
        if (wp == kTx3dIdPreview) drawPreview(dlg, reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    case WM_VSCROLL: onSpin(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp)); return TRUE;
    case WM_COMMAND: return onCommand(dlg, LOWORD(wp), HIWORD(wp));
    default: return FALSE;
    }
}

// Puts the record's bytes back in the same handle. The link slots stay as
// they are now, so that a page list changed meanwhile is not torn.
void restoreBackup()
{
    const int32_t n = static_cast<int32_t>(gmSize(g_edit.backup));
    GmLock<ObjRec> b(g_edit.backup);
    if (!b || b->length < kObHeaderSize || b->length > n) return;
    const int32_t len = b->length;
    if (!obReAlloc(g_edit.obj, len)) return;
    GmLock<ObjRec> r(g_edit.obj);
    ObjRec links = *r.get();
    memcpy(r.get(), b.get(), static_cast<size_t>(len));
    r->extra = links.extra;
    r->prev = links.prev;
    r->next = links.next;
    r->parent = links.parent;
    r->firstChild = links.firstChild;
    r->nextSibling = links.nextSibling;
    r->attached = links.attached;
}
}  // namespace

int tx3dEdit(HWND page, GmHandle h)
{
    if (obGetType(h) != kObt3DText || g_edit.obj) return 0;
    GmHandle work = tx3dCopyData(h);
    GmHandle backup = work ? gmDup(h) : nullptr;
    if (!backup) {
        gmFree(work);
        return 0;
    }
    g_edit = Tx3dEditState{work, h, backup, page, false, false, false};
    const INT_PTR ok = DialogBoxParamA(GetModuleHandleA(nullptr), "tx3d", page, tx3dDlgProc, 0);
    if (ok == 1) {
        tx3dStoreData(h, g_edit.work);
        repaintPage();
    } else if (g_edit.changed) {
        // The page already shows the live changes: the restored object is
        // repainted as well, so that the page matches its record again.
        restoreBackup();
        repaintPage();
    }
    gmFree(g_edit.work);
    gmFree(g_edit.backup);
    g_edit = Tx3dEditState{};
    return ok == 1 ? 1 : 0;
}
