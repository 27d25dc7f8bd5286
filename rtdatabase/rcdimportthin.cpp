// Thin version: the record store's loading stands in for the import by field names.
#include "rtdatabase/rcdimportthin.h"
#include "rtdatabase/rcdstore.h"

int rcdImportImage(HWND page, GmHandle image) { return image ? rcdStore().loadImage(page, image) : 0; }

GmHandle rcdNewXfer(GmHandle, GmHandle, GmHandle image, const char*) { return gmDup(image); }

int rcdImportXferPacket(HWND page, GmHandle xfer) { return rcdImportImage(page, xfer); }
