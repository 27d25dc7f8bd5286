// The records behind the DataView's rows, and handing the selected one to
// the page window that opened the view.
#include <cstring>
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "store/olb.h"
#include "workspace/docframe.h"
#include "workspace/wsview.h"
#include "rtdatabase/dvint.h"

namespace {
// The directory entry of a row; false when the row names no valid slot.
bool entryOfRow(const DvInstance* d, int32_t row, LibEntry* out)
{
    if (row < 0 || row >= d->rowCount || gmSize(d->rows) < static_cast<uint32_t>(row + 1) * 4) return false;
    int32_t slot;
    {
        GmLock<int32_t> r(d->rows);
        slot = r.get()[row];
    }
    if (slot < 0 || slot >= olbHdrSlots(d->dir)) return false;
    GmLock<uint8_t> h(d->dir);
    memcpy(out, h.get() + kOlbHeadSize + slot * kOlbEntrySize, sizeof *out);
    return olbEntryIsValid(out);
}
}  // namespace

GmHandle dvReadRowImage(HWND view, int32_t row)
{
    DvRef d(view);
    LibEntry e;
    if (!d || !entryOfRow(d.get(), row, &e)) return nullptr;
    char path[MAX_PATH] = "";
    olbCopyPath(d->db, path);
    uint32_t size = 0;
    OlbFile file(path[0] ? flOpenReadEx(path, &size, false) : INVALID_HANDLE_VALUE);
    if (!file.ok() || size > 0x7FFFFFFF) return nullptr;
    return olbReadRecordAt(file.get(), static_cast<int32_t>(size), &e, false, nullptr);
}

bool dvRowName(HWND view, int32_t row, char* name)
{
    name[0] = 0;
    DvRef d(view);
    LibEntry e;
    if (!d || !entryOfRow(d.get(), row, &e)) return false;
    memcpy(name, e.name, 31);
    name[31] = 0;
    return true;
}

GmHandle dvReadSelImage(HWND view, char* name)
{
    if (name) name[0] = 0;
    int32_t row;
    {
        DvRef d(view);
        if (!d) return nullptr;
        row = d->selRow;
        LibEntry e;
        if (!entryOfRow(d.get(), row, &e)) return nullptr;
        if (name) {
            memcpy(name, e.name, 31);
            name[31] = 0;
        }
    }
    return dvReadRowImage(view, row);
}

int dvSelectRecord(HWND view)
{
    // Without an active page window nothing is handed over (a view owned by a
    // live page window still hands its record to that window).
    if (!dvGetData(view) || (!mwGetActiveWs() && !wsIsPageView(dvGetOwner(view)))) return 0;
    char name[32];
    GmHandle image = dvReadSelImage(view, name);
    if (!image) {
        msgMessage(view, "Must highlight a record first", MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    GmHandle xfer = nullptr;
    HWND owner;
    int16_t command;
    {
        DvRef d(view);
        owner = d->owner;
        command = d->xferCommand;
        xfer = rcdNewXfer(olbGetIdBlock(d->db), d->columns, image, name);
    }
    if (!xfer) {
        gmFree(image);
        return 0;
    }
    // The packet and its image now belong to the receiver.
    if (!PostMessageA(owner, WM_COMMAND, static_cast<WPARAM>(static_cast<uint16_t>(command)),
                      reinterpret_cast<LPARAM>(xfer))) {
        rcdFreeXfer(xfer);
        return 0;
    }
    return 1;
}
