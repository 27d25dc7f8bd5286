// The object clipboard's formats: registration, the priority list, emptying
// and the question whether there is anything to paste.
#include "editing/clipfmt.h"
#include "editing/clipint.h"
#include <cstring>
#include "foundation/msg.h"
#include "editor/txclip.h"

const char kClipPressOk[] = "Press OK button to continue";

namespace {
// Both ids stay 0 until clipInit, and the loops over the format rows skip a 0 format.
UINT g_objFormat = 0;
UINT g_textFormat = 0;

// Availability can be asked without opening the clipboard, and Windows also reports formats it can
// convert to, such as CF_DIB when only CF_BITMAP was put there.
bool anyListed()
{
    ClipFormatRow rows[kClipFormatCount];
    clipFormatList(rows);
    for (const ClipFormatRow& r : rows)
        if (r.format && IsClipboardFormatAvailable(r.format)) return true;
    return false;
}
}  // namespace

bool clipInit(const char* name)
{
    // Registering a name again gives the same id, so programs using the same name share the
    // format.
    g_objFormat = RegisterClipboardFormatA(name && name[0] ? name : "QZ32OBJFormat");
    // The text format is the editor's: one registration serves both.
    g_textFormat = static_cast<UINT>(txRegClipFormat());
    return g_objFormat && g_textFormat;
}

UINT clipObjFormat() { return g_objFormat; }
UINT clipTextFormat() { return g_textFormat; }

void clipEmptyOwn(HWND w)
{
    const bool ours = (g_objFormat && IsClipboardFormatAvailable(g_objFormat)) ||
                      (g_textFormat && IsClipboardFormatAvailable(g_textFormat));
    if (!ours || !wndOpenClipboard(w)) return;
    EmptyClipboard();
    CloseClipboard();
}

void clipEmpty(HWND w)
{
    ClipOpen open(w);
    if (open) EmptyClipboard();
}

void clipFormatList(ClipFormatRow out[kClipFormatCount])
{
    // The row order is relied on: clipPaste takes the first available row and the choosers pick
    // rows by index, so both change if a row moves.
    const ClipFormatRow rows[kClipFormatCount] = {
        {g_objFormat, "Quillvane Object"},    {g_textFormat, "Quillvane Text"}, {CF_TEXT, "Text"},
        {CF_ENHMETAFILE, "Enhanced Meta File"}, {CF_BITMAP, "Bitmap"},
        {CF_DIB, "Device Independent Bitmap"},
    };
    for (int i = 0; i < kClipFormatCount; ++i) out[i] = rows[i];
}

const char* clipFormatName(UINT format)
{
    ClipFormatRow rows[kClipFormatCount];
    clipFormatList(rows);
    // The test for 0 keeps an unregistered row from answering.
    for (const ClipFormatRow& r : rows)
        if (format && r.format == format) return r.name;
    return nullptr;
}

bool clipCanPaste(HWND ws)
{
    ClipOpen open(clipOwner(ws));
    if (!open) {
        msgBoxCaption(ws, "Can not open clipboard ", kClipPressOk, MB_OK | MB_ICONSTOP);
        return false;
    }
    return anyListed();
}

bool clipCanPasteQuiet(HWND ws)
{
    ClipOpen open(clipOwner(ws));
    return open && anyListed();
}

HWND clipOwner(HWND ws) { return ws ? ws : msgDefaultOwner(); }

HGLOBAL clipGlobalFromBytes(const void* p, uint32_t n)
{
    if (!p || n == 0) return nullptr;
    // SetClipboardData needs memory allocated as moveable.
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, n);
    void* to = g ? GlobalLock(g) : nullptr;
    if (!to) {
        if (g) GlobalFree(g);
        return nullptr;
    }
    memcpy(to, p, n);
    GlobalUnlock(g);
    return g;
}

HGLOBAL clipGlobalFromBlock(GmHandle block, uint32_t n)
{
    GmLock<uint8_t> p(block);
    const uint32_t held = gmSize(block);
    // With 40 bytes held, n 64 is refused and n 0 copies all 40; an empty block reaches
    // clipGlobalFromBytes with 0 and gives none.
    if (!p || n > held) return nullptr;
    return clipGlobalFromBytes(p.get(), n ? n : held);
}

bool clipPutGlobal(UINT format, HGLOBAL data)
{
    if (!data) return false;
    // After success the system owns the block, and after failure it is freed here, so the caller
    // must not free the handle either way.
    if (SetClipboardData(format, data)) return true;
    GlobalFree(data);
    return false;
}
