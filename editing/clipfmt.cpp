// The object clipboard's private formats.
#include "editing/clipfmt.h"

namespace {
UINT g_objFormat = 0;
UINT g_textFormat = 0;
}  // namespace

bool clipInit(const char* name)
{
    g_objFormat = RegisterClipboardFormatA(name && name[0] ? name : "QZ32OBJFormat");
    g_textFormat = RegisterClipboardFormatA("QZ32Text");
    return g_objFormat && g_textFormat;
}

UINT clipObjFormat() { return g_objFormat; }
UINT clipTextFormat() { return g_textFormat; }

void clipEmptyOwn(HWND w)
{
    const bool ours = (g_objFormat && IsClipboardFormatAvailable(g_objFormat)) ||
                      (g_textFormat && IsClipboardFormatAvailable(g_textFormat));
    if (!ours || !OpenClipboard(w)) return;
    EmptyClipboard();
    CloseClipboard();
}
