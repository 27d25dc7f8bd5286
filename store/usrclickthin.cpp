// Thin version: a user object's click action does nothing until user objects are filled by a click.
#include "store/usrclickthin.h"
#include "model/obdata.h"
#include "model/obj.h"

namespace {
const int32_t kUsrActivated = 12;
}  // namespace

int32_t usrGetAction(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    if (!r || r->type != kObtUserObject) return 0;
    return obDataI32(r.get(), kUsrActivated, 0);
}

void usrClickAction(HWND, GmHandle, const char*) {}
