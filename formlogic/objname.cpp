// Name rules of form objects. The names are the words commands and command
// files use to reach objects, so the characters the command language reads
// as separators or operators are refused.
#include "formlogic/objname.h"
#include "foundation/msg.h"
#include "model/frm.h"
#include "model/frmpath.h"
#include "model/pgbk.h"
#include "model/pgs.h"
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {
const char kUsed[] = "The name: %s  has been used by other object.  Please change.";

bool sayUsed(HWND dlg, const char* name)
{
    char text[400];
    snprintf(text, sizeof text, kUsed, name);
    msgBox(dlg, text, nullptr, MB_OK);
    return false;
}
}  // namespace

bool objNameIsValid(const char* name)
{
    if (!name || !name[0]) return false;
    if (isdigit(static_cast<unsigned char>(name[0]))) return false;
    return strpbrk(name, " ,.+-*/=!|") == nullptr;
}

GmHandle objFindOnCurPage(HWND view, const char* name)
{
    GmHandle form = frmFormOfView(view);
    if (!form || !name || !name[0]) return nullptr;
    int16_t cur = -1;
    {
        GmLock<FormRec> f(form);
        if (f) cur = f->curPage;
    }
    if (cur < 0) return nullptr;
    GmHandle page = pgdGetPageChecked(frmGetPgd(form), frmGetPageCount(form), cur);
    return page ? pgFindObjByName(page, name) : nullptr;
}

bool objNameCheckNew(HWND view, HWND dlg, const char* name)
{
    if (!name || !name[0]) return false;
    if (!objNameIsValid(name)) {
        if (msgBox(dlg, "Field name contains invalid characters. Want help?", nullptr, MB_YESNO | MB_ICONERROR) ==
            IDYES)
            hlpShowKeyword(dlg, "Field Name Convention");
        return false;
    }
    if (objFindOnCurPage(view, name)) return sayUsed(dlg, name);
    return true;
}

bool objNameCheck(HWND view, HWND dlg, GmHandle obj, const char* name)
{
    if (!name || !name[0]) return false;
    if (!objNameIsValid(name)) {
        msgBox(dlg, "Field name contain invalid characters.", nullptr, MB_OK | MB_ICONERROR);
        return false;
    }
    GmHandle found = objFindOnCurPage(view, name);
    if (found && found != obj) return sayUsed(dlg, name);
    return true;
}
