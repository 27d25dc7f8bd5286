// The pending error text of a page window.
#include "fillin/fiserror.h"
#include "fillin/fiserrlist.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "fillin/fishooks.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "foundation/msg.h"
#include "model/objtypes.h"

namespace {
// An id of 0 or below gives an empty string, which addLine then leaves out, so a caller without a
// string-table message can pass 0.
std::string messageText(HWND w, int id)
{
    char text[256] = "";
    if (id > 0) msgLoadString(w, id, text);
    return text;
}

// The line break goes in front of the new text and only when something is already there, so the
// result neither starts nor ends with an empty line.
void addLine(std::string* out, const char* text)
{
    if (!text || !*text) return;
    if (!out->empty()) *out += "\r\n";
    *out += text;
}
}  // namespace

void ibBoxLocationText(const InputBoxRec* b, char* out, size_t size)
{
    if (!out || !size) return;
    out[0] = 0;
    if (!b) return;
    // The 32 name bytes are copied and ended here, because a name that fills the whole field has
    // no terminating zero of its own.
    char name[33];
    memcpy(name, b->name, 32);
    name[32] = 0;
    // Only a real cell gets coordinates; the table head column falls back to the name alone.
    // Indexes count from 0, so column 0, row 2 is written as "(1, 3)".
    const bool cell = b->kind == kObtTable && b->column >= 0 && b->row >= 0 && b->column != kIbTableHead;
    if (cell) snprintf(out, size, "Location: %s at cell: (%d, %d)", name, b->column + 1, b->row + 1);
    else snprintf(out, size, "Location: %s", name);
}

void ibLocationText(HWND w, int16_t n, char* out, size_t size)
{
    if (out && size) out[0] = 0;
    const InputBoxRec* b = ibLockBox(w, n);
    if (!b) return;
    ibBoxLocationText(b, out, size);
    ibUnlockList(w);
}

namespace {
// A null box leaves the location empty, and the text then begins directly with the message line.
GmHandle errorTextOf(HWND w, const InputBoxRec* box, int messageId, const char* text1, const char* text2)
{
    char location[96];
    ibBoxLocationText(box, location, sizeof location);
    std::string text = location;
    addLine(&text, messageText(w, messageId).c_str());
    addLine(&text, text1);
    addLine(&text, text2);
    return gmFromStr(text.c_str());
}
}  // namespace

GmHandle fisErrorText(HWND w, int16_t n, int messageId, const char* text1, const char* text2)
{
    const InputBoxRec* b = ibLockBox(w, n);
    GmHandle text = errorTextOf(w, b, messageId, text1, text2);
    if (b) ibUnlockList(w);
    return text;
}

void fisSetBoxError(HWND w, const InputBoxRec* box, int messageId, const char* text1, const char* text2)
{
    // Without a window there is no state to collect the text in, so it is logged at once and the
    // box's location is left out.
    if (!w) {
        std::string text = "MainWin Err:\r\n" + messageText(nullptr, messageId);
        if (text1 && *text1) text += std::string("\r\n") + text1;
        if (text2 && *text2) text += std::string("\r\n") + text2;
        fisHooks().rmwLogMessage(nullptr, text.c_str());
        return;
    }
    if (!fisGetHandle(w)) return;
    GmHandle entry = errorTextOf(w, box, messageId, text1, text2);
    if (!entry) return;
    fisSetErrorCode(w, box ? box->index : static_cast<int16_t>(-1));
    // Successive entries stay apart, each beginning with its own location.
    if (fisGetLastError(w, nullptr, 0)) fisAddLastError(w, "\r\n");
    {
        // The inner block ends the lock before the entry is freed below.
        GmLock<char> t(entry);
        fisAddLastError(w, t.get());
    }
    gmFree(entry);
}

void fisSetError(HWND w, int16_t n, int messageId, const char* text1, const char* text2)
{
    const InputBoxRec* b = w ? ibLockBox(w, n) : nullptr;
    fisSetBoxError(w, b, messageId, text1, text2);
    if (b) ibUnlockList(w);
    // fisSetBoxError stored -1 for the missing box; n is put back so that the error code still
    // tells which box was asked for.
    if (w && !b) fisSetErrorCode(w, n);
    // With "Show Debug Window" every error is copied into the report window.
    if (w && fisHooks().optShowDebugWindow()) errReportAdd(w, n, messageId, text1, text2);
}

bool fisShowLastError(HWND w)
{
    if (!fisGetLastError(w, nullptr, 0)) return false;
    std::string text(8192, '\0');
    fisGetLastError(w, &text[0], text.size());
    // The text is already copied, at most 8191 characters of it, and is dropped before the box
    // goes up, so a call arriving meanwhile does not show it again.
    fisDropLastError(w);
    msgError(w, text.c_str());
    return true;
}

void fisClearLastError(HWND w) { fisDropLastError(w); }
