// Page-window commands on objects, printing and the mouse and key helpers.
#include "runtime/rwspagecmd.h"
#include <cstdlib>
#include <cstring>
#include "editing/objsearch.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibenter.h"
#include "fillin/ibimage.h"
#include "fillin/ibquery.h"
#include "fillin/ibvalue.h"
#include "foundation/appenv.h"
#include "foundation/fax.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "runtime/rwsforms.h"
#include "workspace/cmdfilews.h"
#include "workspace/prnrun.h"
#include "workspace/wsnames.h"
#include "workspace/wspage.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"

namespace {
bool realPrint(HWND view, int kind, bool direct, int copies) { return prnPrintDoc(view, kind, direct, copies); }
RwsPrintFn g_print = realPrint;

const char kFaxFile[] = "~qzfax.dat";

// Returns a copy that outlives the block, so the caller may free the block at once; a null handle
// gives an empty string.
std::string cmdTextOf(GmHandle h)
{
    std::string s;
    if (h) {
        GmLock<char> t(h);
        if (t) s.assign(t.get(), strnlen(t.get(), gmSize(h)));
    }
    return s;
}
}  // namespace

// Hands back the service in use until now, so a caller can put it back afterwards.
RwsPrintFn rwsSetPrintService(RwsPrintFn fn)
{
    RwsPrintFn old = g_print;
    g_print = fn ? fn : realPrint;
    return old;
}

bool rwsSplitObjectRef(const char* text, int* page, std::string* name)
{
    const char* comma = text ? strchr(text, ',') : nullptr;
    if (!comma) return false;
    // Only the first comma splits: "3,Total" gives page 3 and "Total", and "0,a,b" gives page 0
    // and "a,b". Without digits before the comma atoi gives page 0.
    const size_t n = static_cast<size_t>(comma - text) < 20 ? static_cast<size_t>(comma - text) : 20;
    const std::string number(text, n);
    *page = atoi(number.c_str());
    *name = comma + 1;
    return true;
}

int rwsGoToPage(HWND view, int16_t index, bool entry) { return rwsTurnPageTo(view, index, entry, false); }

int rwsGoToObjectRef(HWND view, GmHandle ref)
{
    const std::string text = cmdTextOf(ref);
    // The text is copied by now, so the block is freed here once for every return below.
    gmFree(ref);
    int page = 0;
    std::string name;
    if (!rwsSplitObjectRef(text.c_str(), &page, &name)) return 0;
    rwsGoToPage(view, static_cast<int16_t>(page));
    // The window may be gone after the page turn, so it is checked before the search uses it.
    if (!IsWindow(view)) return 0;
    GmHandle obj = wsFindObjByName(view, name.c_str());
    if (!obj) return 0;
    PageRect r;
    obGetRect(obj, &r);
    HDC dc = GetDC(view);
    wsEnsureVisible(view, dc, &r);
    ReleaseDC(view, dc);
    return 1;
}

int rwsFindObject(HWND view, LPARAM)
{
    GmHandle index = frmBuildObjIndex(view);
    if (!index) {
        msgWarning(view, "There is no named objects in this file.");
        return 0;
    }
    int16_t page = 0;
    char name[32] = "";
    if (!objSearchDlg(view, &page, name)) return 0;
    // Page 2 and name "Total" make "2,Total". At most 6 characters of page, the comma and 31 of
    // name fit in the buffer.
    char ref[64];
    snprintf(ref, sizeof ref, "%d,%s", page, name);
    // The edit is committed only after an object was chosen, and before the page turns under it.
    ibCommitEdit(view);
    return rwsGoToObjectRef(view, gmFromStr(ref));
}

int rwsPrintPages(HWND view, bool fax, bool direct, int copies)
{
    ibCommitEdit(view);
    const int kind = fax ? kPrnJobFax : kPrnJobPrint;
    if (copies == -1) copies = 1;
    // Zero and positive counts pass unchanged in a single call, so 3 is one job with copies 3,
    // while -3 makes three calls with copies 1.
    if (copies >= 0) return g_print(view, kind, direct, copies) ? 1 : 0;
    for (int i = 0; i < -copies; ++i)
        if ((view && !IsWindow(view)) || !g_print(view, kind, direct, 1)) return 0;
    return 1;
}

int rwsPrintCmd(HWND view, bool fax, bool direct) { return rwsPrintPages(view, fax, direct, 0); }

// Calls prnPrintRange directly, so a service set through rwsSetPrintService does not see this
// command.
int rwsPrintAllCmd(HWND view, LPARAM)
{
    ibCommitEdit(view);
    return prnPrintRange(view, -1, -1, 1, kPrnJobPrint) ? 1 : 0;
}

int rmwFaxSetup(HWND view, LPARAM)
{
    char path[MAX_PATH];
    if (!appHomePath(path, kFaxFile)) return 0;
    bool setUp = false;
    return faxSetupDialog(view, path, &setUp) ? 1 : 0;
}

int rwsFax(HWND view, bool direct)
{
    char path[MAX_PATH];
    if (!appHomePath(path, kFaxFile)) return 0;
    // When the port cannot be switched, the setup dialog gets one chance to correct it and the
    // switch is tried once more; only then is the error shown.
    if (!faxSwitchPort(view, path, true)) {
        if (!rmwFaxSetup(view, 0) || !faxSwitchPort(view, path, true)) {
            msgError(view, "Failed to setup fax port");
            return 0;
        }
    }
    const int done = rwsPrintCmd(view, true, direct);
    // The port is switched back whether or not the pages printed; done keeps the print's result
    // for the caller.
    faxSwitchPort(view, path, false);
    return done;
}

int rwsPrintDialogCmd(HWND view, LPARAM) { return rwsPrintCmd(view, false, false); }
int rwsPrintDirectCmd(HWND view, LPARAM) { return rwsPrintCmd(view, false, true); }
int rwsPrintCopiesCmd(HWND view, LPARAM copies) { return rwsPrintPages(view, false, true, static_cast<int>(copies)); }
int rwsFaxDialogCmd(HWND view, LPARAM) { return rwsFax(view, false); }
int rwsFaxDirectCmd(HWND view, LPARAM) { return rwsFax(view, true); }

std::vector<MenuItemDef> rwsPictureFieldItems(bool hasValue)
{
    std::vector<MenuItemDef> items;
    auto add = [&](int16_t id, const char* text) {
        // The zeroed text and the copy limit of one less than its size keep the item's text
        // terminated.
        MenuItemDef d = {id, {0}};
        strncpy(d.text, text, sizeof d.text - 1);
        items.push_back(d);
    };
    if (hasValue) add(9400, "View Full Size");
    add(9401, "Select File...");
    return items;
}

int rwsPictureFieldPopup(HWND view, POINT client, int16_t box)
{
    const std::vector<MenuItemDef> items = rwsPictureFieldItems(ibGetValue(view, box) != nullptr);
    mnuPopupAt(view, MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)), items.data(),
               static_cast<int16_t>(items.size()));
    return 1;
}

int rwsDoubleClick(HWND view, LPARAM point)
{
    if (ibCount(view) <= 0) return 0;
    PagePoint pt = {0, 0};
    // The window's mapping is selected only for this conversion; push and pop must stay paired so
    // that the caller's mapping comes back.
    dcPushMapping();
    wsSelectMapping(view);
    dcDevToPagePt(point, &pt);
    dcPopMapping();
    const int16_t box = ibHitTest(view, pt);
    if (box < 0) return 0;
    // Reports are handled before the display-only test, so they answer a double click in a
    // display-only form too. The command is posted, so it runs after this handler has returned,
    // and only if the box is or becomes the current one.
    if (ibGetKind(view, box) == kObtReport) {
        if (box == fisCurBox(view) || ibGoTo(view, box)) PostMessageA(view, WM_COMMAND, 9222, box);
        return 1;
    }
    if (fisIsDisplayOnly(view)) return 1;
    switch (ibGetTypeFormat(view, box, nullptr)) {
    case kIbDtImage: ibChooseImage(view, box); break;
    case kIbDtImageFile: ibChooseImageFile(view, box); break;
    case kIbDtTextFile: ibChooseTextFile(view, box); break;
    default:
        // The current box is left alone, so a double click inside it does not enter it again.
        if (box != fisCurBox(view)) ibActivate(view, box, PagePoint{0, 0});
        break;
    }
    return 1;
}

// Clears the mode word first, then moves the focus: page 0 activates box 0 directly, other pages
// leave the choice to rwsFocusFirstField.
int rwsEscape(HWND view)
{
    wsSetModeWord(view, 0);
    if (wsGetCurPageIndex(view) == 0) return ibActivate(view, 0, PagePoint{0, 0}) ? 1 : 0;
    return rwsFocusFirstField(view, 0);
}
