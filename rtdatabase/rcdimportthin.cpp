// Thin version: the record store's loading stands in for the import by field names.
#include "rtdatabase/rcdimportthin.h"
#include "rtdatabase/dvinst.h"
#include "rtdatabase/rcdstore.h"

int rcdImportImage(HWND page, GmHandle image) { return image ? rcdStore().loadImage(page, image) : 0; }

int rcdImportXferPacket(HWND page, GmHandle xfer)
{
    GmHandle image = nullptr;
    return rcdReadXfer(xfer, nullptr, nullptr, &image, nullptr) ? rcdImportImage(page, image) : 0;
}
