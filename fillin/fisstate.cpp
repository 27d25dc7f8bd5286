// Thin version: the fill-in state record behind window long 22.
#include "fillin/fisstate.h"
#include <cstring>
#include "model/envrtopt.h"
#include "formlogic/fdo.h"
#include "fillin/ibthin.h"
#include "model/frm.h"
#include "workspace/wsview.h"

namespace {
// Runs f on the locked state; none answers the default.
template <class R, class F>
R withState(HWND w, R none, F f)
{
    GmHandle h = fisGetHandle(w);
    if (!h || gmSize(h) < sizeof(FillStateRec)) return none;
    GmLock<FillStateRec> s(h);
    return s ? f(s.get()) : none;
}

template <class F>
void changeState(HWND w, F f)
{
    withState(w, 0, [&](FillStateRec* s) {
        f(s);
        return 0;
    });
}
}  // namespace

void fisAttach(HWND w, GmHandle state)
{
    if (w && IsWindow(w)) SetWindowLongA(w, kFisLongState, reinterpret_cast<LONG>(state));
}

GmHandle fisGetHandle(HWND w)
{
    if (!w || !IsWindow(w)) return nullptr;
    return reinterpret_cast<GmHandle>(GetWindowLongA(w, kFisLongState));
}

bool fisCreate(HWND w)
{
    if (!w || !IsWindow(w)) return false;
    if (fisGetHandle(w)) return true;
    GmHandle h = gmReAlloc(nullptr, sizeof(FillStateRec));
    if (!h) return false;
    {
        GmLock<FillStateRec> s(h);
        s->size = sizeof(FillStateRec);
        s->editBox = s->currentBox = s->tableBox = s->errorBox = -1;
        s->buttonFocus = -1;
    }
    fisAttach(w, h);
    return true;
}

void fisFree(HWND w)
{
    GmHandle h = fisGetHandle(w);
    if (!h) return;
    {
        GmLock<FillStateRec> s(h);
        if (s && gmSize(h) >= sizeof(FillStateRec)) {
            gmFree(s->recordName);
            gmFree(s->undoData);
            gmFree(s->lastError);
            gmFree(s->dbPath);
        }
    }
    gmFree(h);
    fisAttach(w, nullptr);
}

int16_t fisCurBox(HWND w)
{
    return withState(w, static_cast<int16_t>(-1), [](FillStateRec* s) { return s->currentBox; });
}

int16_t ibSetCurrent(HWND w, int16_t n)
{
    const int16_t count = ibCount(w);
    return withState(w, static_cast<int16_t>(-1), [&](FillStateRec* s) {
        int16_t prev = s->currentBox;
        if (n >= 0 && n < count) {
            s->currentBox = n;
            s->buttonFocus = -1;
        } else {
            s->currentBox = -1;
        }
        return prev;
    });
}

void fisClearCurrent(HWND w)
{
    changeState(w, [](FillStateRec* s) { s->currentBox = s->tableBox = -1; });
}

int16_t fisGetButtonFocus(HWND w)
{
    return withState(w, static_cast<int16_t>(-1), [](FillStateRec* s) { return s->buttonFocus; });
}

void fisSetButtonFocus(HWND w, int16_t entry)
{
    changeState(w, [&](FillStateRec* s) {
        s->buttonFocus = entry;
        if (entry >= 0) s->currentBox = s->tableBox = -1;
    });
}

GmHandle fisGetCurObj(HWND w)
{
    return withState(w, static_cast<GmHandle>(nullptr), [](FillStateRec* s) { return s->curObj; });
}

void fisSetCurObj(HWND w, GmHandle obj)
{
    changeState(w, [&](FillStateRec* s) { s->curObj = obj; });
}

void fisClearHotObj(HWND w)
{
    changeState(w, [](FillStateRec* s) { s->hotObj = nullptr; });
}

void fisSetKeyDown(HWND w, bool down)
{
    changeState(w, [&](FillStateRec* s) { s->keyDown = down ? 1 : 0; });
}

bool fisGetKeyDown(HWND w)
{
    return withState(w, false, [](FillStateRec* s) { return s->keyDown != 0; });
}

void fisSetInputBlocked(HWND w, bool on)
{
    changeState(w, [&](FillStateRec* s) { s->inputBlocked = on ? 1 : 0; });
}

bool fisInputBlocked(HWND w)
{
    return withState(w, false, [](FillStateRec* s) { return s->inputBlocked != 0; });
}

bool fisIsMouseBlocked(HWND w) { return fisInputBlocked(w) || fisIsWaiting(w); }

void fisSetRecordName(HWND w, const char* name)
{
    // Record names hold at most 31 characters.
    char cut[32] = {0};
    if (name) strncpy(cut, name, 31);
    GmHandle text = cut[0] ? gmFromStr(cut) : nullptr;
    bool kept = withState(w, false, [&](FillStateRec* s) {
        gmFree(s->recordName);
        s->recordName = text;
        return true;
    });
    if (!kept) gmFree(text);
}

bool fisGetRecordName(HWND w, char* out)
{
    if (out) out[0] = 0;
    return withState(w, false, [&](FillStateRec* s) {
        GmLock<char> t(s->recordName);
        if (!t || !out) return t.get() != nullptr;
        size_t n = strnlen(t.get(), gmSize(s->recordName));
        if (n > 31) n = 31;
        memcpy(out, t.get(), n);
        out[n] = 0;
        return n > 0;
    });
}

GmHandle fisGetUndo(HWND w, int16_t* kind)
{
    if (kind) *kind = 0;
    return withState(w, static_cast<GmHandle>(nullptr), [&](FillStateRec* s) {
        if (kind) *kind = s->undoKind;
        return s->undoData;
    });
}

void fisSetUndo(HWND w, GmHandle data, int16_t kind)
{
    bool kept = withState(w, false, [&](FillStateRec* s) {
        if (s->undoData != data) gmFree(s->undoData);
        s->undoData = data;
        s->undoKind = data ? kind : 0;
        return true;
    });
    if (!kept) gmFree(data);
}

void fisSetCmdResult(HWND w, int16_t done)
{
    changeState(w, [&](FillStateRec* s) { s->cmdResult = done; });
}

int16_t fisGetCmdResult(HWND w)
{
    return withState(w, static_cast<int16_t>(-1), [](FillStateRec* s) { return s->cmdResult; });
}

void fisSetErrorCode(HWND w, int16_t box)
{
    changeState(w, [&](FillStateRec* s) { s->errorBox = box; });
}

int16_t fisGetErrorCode(HWND w)
{
    return withState(w, static_cast<int16_t>(-1), [](FillStateRec* s) { return s->errorBox; });
}

void fisAddLastError(HWND w, const char* text)
{
    if (!text || !*text) return;
    changeState(w, [&](FillStateRec* s) {
        GmHandle grown = s->lastError ? gmStrCat(s->lastError, text) : gmFromStr(text);
        if (grown) s->lastError = grown;
    });
}

bool fisGetLastError(HWND w, char* out, size_t size)
{
    if (out && size) out[0] = 0;
    return withState(w, false, [&](FillStateRec* s) {
        GmLock<char> t(s->lastError);
        if (!t) return false;
        if (out && size) {
            size_t n = strnlen(t.get(), gmSize(s->lastError));
            if (n >= size) n = size - 1;
            memcpy(out, t.get(), n);
            out[n] = 0;
        }
        return true;
    });
}

void fisDropLastError(HWND w)
{
    changeState(w, [](FillStateRec* s) {
        gmFree(s->lastError);
        s->lastError = nullptr;
    });
}

void fisSetErrorList(HWND w, GmHandle list)
{
    changeState(w, [&](FillStateRec* s) { s->errorList = list; });
}

GmHandle fisGetErrorList(HWND w)
{
    return withState(w, static_cast<GmHandle>(nullptr), [](FillStateRec* s) { return s->errorList; });
}

void fisSetRequiredMarks(HWND w, uint8_t value)
{
    changeState(w, [&](FillStateRec* s) { s->requiredMarks = value; });
}

bool fisRequiredMarks(HWND w)
{
    int v = withState(w, -1, [](FillStateRec* s) { return static_cast<int>(s->requiredMarks); });
    if (v == 0) return envHighlightRequired();
    return v == 1;
}

bool fisIsDisplayOnly(HWND w)
{
    GmHandle form = w ? wsGetForm(w) : nullptr;
    return form && fdoIsDisplayCopy(form);
}

void fisSetDatabasePath(HWND w, const char* path)
{
    GmHandle text = (path && *path) ? gmFromStr(path) : nullptr;
    bool kept = withState(w, false, [&](FillStateRec* s) {
        gmFree(s->dbPath);
        s->dbPath = text;
        return true;
    });
    if (!kept) gmFree(text);
}

GmHandle fisDupDatabasePath(HWND w)
{
    return withState(w, static_cast<GmHandle>(nullptr), [](FillStateRec* s) {
        return s->dbPath ? gmDup(s->dbPath) : static_cast<GmHandle>(nullptr);
    });
}

void fisSetWaiting(HWND w, bool on)
{
    changeState(w, [&](FillStateRec* s) { s->waiting = on ? 1 : 0; });
}

bool fisIsWaiting(HWND w)
{
    return withState(w, false, [](FillStateRec* s) { return s->waiting != 0; });
}

void fisSetRulers(HWND w, bool on)
{
    changeState(w, [&](FillStateRec* s) { s->rulersShown = on ? 1 : 0; });
}

bool fisGetRulers(HWND w)
{
    return withState(w, false, [](FillStateRec* s) { return s->rulersShown != 0; });
}

int ibCommitEdit(HWND) { return 0; }

int fisRunBeforeSave(HWND) { return 1; }
