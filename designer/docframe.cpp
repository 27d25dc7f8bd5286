// Thin version: titles, the save question and the kept open password of
// the frame, until the frame's document commands land.
#include "designer/docframe.h"
#include <cstdio>
#include <cstring>
#include "designer/app.h"
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include "model/pfile.h"
#include "workspace/doc.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

void docSetTitle(HWND doc)
{
    HWND view = docGetView(doc);
    if (!view) return;
    char name[kFlPathMax];
    if (!wsGetFileName(view, name) || !name[0]) strcpy(name, "Untitled");
    char title[kFlPathMax + 4];
    snprintf(title, sizeof title, "%s%s", name, wsIsModified(view) ? " *" : "");
    SetWindowTextA(doc, title);
}

bool docQueryClose(HWND doc)
{
    HWND view = docGetView(doc);
    if (!view || !wsIsModified(view)) return true;
    int answer = msgMessage(doc, "Save changes to the current document?", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDNO) return true;
    if (answer != IDYES) return false;
    // Look the view up again: the question ran a message loop.
    view = docGetView(doc);
    char path[kFlPathMax];
    if (!view || !wsGetFileName(view, path) || !path[0]) return false;
    GmHandle form = wsPackFormHeader(view);
    if (!form || !qzfSaveForm(doc, path, form, false, true)) return false;
    wsClearModified(view);
    return true;
}

bool mwGetOpenPassword(char* out, int size)
{
    if (out && size > 0) out[0] = 0;
    return false;
}

HWND mwGetActiveWs()
{
    HWND client = mwGetMDIClient();
    if (!client) return nullptr;
    HWND doc = reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
    return docGetView(doc);
}
