// The runtime's private clipboard formats: the object clipboard's two and
// the field-value format of its own.
#include "runtime/rwsclip.h"
#include "editing/clipfmt.h"

namespace {
UINT g_valueFormat = 0;
}  // namespace

void rwsRegClipFormats(const char* objectFormat)
{
    clipInit(objectFormat);
    g_valueFormat = RegisterClipboardFormatA("KZLumo");
}

UINT rwsClipObjFormat() { return clipObjFormat(); }
UINT rwsClipTextFormat() { return clipTextFormat(); }
UINT rwsClipValueFormat() { return g_valueFormat; }

// Our formats name data of this run: the next run could not read them back.
void rwsClipCleanup(HWND w) { clipEmptyOwn(w); }
