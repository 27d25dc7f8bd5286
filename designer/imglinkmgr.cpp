// The "Image Link Manager" dialog ("imgfmngr").
#include "designer/imglinkmgr.h"
#include "designer/imglinks.h"
#include "foundation/flpath.h"
#include "foundation/lv.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "graphics/imgfile.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include <cstdio>
#include <cstdlib>

namespace {
enum { kIdMgrRelative = 200, kIdMapDirs = 201, kIdHelp = 110 };
// The two columns imgLinkGoTo reads back to find a row's object.
enum { kColPage = 0, kColIndex = 7 };
// imglinkdirs.cpp looks this property up by the same name on the dialog's owners.
const char kMgrViewProp[] = "ImgLinkView";
// The order is shared with addRow, which fills the cells by number, and with kColPage, kColIndex
// and the directory dialog's File Name column. Moving a column means changing all of them and
// kWidths.
const char kColumns[] = "Page|Name|Type|Pixel Size|OK|Rel|File Name|Index";
const int kWidths[kImgLinkCols] = {40, 88, 40, 80, 32, 32, 240, 64};
const char kNoLinks[] = "There are no image links in this file.";
const char kNameFirstRel[] =
    "To use relative expression for the file names of the linked objects, you must first name the form.";
const char kAskRel[] = "This command converts all the objects with absolute file name reference into relative "
                       "file name reference.  Click OK to continue.";
const char kNameFirstMap[] = "To use directory mapping, you must first name the form.";

HWND mgrViewOf(HWND dlg) { return static_cast<HWND>(GetPropA(dlg, kMgrViewProp)); }
HWND listOf(HWND dlg) { return GetDlgItem(dlg, kImgLinkListId); }

int cellNumber(HWND list, int row, int col)
{
    char text[16] = "";
    LVITEMA it = {};
    it.iSubItem = col;
    it.pszText = text;
    it.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&it));
    // An empty or unreadable cell gives 0, which imgLinkGoTo turns into -1, an index that
    // imgLinkNth never finds.
    return atoi(text);
}

// Fits imgMakeRelative to the callback of imgLinkChangeAll; a non-zero answer counts the object as
// changed.
int makeRelative(HWND view, GmHandle obj, void*) { return imgMakeRelative(view, obj); }

// The choices of the directory dialog, handed through the data pointer of imgLinkChangeAll to
// mapDirs for each link.
struct MapDirs {
    char from[kFlPathMax];
    char to[kFlPathMax];
    int relative;
};
int mapDirs(HWND view, GmHandle obj, void* data)
{
    const MapDirs* m = static_cast<const MapDirs*>(data);
    return imgReplacePathPrefix(view, obj, m->from, m->to, m->relative != 0);
}

void info(HWND dlg, const char* format, int n)
{
    char text[96];
    // The format must hold exactly one %d; text beyond 95 characters is cut.
    snprintf(text, sizeof text, format, n);
    msgMessage(dlg, text, MB_ICONINFORMATION | MB_OK);
}

// False when there is nothing to list: the dialog then closes.
bool onMgrInit(HWND dlg, HWND view)
{
    // Must come before the scan, since imgLinkScan finds the page view through this property.
    SetPropA(dlg, kMgrViewProp, view);
    HWND list = listOf(dlg);
    // The first value is the mask: only these two style bits are set, and others the list has are
    // kept.
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
                 LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    lvAddColumns(list, kColumns, '|', kWidths);
    if (imgLinkScan(dlg) > 0) return true;
    msgMessage(dlg, kNoLinks, MB_ICONINFORMATION | MB_OK);
    return false;
}

void onNotify(HWND dlg, const NMHDR* n)
{
    if (n->idFrom == kImgLinkListId && n->code == NM_DBLCLK) imgLinkGoTo(dlg);
}

INT_PTR CALLBACK mgrDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        // Ending the dialog during WM_INITDIALOG closes it before it is ever shown, so a form
        // without links brings up just the message.
        if (!onMgrInit(dlg, reinterpret_cast<HWND>(lp))) EndDialog(dlg, 0);
        return TRUE;
    case WM_NOTIFY: onNotify(dlg, reinterpret_cast<const NMHDR*>(lp)); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kIdMgrRelative: imgLinkMakeAllRelative(dlg); return TRUE;
        case kIdMapDirs: imgLinkMapDirs(dlg); return TRUE;
        case kIdHelp: hlpShowKeyword(dlg, "Image Link Manager"); return TRUE;
        case IDOK:
        // Both buttons only close the dialog. The bulk changes were made when their commands ran,
        // and Cancel does not take them back.
        case IDCANCEL: EndDialog(dlg, 1); return TRUE;
        default: return FALSE;
        }
    // Windows expects a window's properties to be removed before it is gone; FALSE leaves the rest
    // to the default handling.
    case WM_DESTROY: RemovePropA(dlg, kMgrViewProp); return FALSE;
    default: return FALSE;
    }
}
}  // namespace

void imgLinkMgrDlg(HWND view)
{
    // The view goes along twice: as the owner, which the modal dialog disables, and as the value
    // WM_INITDIALOG stores as the property.
    DialogBoxParamA(GetModuleHandleA(nullptr), "imgfmngr", view, mgrDlgProc, reinterpret_cast<LPARAM>(view));
}

int imgLinkScan(HWND dlg)
{
    HWND list = listOf(dlg);
    // Rows are appended at the end of the list, so without this a second scan would show the links
    // twice.
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    return imgLinkScanInto(mgrViewOf(dlg), list, dlg);
}

void imgLinkGoTo(HWND dlg)
{
    HWND list = listOf(dlg);
    const int row = lvGetSelected(list);
    if (row < 0) return;
    // Page and index are shown from 1 but counted from 0, so the cells "3" and "1" mean page 2,
    // link 0. The index follows the walk order of the scan, not the row number.
    imgLinkSelect(mgrViewOf(dlg), dlg, cellNumber(list, row, kColPage) - 1, cellNumber(list, row, kColIndex) - 1);
}

int imgLinkMakeAllRelative(HWND dlg)
{
    HWND view = mgrViewOf(dlg);
    if (!wsHasFileName(view)) {
        msgError(dlg, kNameFirstRel);
        return 0;
    }
    if (msgMessage(dlg, kAskRel, MB_ICONQUESTION | MB_OKCANCEL) != IDOK) return 0;
    const int n = imgLinkChangeAll(view, makeRelative, nullptr);
    // Nothing changed is still a success: 1, but without a message, a new scan or a modified form.
    if (n == 0) return 1;
    info(dlg, "%d objects changed to use relative file name.", n);
    // The Rel and File Name columns and the OK state are computed by the scan, so the old rows
    // would be stale.
    imgLinkScan(dlg);
    wsSetModified(view);
    return 1;
}

void imgLinkMapDirs(HWND dlg)
{
    HWND view = mgrViewOf(dlg);
    if (!wsHasFileName(view)) {
        msgError(dlg, kNameFirstMap);
        return;
    }
    // Relative starts at 1, so the dialog opens with its box checked.
    MapDirs m = {"", "", 1};
    if (!imgMapDirsDlg(dlg, listOf(dlg), m.from, m.to, &m.relative)) return;
    // The dialog lets equal folders through after asking; there is then nothing to map, even when
    // Relative was checked.
    if (lstrcmpiA(m.from, m.to) == 0) return;
    const int n = imgLinkChangeAll(view, mapDirs, &m);
    if (n == 0) return;
    info(dlg, "%d objects mapped to the new directory.", n);
    imgLinkScan(dlg);
    wsSetModified(view);
    // The mapped names may lead to other image files, so the page is drawn again.
    InvalidateRect(view, nullptr, TRUE);
}

LRESULT wsSvcImageLinks(const WsCmdCtx& c)
{
    imgLinkMgrDlg(c.view);
    return 0;
}
