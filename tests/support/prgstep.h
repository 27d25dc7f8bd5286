// A progress-window clock for tests: each reading comes half a second after
// the one before, as in a long step, so the window is shown by the first
// step after it is opened and no update or look at Cancel is skipped for
// pace. StepClock installs it for its lifetime.
#pragma once
#include <windows.h>
#include "foundation/prg.h"

static_assert(kPrgDelay >= kPrgInterval, "a step long enough to show the window is long enough to update it");

inline DWORD prgStepClock()
{
    static DWORD t = 0;
    return t += kPrgDelay;
}

struct StepClock {
    StepClock() : old(prgSetClock(prgStepClock)) {}
    ~StepClock() { prgSetClock(old); }
    StepClock(const StepClock&) = delete;
    StepClock& operator=(const StepClock&) = delete;
    PrgClockFn old;
};
