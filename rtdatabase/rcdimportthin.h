// Thin version: a record of a linked database comes into the form through the record store's loading until the record import lands.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Imports the record image (kind 310) into the form's boxes; 1 imported.
int rcdImportImage(HWND page, GmHandle image);
