// The spelling engine as the spell checker calls it: sessions, a main and a
// personal lexicon, the session's replacement and ignore lists, word checks
// with automatic replacement, and ranked suggestions. Ids and results are
// 16-bit; a negative result means failure. The calls go through a table
// that a test may replace with a fake.
#pragma once
#include <cstdint>

// Kinds given to lexOpenLex and lexCreateLex.
const int16_t kLexMain = -1;       // lexOpenLex: the main lexicon, read only
const int16_t kLexPersonal = 0;    // lexOpenLex: a personal dictionary file
const int16_t kLexReplacement = 0; // lexCreateLex with an empty path
const int16_t kLexIgnore = 1;      // lexCreateLex with an empty path
const int16_t kLexLanguage = 1033; // the language the personal lists are made for

// lexCheckWord's answers besides failures: the word is known, it is to be
// replaced automatically (bit value 2, the replacement in the buffer), or it
// is misspelled.
const int16_t kLexKnown = 0;
const int16_t kLexMisspelled = 1;
const int16_t kLexAutoChange = 2;
const int32_t kLexCheckOptions = 132;

// Failures.
const int16_t kLexErrSession = -1;   // no such session, or no room for one
const int16_t kLexErrLexicon = -2;   // no such lexicon, or it does not take this
const int16_t kLexErrFile = -3;      // the file cannot be read or written
const int16_t kLexErrFormat = -4;    // the file is no lexicon of ours
const int16_t kLexErrArgument = -5;  // a missing word or buffer, a word too long

// The longest word a lexicon holds, in bytes.
const int kLexWordMax = 63;

struct LexOps {
    int16_t (*openSession)();
    int16_t (*closeSession)(int16_t session);
    int16_t (*openLex)(int16_t session, const char* path, int16_t kind);
    int16_t (*createLex)(int16_t session, const char* path, int16_t kind, int16_t language);
    int16_t (*checkWord)(int16_t session, int32_t options, const char* word, char* repl, int16_t replSize);
    int16_t (*suggest)(int16_t session, const char* word, int16_t depth, char* out, int16_t outSize,
                       int16_t* scores, int16_t scoreCount);
    int16_t (*addToLex)(int16_t session, int16_t lexicon, const char* word, const char* other);
    int16_t (*closeLex)(int16_t session, int16_t lexicon);
};

// The engine of our own over lexicon files (lexengine.cpp).
const LexOps* lexBuiltinOps();
// Puts a table in place of the current one and answers the one it replaced;
// null puts the built-in engine back.
const LexOps* lexSetOps(const LexOps* ops);

int16_t lexOpenSession();
int16_t lexCloseSession(int16_t session);
int16_t lexOpenLex(int16_t session, const char* path, int16_t kind);
int16_t lexCreateLex(int16_t session, const char* path, int16_t kind, int16_t language);
int16_t lexCheckWord(int16_t session, int32_t options, const char* word, char* repl, int16_t replSize);
// The suggestions go to out as NUL-ended words followed by an empty one.
int16_t lexSuggest(int16_t session, const char* word, int16_t depth, char* out, int16_t outSize,
                   int16_t* scores, int16_t scoreCount);
int16_t lexAddToLex(int16_t session, int16_t lexicon, const char* word, const char* other);
int16_t lexCloseLex(int16_t session, int16_t lexicon);
