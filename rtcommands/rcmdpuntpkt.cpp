// Hand-over packets: one field's value, or the whole record, to another form.
#include "rtcommands/rcmdpuntpkt.h"
#include <string>
#include "fillin/fisstate.h"
#include "fillin/ibdraw.h"
#include "fillin/ibinplace.h"
#include "fillin/ibrec.h"
#include "rtcommands/rcmdfieldcmds.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdimport.h"
#include "rtdatabase/rcdxfer.h"
#include "workspace/wspage.h"

// Carries data from one form to another, either as a packet with a field name and value or as a
// whole record image. puntNewPacket builds the packet that puntSetField uses up, while
// puntSendRecord works on a copy of the image and leaves the caller's alone.
PuntPacket puntNewPacket(const char* field, GmHandle value)
{
    PuntPacket p = {static_cast<int32_t>(sizeof(PuntPacket)), 0, gmFromStr(field ? field : ""), value};
    return p;
}

void puntFreePacket(PuntPacket* packet)
{
    if (!packet) return;
    gmFree(packet->name);
    gmFree(packet->value);
    packet->name = packet->value = nullptr;
}

bool puntSetField(HWND, PuntPacket* packet, HWND target, bool refresh)
{
    if (!packet) return false;
    std::string ref;
    {
        GmLock<char> n(packet->name);
        // The block's size bounds the scan, so a name without a terminator is not read past its
        // end.
        if (n) ref.assign(n.get(), strnlen(n.get(), gmSize(packet->name)));
    }
    bool set = false;
    int16_t page = -1;
    InputBoxRec box;
    if (target && packet->value && !ref.empty() && rcmdFindBox(target, ref.c_str(), nullptr, &page, &box, nullptr)) {
        // The store gets its own copy because puntFreePacket below frees the packet's value
        // whatever happens.
        if (GmHandle copy = gmDup(packet->value)) {
            rcmdStoreNoting(target, page, box, copy);
            set = true;
            // Only boxes of the page on show need drawing; a value on another page is just stored.
            if (page == wsGetCurPageIndex(target)) {
                if (refresh && fisGetEditBox(target) == box.index) ibReloadEdit(target);
                ibInvalidate(target, box.index);
            }
        }
    }
    puntFreePacket(packet);
    return set;
}

int puntSendRecord(HWND page, GmHandle image, HWND target, bool focus)
{
    if (!page || !image || !target) return 0;
    GmHandle formId = rcdFormIdOf(page);
    GmHandle copy = gmDup(image);
    GmHandle xfer = formId && copy ? rcdNewXfer(formId, nullptr, copy, "") : nullptr;
    // Once the transfer exists it holds the copy, so the copy is freed here only when none was
    // made.
    if (!xfer) gmFree(copy);
    int result = 0;
    if (xfer) {
        result = rcdImportXferMapped(target, xfer, focus);
        rcdFreeXfer(xfer);
    }
    gmFree(formId);
    if (result != 0) InvalidateRect(target, nullptr, TRUE);
    return result;
}
