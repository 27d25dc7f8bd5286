// The engine's calls through the current table.
#include "editor/lexapi.h"

namespace {
// Forwards each engine call to the table in g_ops, or to the built-in engine while that is null.
// The table is looked up again on every call, so a swap through lexSetOps takes effect from the
// next call on, and session ids opened through one table mean nothing to another.
const LexOps* g_ops = nullptr;
const LexOps& ops() { return g_ops ? *g_ops : *lexBuiltinOps(); }
}  // namespace

const LexOps* lexSetOps(const LexOps* next)
{
    // Names the built-in table instead of answering null, so the result can be handed straight
    // back to lexSetOps.
    const LexOps* old = g_ops ? g_ops : lexBuiltinOps();
    g_ops = next;
    return old;
}

int16_t lexOpenSession() { return ops().openSession(); }
int16_t lexCloseSession(int16_t s) { return ops().closeSession(s); }
int16_t lexOpenLex(int16_t s, const char* path, int16_t kind) { return ops().openLex(s, path, kind); }
int16_t lexCreateLex(int16_t s, const char* path, int16_t kind, int16_t language)
{
    return ops().createLex(s, path, kind, language);
}
int16_t lexCheckWord(int16_t s, int32_t options, const char* word, char* repl, int16_t replSize)
{
    return ops().checkWord(s, options, word, repl, replSize);
}
int16_t lexSuggest(int16_t s, const char* word, int16_t depth, char* out, int16_t outSize, int16_t* scores,
                   int16_t scoreCount)
{
    return ops().suggest(s, word, depth, out, outSize, scores, scoreCount);
}
int16_t lexAddToLex(int16_t s, int16_t lexicon, const char* word, const char* other)
{
    return ops().addToLex(s, lexicon, word, other);
}
int16_t lexCloseLex(int16_t s, int16_t lexicon) { return ops().closeLex(s, lexicon); }
