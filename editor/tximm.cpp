// The input-method call table.
#include "editor/tximm.h"

namespace {
// Keeps one shared pointer to the table in force, which each txImm() call reads afresh.
const TxImmCalls kSystem = {ImmGetContext, ImmReleaseContext, ImmGetCompositionStringA, ImmSetCompositionFontA,
                            ImmNotifyIME};
const TxImmCalls* g_calls = &kSystem;
}  // namespace

const TxImmCalls& txImm() { return *g_calls; }

const TxImmCalls* txSetImmCalls(const TxImmCalls* calls)
{
    // Null stands for the system's table, so passing the result back in restores the earlier
    // state.
    const TxImmCalls* before = g_calls == &kSystem ? nullptr : g_calls;
    g_calls = calls ? calls : &kSystem;
    return before;
}
