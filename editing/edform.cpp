// Names, object search and the form password of the Edit menu.
#include <cstring>
#include "editing/edcmds.h"
#include "editing/objsearch.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "foundation/pwd.h"
#include "model/frm.h"
#include "model/obdraw.h"
#include "workspace/wsnamedlg.h"
#include "workspace/wsnames.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

bool edDefineName(HWND ws, GmHandle sel)
{
    udClear(ws);
    if (!sel) return edListNames(ws);
    if (!udRecord(ws, sel, nullptr, kUdPart, kUdPartName)) return false;
    GmHandle obj = sel;
    if (!nmNameObjectDlg(ws, &obj, nullptr)) {
        udClear(ws);
        return false;
    }
    wsSelectMapping(ws);
    obInvalidate(ws, obj);
    wsSetModified(ws);
    return true;
}

bool edListNames(HWND ws)
{
    udClear(ws);
    return nmShowNames(GetAncestor(ws, GA_ROOT)) != nullptr;
}

namespace {
const int kEdCmdShowPage = 619;
}

bool edSearchObj(HWND ws)
{
    udClear(ws);
    int16_t page = 0;
    char name[32] = "";
    if (!objSearchDlg(ws, &page, name)) return false;
    name[sizeof name - 1] = 0;
    selSetCurrent(ws, nullptr);
    if (page != wsGetCurPageIndex(ws)) {
        // The design page view turns pages with its refit and title (619);
        // a view without that command is switched directly.
        SendMessageA(ws, WM_COMMAND, kEdCmdShowPage, MAKELPARAM(page, 0));
        if (!IsWindow(ws)) return false;
        if (page != wsGetCurPageIndex(ws) && !wsSwitchPage(ws, page)) return false;
    }
    GmHandle found = wsFindObjByName(ws, name);
    if (!found) return false;
    selShowObj(ws, found, nullptr);
    return true;
}

bool edFormPassword(HWND ws)
{
    udClear(ws);
    GmHandle form = wsGetForm(ws);
    if (!form) {
        msgBeep();
        return false;
    }
    char typed[kEdMaxPasswordLen + 1] = "";
    int ok = 0;
    if (frmHasPassword(form)) {
        // Only the verifier of the old password is kept: the dialog checks
        // what the author types against it and never shows a stored text.
        GmHandle verifier = frmGetPasswordVerifier(form);
        if (GmLock<unsigned char> v{verifier})
            ok = pwChangeVerified(ws, v.get(), static_cast<int32_t>(gmSize(verifier)), typed, kEdMaxPasswordLen);
        gmFree(verifier);
    } else {
        ok = pwInit(ws, typed, kEdMaxPasswordLen);
    }
    if (ok) {
        // The form keeps the new password's verifier, never its text.
        GmHandle now = frmSetPassword(form, typed);
        if (now) {
            wsSetForm(ws, now);
            wsSetModified(ws);
        } else {
            ok = 0;
        }
    }
    SecureZeroMemory(typed, sizeof typed);
    return ok != 0;
}
