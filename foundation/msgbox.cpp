// Message boxes: caption = program title + " Error" / " Warning" / " Message".
#include "foundation/msg.h"
#include <climits>
#include <cstring>
#include <cstdio>

namespace {
// Shows message boxes through one replaceable function, g_sink, which is MessageBoxA unless
// msgSetSink changes it. The error, warning and message calls add their suffix and go through
// msgBox, which joins it to the program title; the id forms load their text from the string table
// first. msgInit sets the title and default owner they share. Until it runs, boxes without an
// owner of their own have none and captions consist of the suffix alone.
HWND g_owner = nullptr;
char g_title[24] = "";

int realSink(HWND owner, const char* text, const char* caption, unsigned type)
{
    if (type == kMsgBeep) {
        MessageBeep(0);
        return IDOK;
    }
    return MessageBoxA(owner, text, caption, type);
}

MsgSinkFn g_sink = realSink;

HWND ownerOf(HWND owner) { return owner ? owner : g_owner; }

// Strings come from the module that owns the window, or from the program file when there is no
// window or it has no instance.
HINSTANCE moduleOf(HWND owner)
{
    HWND w = ownerOf(owner);
    HINSTANCE inst = w ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(w, GWLP_HINSTANCE)) : nullptr;
    return inst ? inst : GetModuleHandleA(nullptr);
}
}  // namespace

// The answer is never null, so it can be passed back later to restore the previous sink.
MsgSinkFn msgSetSink(MsgSinkFn sink)
{
    MsgSinkFn old = g_sink;
    g_sink = sink ? sink : realSink;
    return old;
}

void msgBeep() { g_sink(nullptr, "", "", kMsgBeep); }

void msgInit(HWND mainWindow, const char* title)
{
    g_owner = mainWindow;
    g_title[0] = 0;
    if (title) {
        // Keeps at most 23 characters; strncpy adds no terminator when it fills its room, so the
        // next line does.
        strncpy(g_title, title, sizeof g_title - 1);
        g_title[sizeof g_title - 1] = 0;
    }
}

HWND msgDefaultOwner() { return g_owner; }
const char* msgTitle() { return g_title; }

GmHandle msgCaption(const char* suffix)
{
    // Title "Draw" with " Error" needs 4 + 6 + 1 = 11 bytes. The caller frees the block.
    size_t n = strlen(g_title) + (suffix ? strlen(suffix) : 0) + 1;
    GmHandle h = gmReAlloc(nullptr, static_cast<int32_t>(n));
    if (!h) return nullptr;
    GmLock<char> p(h);
    snprintf(p.get(), n, "%s%s", g_title, suffix ? suffix : "");
    return h;
}

int16_t msgBox(HWND owner, const char* text, const char* suffix, unsigned type)
{
    GmHandle caption = msgCaption(suffix);
    // Without a caption no box appears, and the answer 0 matches no button.
    if (!caption) return 0;
    int answer;
    {
        // The inner scope ends the lock before gmFree gets the block.
        GmLock<char> c(caption);
        answer = g_sink(ownerOf(owner), text ? text : "", c.get(), type);
    }
    gmFree(caption);
    return static_cast<int16_t>(answer);
}

int16_t msgBoxStatic(HWND owner, const char* text, const char* suffix, unsigned type)
{
    // The title takes at most 23 characters, which leaves 40 for the suffix; snprintf cuts
    // anything longer.
    char caption[64];
    snprintf(caption, sizeof caption, "%s%s", g_title, suffix ? suffix : "");
    return static_cast<int16_t>(g_sink(ownerOf(owner), text ? text : "", caption, type));
}

int16_t msgError(HWND owner, const char* text)
{
    return msgBox(owner, text, " Error", MB_OK | MB_ICONSTOP);
}

int16_t msgWarning(HWND owner, const char* text)
{
    return msgBox(owner, text, " Warning", MB_OK | MB_ICONEXCLAMATION);
}

int16_t msgMessage(HWND owner, const char* text, unsigned type)
{
    return msgBox(owner, text, " Message", type);
}

int16_t msgLoadString(HWND owner, int id, char* out)
{
    out[0] = 0;
    // The 255 includes the terminator, so at most 254 characters arrive.
    int n = LoadStringA(moduleOf(owner), static_cast<UINT>(id), out, 255);
    if (n <= 0) {
        out[0] = 0;
        return 0;
    }
    return static_cast<int16_t>(n);
}

GmHandle msgLoadStringDup(HWND owner, int id, int n)
{
    // INT_MAX is refused because n + 1 would overflow.
    if (n < 0 || n == INT_MAX) return nullptr;
    GmHandle h = gmReAlloc(nullptr, n + 1);
    if (!h) return nullptr;
    GmLock<char> p(h);
    // With no room for a character the text is empty (a zero room would ask
    // the loader for the resource itself instead).
    if (n == 0 || LoadStringA(moduleOf(owner), static_cast<UINT>(id), p.get(), n) <= 0) p.get()[0] = 0;
    return h;
}

// A missing or empty string shows no box and answers 0, which callers can tell from a button.
int16_t msgErrorId(HWND owner, int id)
{
    char text[255];
    if (!msgLoadString(owner, id, text)) return 0;
    return msgError(owner, text);
}

int16_t msgWarningId(HWND owner, int id)
{
    char text[255];
    if (!msgLoadString(owner, id, text)) return 0;
    return msgWarning(owner, text);
}

int16_t msgMessageId(HWND owner, int id, unsigned type)
{
    char text[255];
    if (!msgLoadString(owner, id, text)) return 0;
    return msgMessage(owner, text, type);
}

// Unlike the other id forms, this shows its box even when a string is missing, with that part
// empty, and the loaded caption replaces the program title.
int16_t msgErrorIds(HWND owner, int textId, int captionId)
{
    char text[255], caption[255];
    msgLoadString(owner, textId, text);
    msgLoadString(owner, captionId, caption);
    return static_cast<int16_t>(g_sink(ownerOf(owner), text, caption, MB_OK | MB_ICONSTOP));
}

int16_t msgBoxCaption(HWND owner, const char* text, const char* caption, unsigned type)
{
    // A null caption becomes empty text, because MessageBoxA would title the box "Error" by
    // itself.
    return static_cast<int16_t>(g_sink(ownerOf(owner), text ? text : "", caption ? caption : "", type));
}
