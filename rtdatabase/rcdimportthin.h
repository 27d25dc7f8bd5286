// Thin version: a record of a linked database comes into the form through the record store's loading until the record import lands.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Imports the record image (kind 310) into the form's boxes; 1 imported.
int rcdImportImage(HWND page, GmHandle image);
// A record transfer packet of the linked database's FormID, the column set,
// the record image and its name: here a copy of the image (the caller frees
// it); none without an image.
GmHandle rcdNewXfer(GmHandle formId, GmHandle columns, GmHandle image, const char* name);
// Imports a packet into the form's boxes; 1 imported.
int rcdImportXferPacket(HWND page, GmHandle xfer);
