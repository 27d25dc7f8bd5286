// Buttons made in memory for the tests.
#pragma once
#include <windows.h>
#include <cstring>
#include "formlogic/btnobj.h"

// Makes button records for the tests: btnTestFont() supplies the font, makeButton() creates the
// record and adds its properties, and btnData() reaches the fixed part.
inline LOGFONTA btnTestFont(int32_t height = -240)
{
    LOGFONTA lf = {};
    lf.lfHeight = height;
    lf.lfWeight = 400;
    strcpy(lf.lfFaceName, "Arial");
    return lf;
}

inline GmHandle makeButton(const char* name, const PageRect& rect, int16_t action, const char* commands,
                           const char* label = nullptr)
{
    const LOGFONTA lf = btnTestFont();
    GmHandle h = btnNew(name, &lf, &rect, 0xFFFFFF);
    // The fixed part follows the header and the name with its NUL; an empty name takes no byte.
    ButtonData* d = reinterpret_cast<ButtonData*>(reinterpret_cast<unsigned char*>(gmLock(h)) + kObHeaderSize +
                                                  (name && name[0] ? strlen(name) + 1 : 0));
    d->action = action;
    gmUnlock(h);
    // Setting a property can move the record, so the lock is released first and the returned
    // handle replaces h.
    if (commands) h = btnSetProp(h, kBtnCommandTag, commands, static_cast<int32_t>(strlen(commands) + 1));
    if (label) h = btnSetProp(h, kBtnLabelTag, label, static_cast<int32_t>(strlen(label) + 1));
    return h;
}

inline ButtonData* btnData(GmHandle h)
{
    ObjRec* r = static_cast<ObjRec*>(gmLock(h));
    gmUnlock(h);   // blocks stay put while nothing grows them
    return btnDataOf(r);
}
