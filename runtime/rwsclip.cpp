// The runtime's private clipboard formats.
#include "runtime/rwsclip.h"

namespace {
UINT g_objFormat = 0;
UINT g_textFormat = 0;
UINT g_valueFormat = 0;
}  // namespace

void rwsRegClipFormats(const char* objectFormat)
{
    g_objFormat = RegisterClipboardFormatA(objectFormat && objectFormat[0] ? objectFormat : "QZ32OBJFormat");
    g_textFormat = RegisterClipboardFormatA("QZ32Text");
    g_valueFormat = RegisterClipboardFormatA("KZLumo");
}

UINT rwsClipObjFormat() { return g_objFormat; }
UINT rwsClipTextFormat() { return g_textFormat; }
UINT rwsClipValueFormat() { return g_valueFormat; }

void rwsClipCleanup(HWND w)
{
    // Our formats name data of this run: the next run could not read them back.
    bool ours = (g_objFormat && IsClipboardFormatAvailable(g_objFormat)) ||
                (g_textFormat && IsClipboardFormatAvailable(g_textFormat));
    if (!ours || !OpenClipboard(w)) return;
    EmptyClipboard();
    CloseClipboard();
}
