// The data fields of a page: through the installed counter, else the field
// objects counted over the tree, at most 32767.
#include "workspace/fiscount.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pg.h"

namespace {
FisFieldCounter g_counter = nullptr;

// Trees from files are bounded by the store; the depth guard keeps a damaged
// loop of members from running for ever.
int32_t countIn(GmHandle first, int depth)
{
    if (depth > 64) return 0;
    int32_t n = 0;
    for (GmHandle h = first; h && n < 32767; h = obGetNextSibling(h)) {
        if (obIsFieldType(obGetType(h))) ++n;
        n += countIn(obGetFirstChild(h), depth + 1);
    }
    return n;
}
}  // namespace

void fisSetFieldCounter(FisFieldCounter counter) { g_counter = counter; }

int16_t fisCountPageFields(GmHandle page, bool legacy)
{
    if (g_counter) return g_counter(page, legacy);
    int32_t n = 0;
    for (GmHandle h = pgGetFirstObj(page); h && n < 32767; h = obGetNext(h)) {
        if (obIsFieldType(obGetType(h))) ++n;
        n += countIn(obGetFirstChild(h), 1);
    }
    return static_cast<int16_t>(n > 32767 ? 32767 : n);
}
