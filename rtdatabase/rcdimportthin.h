// Thin version: a record of a linked database comes into the form through the record store's loading until the record import lands.
#pragma once
#include <windows.h>
#include "foundation/gm.h"
#include "rtdatabase/dvinst.h"

// Imports the record image (kind 310) into the form's boxes; 1 imported.
int rcdImportImage(HWND page, GmHandle image);
// Imports the image of a record transfer packet (rtdatabase/dvinst.h) into
// the form's boxes; 1 imported. The packet stays the caller's.
int rcdImportXferPacket(HWND page, GmHandle xfer);
