// The record transfer packet.
#include "rtdatabase/rcdxfer.h"
#include <cstring>

// Builds, reads and frees one fixed-size block that carries a record image from window to window.
// The size word set here is tested together with the block's real size by rcdXferSetImage and
// rcdReadXfer before they touch another field. Only the image belongs to the packet, so a null
// image makes no packet at all.
GmHandle rcdNewXfer(GmHandle formId, GmHandle columns, GmHandle image, const char* name)
{
    if (!image) return nullptr;
    RcdXfer x{};
    x.size = sizeof(RcdXfer);
    x.formId = formId;
    x.columns = columns;
    x.image = image;
    // A name longer than the field is cut at 31 characters.
    if (name) strncpy(x.name, name, sizeof x.name - 1);
    return gmFromBytes(&x, sizeof x);
}

void rcdXferSetImage(GmHandle xfer, GmHandle image)
{
    GmLock<RcdXfer> x(xfer);
    if (x && gmSize(xfer) >= sizeof(RcdXfer) && x->size == sizeof(RcdXfer)) x->image = image;
}

bool rcdReadXfer(GmHandle xfer, GmHandle* formId, GmHandle* columns, GmHandle* image, char* name)
{
    GmLock<RcdXfer> x(xfer);
    if (!x || gmSize(xfer) < sizeof(RcdXfer) || x->size != sizeof(RcdXfer)) return false;
    if (formId) *formId = x->formId;
    if (columns) *columns = x->columns;
    if (image) *image = x->image;
    if (name) {
        memcpy(name, x->name, sizeof x->name);
        name[31] = 0;
    }
    return true;
}

void rcdFreeXfer(GmHandle xfer)
{
    // Stays null when the block is not a packet; then no image is freed.
    GmHandle image = nullptr;
    if (rcdReadXfer(xfer, nullptr, nullptr, &image, nullptr)) gmFree(image);
    gmFree(xfer);
}
