// The "pagebkgnd" dialog: the current page's background image and colour.
#include <cstring>
#include <string>
#include "foundation/flaskimg.h"
#include "foundation/msg.h"
#include "model/pg.h"
#include "model/pgbk.h"
#include "workspace/clr.h"
#include "workspace/pgdlgs.h"
#include "workspace/wsedithooks.h"

namespace {
// The name limit of 259 leaves room for the closing NUL in the 260-byte buffer of nameText.
enum { kIdColor = 410, kIdBrowse = 412, kIdBkName = 415, kIdFill = 417, kIdSample = 450, kIdBkHelp = 400,
       kIdOk = 999, kIdCancel = 998, kMaxBkName = 259 };

// Working copy edited by the dialog. Fill and colour change as soon as they are picked, the name
// when OK is pressed; Cancel drops all three because the page is written after the dialog has
// ended.
struct BkDlg {
    std::string name;
    int16_t fill;
    int32_t color;
};

std::string nameText(HWND dlg, int id)
{
    char text[kMaxBkName + 1] = "";
    GetDlgItemTextA(dlg, id, text, sizeof text);
    return text;
}

// A fill option means something only for an image, so its button follows whether a name is
// present.
void showName(HWND dlg, const std::string& name)
{
    SetDlgItemTextA(dlg, kIdBkName, name.c_str());
    EnableWindow(GetDlgItem(dlg, kIdFill), !name.empty());
}

void browseImage(HWND dlg)
{
    std::string start = nameText(dlg, kIdBkName);
    GmHandle name = start.empty() ? nullptr : gmFromStr(start.c_str());
    int flags = 0;
    std::string chosen;
    // The handle is passed by address, so the call may replace it; what it holds afterwards is
    // read and then freed here.
    if (flAskImageFile(dlg, "Use Image File", &name, &flags) && name) {
        if (GmLock<char> p{name}) chosen.assign(p.get(), strnlen(p.get(), gmSize(name)));
    }
    gmFree(name);
    showName(dlg, chosen);
}

void paintSample(const DRAWITEMSTRUCT* di, int32_t color)
{
    // The mask keeps the three colour bytes and drops the top one, which selects a palette form in
    // a COLORREF: 0x02FF0000 paints as 0x00FF0000.
    HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(color) & 0xFFFFFF);
    FillRect(di->hDC, &di->rcItem, b);
    DeleteObject(b);
    FrameRect(di->hDC, &di->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// The BkDlg pointer arrives with WM_INITDIALOG and is kept in DWLP_USER. Messages sent before that
// find it null and are declined.
INT_PTR CALLBACK bkDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    BkDlg* d = reinterpret_cast<BkDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        d = reinterpret_cast<BkDlg*>(lp);
        // The BkDlg stays owned by pgBkgndDlg, whose stack frame outlives the modal dialog.
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        SendDlgItemMessageA(dlg, kIdBkName, EM_LIMITTEXT, kMaxBkName, 0);
        showName(dlg, d->name);
        return TRUE;
    case WM_DRAWITEM:
        if (!d || wp != kIdSample) return FALSE;
        paintSample(reinterpret_cast<const DRAWITEMSTRUCT*>(lp), d->color);
        return TRUE;
    case WM_COMMAND:
        if (!d) return FALSE;
        switch (LOWORD(wp)) {
        case kIdBkName:
            if (HIWORD(wp) == EN_CHANGE)
                EnableWindow(GetDlgItem(dlg, kIdFill), GetWindowTextLengthA(GetDlgItem(dlg, kIdBkName)) > 0);
            return TRUE;
        case kIdBrowse: browseImage(dlg); return TRUE;
        case kIdFill: wsEditImageFillOption(dlg, 0, &d->fill); return TRUE;
        case kIdColor:
        {
            COLORREF c = static_cast<COLORREF>(d->color);
            if (clrPickColor(dlg, "Page Background Color", &c)) {
                d->color = static_cast<int32_t>(c);
                // The repaint comes back as WM_DRAWITEM, which reads the colour just stored, so
                // the store must come first.
                InvalidateRect(GetDlgItem(dlg, kIdSample), nullptr, TRUE);
            }
            return TRUE;
        }
        case kIdBkHelp: hlpShowKeyword(dlg, "Page Background"); return TRUE;
        case kIdOk:
        case IDOK:
            d->name = nameText(dlg, kIdBkName);
            EndDialog(dlg, 1);
            return TRUE;
        case kIdCancel:
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}
}  // namespace

// Both outputs are reset first, so a false answer leaves an empty name and fill 0. A valid record
// of another kind answers true with its placement and an empty name.
bool pgBkReadRecord(const unsigned char* p, int32_t n, std::string* name, int16_t* fillOption)
{
    name->clear();
    *fillOption = 0;
    BkImageSpec head;
    if (!p || !bkSpecValid(p, n, &head)) return false;
    *fillOption = head.placement;
    if (head.kind != kBkKindFile) return true;
    name->assign(reinterpret_cast<const char*>(p + kBkSpecSize), static_cast<size_t>(head.nameLen));
    name->resize(strlen(name->c_str()));   // a NUL inside the name ends it
    return true;
}

// The page handle may change while the record is stored, so the caller must go on with the
// returned one. Without a name the image record is set to nothing and the fill option is not kept;
// the colour is stored either way.
GmHandle pgBkStore(GmHandle page, const char* name, int16_t fillOption, int32_t color)
{
    if (!page) return page;
    const int n = name ? static_cast<int>(strlen(name)) : 0;
    if (n > 0) {
        GmHandle rec = bkNewSpec(nullptr, kBkKindFile, fillOption, 0, name, n);
        if (rec) {
            if (GmLock<unsigned char> p{rec})
                page = pgSetRes(page, kPgResBkImage, p.get(), static_cast<int32_t>(gmSize(rec)));
            gmFree(rec);
        }
    } else {
        page = pgSetRes(page, kPgResBkImage, nullptr, 0);
    }
    pgSetBkColor(page, color);
    return page;
}

// Reads the page's record and colour into a BkDlg, runs the dialog on it and stores the result
// through pgBkStore. *page may be a new handle afterwards.
int pgBkgndDlg(HWND view, GmHandle* page)
{
    if (!page || !*page) return 0;
    BkDlg d;
    d.fill = 0;
    d.color = pgGetBkColor(*page);
    // A damaged record shows no name and no fill option.
    if (GmHandle rec = pgGetResDup(*page, kPgResBkImage)) {
        if (GmLock<unsigned char> p{rec})
            pgBkReadRecord(p.get(), static_cast<int32_t>(gmSize(rec)), &d.name, &d.fill);
        gmFree(rec);
    }
    const INT_PTR rc =
        DialogBoxParamA(GetModuleHandleA(nullptr), "pagebkgnd", view, bkDlgProc, reinterpret_cast<LPARAM>(&d));
    // Cancel gives 0 and a dialog that could not be created gives -1; both leave the page as it
    // was.
    if (rc != 1) return 0;
    *page = pgBkStore(*page, d.name.c_str(), d.fill, d.color);
    return 1;
}
