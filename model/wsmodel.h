// What the model's workspace-keyed functions (the page directory by
// workspace, the snap divisions of the shown page) and the record growth
// need from the workspace library, filled in by it (wsRegisterModelHooks).
// Without them a workspace has no form and no current page (those
// functions answer as for none), and a grown record relinks nothing.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

struct WsModelHooks {
    GmHandle (*form)(GmHandle ws);
    GmHandle (*curPage)(GmHandle ws);
    // Points the neighbours of a record at its new handle.
    void (*relinkObj)(HWND view, GmHandle obj);
};
void wsSetModelHooks(const WsModelHooks* hooks);

// Through the hooks; none without them.
GmHandle wsFormOf(GmHandle ws);
GmHandle wsCurPageOf(GmHandle ws);
void wsRelinkGrown(HWND view, GmHandle obj);
