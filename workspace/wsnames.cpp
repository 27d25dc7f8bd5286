// Automatic names on the current page of a page view.
#include "workspace/wsnames.h"
#include <cstring>
#include "model/nm.h"
#include "model/objtree.h"
#include "workspace/pgcmd.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

// Callers must go on with the answered handle, since nmCheckCounters may give another one; the
// view gets it too, so that it does not keep the old form.
GmHandle nmEnsureCounters(HWND ws, GmHandle form)
{
    if (!form) return nullptr;
    // A form that has its counters comes back unchanged, and the view is not touched.
    if (nmHasCounters(form)) return form;
    GmHandle fresh = nmCheckCounters(form);
    if (fresh && ws) wsSetForm(ws, fresh);
    return fresh;
}

namespace {
// Common body of the nmNext functions. The form's counters are secured first, then nmNextName gets
// the form together with the current page's object list.
bool nextOf(HWND ws, GmHandle form, char* buffer, int kind)
{
    // Emptied before anything can fail, so a false answer leaves no old text behind.
    if (buffer) buffer[0] = '\0';
    form = nmEnsureCounters(ws, form);
    if (!form) return false;
    return nmNextName(form, wsGetFirstObj(ws), kind, buffer);
}
}  // namespace

// These wrappers differ only in the kind they pass.
bool nmNextField(HWND ws, GmHandle form, char* buffer) { return nextOf(ws, form, buffer, kNmField); }
bool nmNextButton(HWND ws, GmHandle form, char* buffer) { return nextOf(ws, form, buffer, kNmButton); }
bool nmNextCheckBox(HWND ws, GmHandle form, char* buffer) { return nextOf(ws, form, buffer, kNmCheckBox); }
bool nmNextRadioBtn(HWND ws, GmHandle form, char* buffer) { return nextOf(ws, form, buffer, kNmRadioBtn); }
bool nmNextGroupBox(HWND ws, GmHandle form, char* buffer) { return nextOf(ws, form, buffer, kNmGroupBox); }
bool nmNextCounter(HWND ws, GmHandle form, char* buffer) { return nextOf(ws, form, buffer, kNmCounter); }
bool nmNextTable(HWND ws, GmHandle form, char* buffer) { return nextOf(ws, form, buffer, kNmTable); }
bool nmNextRptb(HWND ws, GmHandle form, char* buffer) { return nextOf(ws, form, buffer, kNmRptb); }
bool nmNextImgf(HWND ws, GmHandle form, char* buffer) { return nextOf(ws, form, buffer, kNmImgf); }

GmHandle wsFindObjByName(HWND ws, const char* name)
{
    // Top-level objects of the current page only: group members are not
    // reached by name from outside their group.
    return obFindByName(wsGetFirstObj(ws), name);
}
