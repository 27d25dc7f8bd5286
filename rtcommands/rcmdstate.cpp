// The command state record of a page window.
#include "rtcommands/rcmdstate.h"
#include <cstring>
#include "fillin/fisstate.h"

namespace {
// Runs f on the locked record, made on first use; answers fallback when the
// window has no fill-in state (or no memory for the record).
template <class T, class F>
T withState(HWND w, T fallback, F f)
{
    // The record stays locked while f runs, so f must not free or replace it. The result is copied
    // into r before the unlock, and its type follows the fallback.
    RcmdState* s = rcmdLockState(w);
    if (!s) return fallback;
    const T r = f(s);
    rcmdUnlockState(w);
    return r;
}
}  // namespace

RcmdState* rcmdLockState(HWND w)
{
    GmHandle h = fisGetCmdWork(w);
    // A block too small for the record is treated like a missing one. The handle is fetched again
    // after rcmdCreateState, because that call stores a new block.
    if (gmSize(h) < sizeof(RcmdState)) {
        if (!rcmdCreateState(w)) return nullptr;
        h = fisGetCmdWork(w);
    }
    return static_cast<RcmdState*>(gmLock(h));
}

void rcmdUnlockState(HWND w) { gmUnlock(fisGetCmdWork(w)); }

bool rcmdCreateState(HWND w)
{
    if (!fisGetHandle(w)) return false;
    if (GmHandle old = fisGetCmdWork(w)) {
        // targetFile is read only from a block large enough to hold the whole record; a shorter
        // one would be read past its end.
        if (gmSize(old) >= sizeof(RcmdState)) {
            GmLock<RcmdState> s(old);
            if (s) gmFree(s->targetFile);
        }
    }
    RcmdState fresh;
    memset(&fresh, 0, sizeof fresh);
    fresh.size = sizeof(RcmdState);
    // These three fields have a none value other than 0, so clearing the memory is not enough for
    // them.
    fresh.focusBox = -1;
    fresh.editedBox = -1;
    fresh.leaving = 1;
    GmHandle h = gmFromBytes(&fresh, sizeof fresh);
    if (!h) return false;
    fisSetCmdWork(w, h);
    return true;
}

void rcmdSetLastResult(HWND w, int32_t result)
{
    withState(w, 0, [&](RcmdState* s) { return s->lastResult = result; });
}
int16_t rcmdLastResult(HWND w)
{
    return static_cast<int16_t>(withState(w, 0, [](RcmdState* s) { return s->lastResult; }));
}
void rcmdClearResult(HWND w) { rcmdSetLastResult(w, 0); }

void rcmdAllowFocus(HWND w, int flag)
{
    withState(w, 0, [&](RcmdState* s) { return s->leaving = flag; });
}
int32_t rcmdFocusAllowed(HWND w) { return withState(w, 1, [](RcmdState* s) { return s->leaving; }); }

void rcmdSetFocusBox(HWND w, int16_t box)
{
    withState(w, 0, [&](RcmdState* s) {
        // A box to focus and a loaded record exclude each other: this resets the flag and
        // rcmdMarkRecordLoaded resets the box, so the later call wins.
        s->recordLoaded = 0;
        return static_cast<int>(s->focusBox = box);
    });
}
int16_t rcmdGetFocusBox(HWND w)
{
    return static_cast<int16_t>(withState(w, -1, [](RcmdState* s) { return static_cast<int>(s->focusBox); }));
}

void rcmdMarkRecordLoaded(HWND w)
{
    withState(w, 0, [](RcmdState* s) {
        s->focusBox = -1;
        return s->recordLoaded = 1;
    });
}
int32_t rcmdGetRecordLoaded(HWND w) { return withState(w, 0, [](RcmdState* s) { return s->recordLoaded; }); }

void rcmdSetValueChanged(HWND w, int32_t changed)
{
    withState(w, 0, [&](RcmdState* s) { return s->valueChanged = changed; });
}
int32_t rcmdGetValueChanged(HWND w) { return withState(w, 0, [](RcmdState* s) { return s->valueChanged; }); }

void rcmdSetEditedBox(HWND w, int32_t box)
{
    withState(w, 0, [&](RcmdState* s) { return s->editedBox = box; });
}
void rcmdSetEditedBoxToCurrent(HWND w) { rcmdSetEditedBox(w, fisCurBox(w)); }
int32_t rcmdGetEditedBox(HWND w) { return withState(w, -1, [](RcmdState* s) { return s->editedBox; }); }

// Answers 1 for the outermost script and 0 without a state. Nested scripts give 1, 2 on entering
// and 1, 0 on leaving.
int32_t rcmdEnterScript(HWND w) { return withState(w, 0, [](RcmdState* s) { return ++s->depth; }); }
int32_t rcmdLeaveScript(HWND w)
{
    // Stops at 0, so an unmatched leave cannot make the depth negative and upset the next enter.
    return withState(w, 0, [](RcmdState* s) { return s->depth > 0 ? --s->depth : 0; });
}
int32_t rcmdGetDepth(HWND w) { return withState(w, 0, [](RcmdState* s) { return s->depth; }); }

void rcmdSetTargetFile(HWND w, const char* path)
{
    // Copied before the old block is freed, so path may even point into the stored name. A null
    // copy clears the name.
    GmHandle copy = path && *path ? gmFromStr(path) : nullptr;
    const bool stored = withState(w, false, [&](RcmdState* s) {
        gmFree(s->targetFile);
        s->targetFile = copy;
        return true;
    });
    // The record owns the copy once stored; without a record it still belongs to this function and
    // must be freed here.
    if (!stored) gmFree(copy);
}

bool rcmdGetTargetFile(HWND w, char* out, size_t size)
{
    if (out && size) out[0] = '\0';
    return withState(w, false, [&](RcmdState* s) {
        if (!s->targetFile || !out || !size) return false;
        GmLock<char> t(s->targetFile);
        const size_t held = gmSize(s->targetFile);
        const size_t n = t ? strnlen(t.get(), held) : 0;
        // One byte is kept for the NUL: with size 4, "abcdef" becomes "abc". The answer is still
        // true, since it depends on the stored length and not on what fitted.
        const size_t take = n < size - 1 ? n : size - 1;
        if (t) memcpy(out, t.get(), take);
        out[take] = '\0';
        return n > 0;
    });
}

void rcmdFreeState(HWND w)
{
    GmHandle h = fisGetCmdWork(w);
    if (gmSize(h) >= sizeof(RcmdState)) {
        GmLock<RcmdState> s(h);
        if (s) gmFree(s->targetFile);
    }
    // Comes after the block above so that the lock on the record is released before the window
    // lets go of the handle.
    fisSetCmdWork(w, nullptr);
}
