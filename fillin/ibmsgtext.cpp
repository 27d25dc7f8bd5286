// The message line keeps one text: the last one shown, read back by its callers.
#include "fillin/ibmsgtext.h"
#include <cstdio>
#include <cstring>
#include "fillin/fisbuild.h"
#include "fillin/fisstate.h"
#include "fillin/msgline.h"
#include "fillin/fmap.h"
#include "fillin/ibbuild.h"
#include "fillin/ibquery.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
char g_msgText[256];
}  // namespace

// Keeps at most 255 characters and always closes the text with a zero.
void fisShowMsgText(HWND w, const char* text)
{
    size_t n = text ? strnlen(text, sizeof g_msgText - 1) : 0;
    if (n) memcpy(g_msgText, text, n);
    g_msgText[n] = 0;
    (void)w;
    msgwSetText(g_msgText);
}

// Reads the kept copy, not the window, and cuts it to size - 1 characters; with size 0 nothing is
// written.
void fisGetMsgText(char* out, size_t size)
{
    if (!out || !size) return;
    size_t n = strnlen(g_msgText, size - 1);
    memcpy(out, g_msgText, n);
    out[n] = 0;
}

bool fisCommitValues(HWND w)
{
    // The edit goes into its box first, so that the counters are refreshed from the new value.
    ibCommitEdit(w);
    fisRefreshCounters(w);
    return true;
}

