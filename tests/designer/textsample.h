// The sample of texts as the page view tests open it, and an object of the
// shown page by its name.
#pragma once
#include <windows.h>
#include <cstring>
#include <string>
#include "foundation/gm.h"
#include "model/obj.h"
#include "model/pg.h"
#include "workspace/wspage.h"

inline std::string textSample()
{
    std::string path = std::string("Z:") + QUILLVANE_SOURCE_DIR + "/samples/text.qz";
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

inline GmHandle objNamed(HWND view, const char* name)
{
    for (GmHandle h = pgGetFirstObj(wsGetCurPage(view)); h; h = GmLock<ObjRec>(h)->next) {
        char n[32];
        obGetName(h, n);
        if (strcmp(n, name) == 0) return h;
    }
    return nullptr;
}
