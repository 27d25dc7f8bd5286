// Thin version: every image file is refused with "Import Error" until the imaging layer's importer lands.
#include "foundation/img.h"
#include "foundation/msg.h"

GmHandle imgImportFile(HWND window, const char* path, int, int, int)
{
    (void)path;
    msgError(window, "Import Error");
    return nullptr;
}
