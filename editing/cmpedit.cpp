// Making and editing composites through the composite dialog.
#include "editing/cmpedit.h"
#include <cstdio>
#include <cstring>
#include "editing/cmp.h"
#include "editing/cmpcenter.h"
#include "editing/cmpdlg.h"
#include "editing/selcur.h"
#include "foundation/msg.h"
#include "model/obj.h"
#include "model/objgeom.h"

namespace {
// Runs the composite dialog around an object and carries out its answer. cmpEditCmd saves the
// record's bytes, then either wraps the object in a new composite or reads an existing one's setup
// and unturns it, and shows the dialog. The result code then decides between applying the setup,
// dissolving the composite and putting the saved bytes back. The caller hands that code to
// cmpAfterDialog.
GmHandle byteCopy(GmHandle h)
{
    GmLock<unsigned char> p(h);
    return p ? gmFromBytes(p.get(), static_cast<int32_t>(gmSize(h))) : nullptr;
}

// The record gets its bytes back; its size is unchanged by the dialog.
void putBytesBack(GmHandle h, GmHandle saved)
{
    GmLock<unsigned char> to(h);
    GmLock<unsigned char> from(saved);
    if (!to || !from || gmSize(h) != gmSize(saved)) return;
    memcpy(to.get(), from.get(), gmSize(h));
}

// A turned composite is edited unturned, when the author agrees.
bool unturn(HWND ws, GmHandle composite)
{
    // The rotation is in tenths of a degree: 455 is shown as "45.5" and undone by turning -455
    // about the object's centre.
    int16_t r = 0;
    {
        GmLock<ObjRec> rec(composite);
        r = rec->rotation;
    }
    if (r == 0) return true;
    char angle[16];
    snprintf(angle, sizeof angle, "%d.%d", r / 10, r % 10);
    char text[200];
    snprintf(text, sizeof text,
             "This composite object has been rotated %s degrees.  To edit,it will be reset to 0 degree.  "
             "You can re-rotate it afterward.  Continue?",
             angle);
    if (msgMessage(ws, text, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return false;
    PagePoint c = {0, 0};
    obGetCenter(composite, &c);
    selRedrawObj(ws, composite);
    cmpRotate(composite, c, static_cast<int16_t>(-r));
    selRedrawObj(ws, composite);
    return true;
}
}  // namespace

GmHandle cmpEditCmd(HWND ws, GmHandle obj, int make, int* result)
{
    // Preset so that every early return reports Cancel.
    if (result) *result = kCmpCancel;
    if (!obj || (!make && obGetType(obj) != kObtComposite)) return nullptr;
    GmHandle keep = byteCopy(obj);
    if (!keep) return nullptr;
    GmHandle composite = obj;
    CmpData setup;
    if (make) {
        cmpSetupDefault(&setup);
        composite = cmpMakeAround(ws, obj, setup);
        if (!composite) {
            gmFree(keep);
            return nullptr;
        }
        selSelectObj(ws, composite);
    } else {
        const bool read = cmpReadSetup(obj, &setup);
        // An unreadable setup beeps; a declined unturn ends silently.
        if (!read || !unturn(ws, obj)) {
            if (!read) msgBeep();
            gmFree(keep);
            return nullptr;
        }
    }
    const int code = cmpSetupDialog(ws, composite, &setup, false, !make);
    GmHandle out = composite;
    selRedrawObj(ws, composite);
    // Restore is offered only when editing, since canRestore is passed as !make.
    if (code == kCmpRestore && !make) {
        out = cmpDissolve(ws, composite);
    } else if (code != kCmpCancel) {
        cmpApplySetup(composite, setup);
    } else if (make) {
        out = cmpDissolve(ws, composite);
        selSelectObj(ws, out);
    } else {
        // The copy predates unturn, so the stored rotation comes back too.
        putBytesBack(composite, keep);
    }
    // Redraws out, because dissolving replaces the composite.
    selRedrawObj(ws, out);
    gmFree(keep);
    if (result) *result = code;
    return out;
}

void cmpAfterDialog(HWND ws, GmHandle composite, int result)
{
    if (result == kCmpOkCenter) cmpCenterMode(ws, composite);
}
