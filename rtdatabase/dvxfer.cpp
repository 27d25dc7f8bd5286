// Record transfer packets: a record image with its record name and the
// sender's FormID and column list, handed to a page window (WM_COMMAND 9211).
#include <cstring>
#include "rtdatabase/dvinst.h"

namespace {
// The packet, locked; none for a block that is not one.
RcdXfer* lockXfer(GmHandle xfer)
{
    if (gmSize(xfer) != sizeof(RcdXfer)) return nullptr;
    RcdXfer* x = static_cast<RcdXfer*>(gmLock(xfer));
    if (x && x->size != sizeof(RcdXfer)) {
        gmUnlock(xfer);
        return nullptr;
    }
    return x;
}
}  // namespace

GmHandle rcdNewXfer(GmHandle formId, GmHandle columns, GmHandle image, const char* name)
{
    GmHandle xfer = gmReAlloc(nullptr, sizeof(RcdXfer));
    if (!xfer) return nullptr;
    GmLock<RcdXfer> x(xfer);
    memset(x.get(), 0, sizeof(RcdXfer));
    x->size = sizeof(RcdXfer);
    x->formId = formId;
    x->columns = columns;
    x->image = image;
    // A name longer than the field is cut at 31 characters.
    if (name) strncpy(x->name, name, sizeof x->name - 1);
    return xfer;
}

void rcdXferSetImage(GmHandle xfer, GmHandle image)
{
    RcdXfer* x = lockXfer(xfer);
    if (!x) return;
    x->image = image;
    gmUnlock(xfer);
}

bool rcdReadXfer(GmHandle xfer, GmHandle* formId, GmHandle* columns, GmHandle* image, char* name)
{
    RcdXfer* x = lockXfer(xfer);
    if (!x) return false;
    if (formId) *formId = x->formId;
    if (columns) *columns = x->columns;
    if (image) *image = x->image;
    if (name) {
        memcpy(name, x->name, sizeof x->name);
        name[sizeof x->name - 1] = 0;
    }
    gmUnlock(xfer);
    return true;
}

void rcdFreeXfer(GmHandle xfer)
{
    GmHandle image = nullptr;
    if (rcdReadXfer(xfer, nullptr, nullptr, &image, nullptr)) gmFree(image);
    gmFree(xfer);
}
