// Inside the fill-in state's modules: the record locked for one access.
#pragma once
#include "fillin/fisstate.h"

namespace fis {
// Runs f on the locked record; without one answers none.
template <class R, class F>
R with(HWND w, R none, F f)
{
    GmHandle h = fisGetHandle(w);
    if (!h || gmSize(h) < sizeof(FillStateRec)) return none;
    GmLock<FillStateRec> s(h);
    return s ? f(s.get()) : none;
}

// Runs f on the locked record; false without one.
template <class F>
bool change(HWND w, F f)
{
    return with(w, false, [&](FillStateRec* s) {
        f(s);
        return true;
    });
}

// Replaces a handle field, freeing the block it held; a block that could
// not be stored (no state) is freed too, so it is never lost.
inline void replace(HWND w, GmHandle FillStateRec::*field, GmHandle block)
{
    const bool kept = change(w, [&](FillStateRec* s) {
        if (s->*field != block) gmFree(s->*field);
        s->*field = block;
    });
    if (!kept) gmFree(block);
}

// Takes a handle field out (the caller frees it) and clears it.
inline GmHandle take(HWND w, GmHandle FillStateRec::*field)
{
    return with(w, static_cast<GmHandle>(nullptr), [&](FillStateRec* s) {
        GmHandle h = s->*field;
        s->*field = nullptr;
        return h;
    });
}

template <class T>
T get(HWND w, T FillStateRec::*field, T none)
{
    return with(w, none, [&](FillStateRec* s) { return s->*field; });
}

template <class T>
void set(HWND w, T FillStateRec::*field, T value)
{
    change(w, [&](FillStateRec* s) { s->*field = value; });
}
}  // namespace fis
