// The page's default field record, changed and stored back when the change
// answers true (shared by the field commands and the Field menu).
#pragma once
#include <windows.h>
#include "formlogic/fldrec.h"
#include "model/pg.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

template <class Change>
int edOnFieldDefaults(HWND ws, Change change)
{
    EntryFieldData d = {};
    if (!wsGetPageProp(ws, kPgaFieldProps, &d)) return 0;
    if (!change(&d)) return 0;
    if (!wsSetPageProp(ws, kPgaFieldProps, &d)) return 0;
    wsSetModified(ws);
    return 1;
}
