// The spelling engine of our own: sessions holding a main lexicon (shared by
// every session of the process, read once per file and file time), personal
// dictionaries written through at once, and the session's replacement and
// ignore lists in memory.
#include <windows.h>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "editor/lexapi.h"
#include "editor/lexsuggest.h"
#include "editor/lexwords.h"

namespace {
// Implements the built-in engine table over fixed session slots, each owning a list of lexicons. A
// caller opens a session, opens or creates lexicons in it, then checks words, asks for suggestions
// or adds words by the ids it was given. Main word sets come from a process-wide cache and are
// shared read-only, while the other lists belong to their session. Checking looks at replacement
// lists before known words; suggesting draws on main and personal words only. The ids stay valid
// until closed, after which their slots are used again.
const int kSessionsMax = 8;
const int kLexiconsMax = 16;

enum LexKind { kMainLex, kPersonalLex, kReplaceLex, kIgnoreLex };

struct Lexicon {
    LexKind kind;
    // Shared with the cache and other sessions, hence const; a set stays alive here even after the
    // cache has moved on to a newer reading of the file.
    std::shared_ptr<const LexWordSet> shared;  // a main lexicon
    LexWordSet own;                            // a personal or ignore list
    std::map<std::string, std::string> replace;  // folded word -> replacement
    std::string path;
};

// The position in the vector is the lexicon id handed to callers, so entries are emptied in place
// and never erased, which would shift the later ids.
struct Session {
    std::vector<std::unique_ptr<Lexicon>> lexicons;  // index = id; null once closed
};

std::unique_ptr<Session> g_sessions[kSessionsMax];

struct CachedLex {
    FILETIME written;
    ULONGLONG size;
    std::shared_ptr<const LexWordSet> words;
};
// Keyed by the folded path, so two spellings of a path that differ only in case share one entry.
// Entries outlive the sessions that loaded them.
std::map<std::string, CachedLex>& cache()
{
    static std::map<std::string, CachedLex> c;
    return c;
}

// Session ids start at 1: id 1 is slot 0 and id 8 is slot 7. A closed or out-of-range id gives
// null.
Session* session(int16_t id)
{
    if (id < 1 || id > kSessionsMax) return nullptr;
    return g_sessions[id - 1].get();
}

// Lexicon ids start at 0, unlike session ids. Null covers a bad session as well as a bad or closed
// lexicon; callers ask session() again to tell the two errors apart.
Lexicon* lexicon(int16_t s, int16_t id)
{
    Session* ss = session(s);
    if (!ss || id < 0 || id >= static_cast<int16_t>(ss->lexicons.size())) return nullptr;
    return ss->lexicons[id].get();
}

// Takes the first emptied slot before growing the list. With ids 0, 1 and 2 open and 1 closed, the
// next lexicon becomes 1. When 16 are open the lexicon is dropped and an error returned.
int16_t keep(Session* s, std::unique_ptr<Lexicon> lex)
{
    for (size_t i = 0; i < s->lexicons.size(); ++i)
        if (!s->lexicons[i]) {
            s->lexicons[i] = std::move(lex);
            return static_cast<int16_t>(i);
        }
    if (s->lexicons.size() >= static_cast<size_t>(kLexiconsMax)) return kLexErrLexicon;
    s->lexicons.push_back(std::move(lex));
    return static_cast<int16_t>(s->lexicons.size() - 1);
}

bool wordFits(const char* w) { return w && *w && strlen(w) <= static_cast<size_t>(kLexWordMax); }

// The main lexicon at the path, read again only when the file changed.
std::shared_ptr<const LexWordSet> mainWords(const char* path, int16_t* error)
{
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &a) || (a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        *error = kLexErrFile;
        return nullptr;
    }
    const ULONGLONG size = (static_cast<ULONGLONG>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
    const std::string key = lexFold(path);
    auto it = cache().find(key);
    // Both the write time and the size must match; otherwise the file is read again and the entry
    // replaced below.
    if (it != cache().end() && CompareFileTime(&it->second.written, &a.ftLastWriteTime) == 0 && it->second.size == size)
        return it->second.words;
    auto words = std::make_shared<LexWordSet>();
    *error = lexReadFile(path, *words);
    if (*error < 0) return nullptr;
    // The stamp was taken before the read, so a file changed in between carries an older stamp
    // here and is read again at the next opening. A failed read never gets this far and leaves the
    // cache as it was.
    cache()[key] = CachedLex{a.ftLastWriteTime, size, words};
    return words;
}

// Whether the file ends in a line end (an empty file counts as one): a
// dictionary written by another editor may stop after its last word.
bool endsLine(HANDLE f)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(f, &size)) return false;
    // Without this the seek below would go to offset -1.
    if (size.QuadPart == 0) return true;
    LARGE_INTEGER last;
    last.QuadPart = size.QuadPart - 1;
    char c = 0;
    DWORD got = 0;
    return SetFilePointerEx(f, last, nullptr, FILE_BEGIN) && ReadFile(f, &c, 1, &got, nullptr) && got == 1 &&
           c == '\n';
}

// Appends one line to the personal dictionary file and flushes it; the line
// starts on a line of its own whatever the file's last line ended in.
bool appendLine(const std::string& path, const std::string& line)
{
    // Append access makes the write land at the end even though endsLine has moved the file
    // pointer; read access is there for endsLine. OPEN_EXISTING means a dictionary that has been
    // removed is not made anew without its header.
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ | FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    // If the last byte could not be read, a line end is put in as well; at worst that leaves an
    // empty line, which the reader skips.
    const std::string text = (endsLine(f) ? "" : "\n") + line + "\n";
    DWORD put = 0;
    const bool ok = WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &put, nullptr) && put == text.size() &&
                    FlushFileBuffers(f);
    CloseHandle(f);
    return ok;
}

int16_t openSession()
{
    for (int i = 0; i < kSessionsMax; ++i)
        if (!g_sessions[i]) {
            g_sessions[i].reset(new Session);
            return static_cast<int16_t>(i + 1);
        }
    return kLexErrSession;
}

// Frees the session's lexicons with it. The id may be given out again by the next openSession.
int16_t closeSession(int16_t id)
{
    if (!session(id)) return kLexErrSession;
    g_sessions[id - 1].reset();
    return 0;
}

int16_t openLex(int16_t s, const char* path, int16_t kind)
{
    Session* ss = session(s);
    if (!ss) return kLexErrSession;
    if (!path || !*path) return kLexErrFile;
    std::unique_ptr<Lexicon> lex(new Lexicon);
    lex->path = path;
    if (kind == kLexMain) {
        int16_t error = 0;
        lex->kind = kMainLex;
        lex->shared = mainWords(path, &error);
        if (!lex->shared) return error;
    } else {
        // Every kind but kLexMain is opened as a personal dictionary, read afresh into this
        // session's own set and not through the cache.
        lex->kind = kPersonalLex;
        const int16_t r = lexReadFile(path, lex->own);
        if (r < 0) return r;
    }
    return keep(ss, std::move(lex));
}

// A path decides for a personal dictionary whatever the kind; the kind only tells the two
// in-memory lists apart. The language is not used.
int16_t createLex(int16_t s, const char* path, int16_t kind, int16_t)
{
    Session* ss = session(s);
    if (!ss) return kLexErrSession;
    std::unique_ptr<Lexicon> lex(new Lexicon);
    if (path && *path) {
        // A new personal dictionary: the header line alone.
        HANDLE f = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        // CREATE_NEW refuses an existing file, so a dictionary already there is never overwritten.
        if (f == INVALID_HANDLE_VALUE) return kLexErrFile;
        const std::string head = std::string(kLexHeader) + "\n";
        DWORD put = 0;
        const bool ok = WriteFile(f, head.data(), static_cast<DWORD>(head.size()), &put, nullptr) && put == head.size();
        CloseHandle(f);
        if (!ok) {
            // Takes away a partly written file, which would lack a full header and also block the
            // next CREATE_NEW.
            DeleteFileA(path);
            return kLexErrFile;
        }
        lex->kind = kPersonalLex;
        lex->path = path;
    } else {
        lex->kind = kind == kLexIgnore ? kIgnoreLex : kReplaceLex;
    }
    return keep(ss, std::move(lex));
}

// Whether a known-word list of the session holds the word.
bool known(Session* ss, const std::string& word)
{
    // Numbers and punctuation such as "1984" pass even in a session with no lexicon open.
    if (lexNoLetters(word)) return true;
    for (const auto& lex : ss->lexicons) {
        if (!lex) continue;
        const LexWordSet* set = lex->kind == kMainLex ? lex->shared.get() : &lex->own;
        if (lex->kind != kReplaceLex && set->knows(word)) return true;
    }
    return false;
}

// Replacement lists are asked first, so a word listed there is changed even when a lexicon knows
// it. With "teh" set to "the", the input "Teh" answers kLexAutoChange and "The". The options are
// not used.
int16_t checkWord(int16_t s, int32_t, const char* word, char* repl, int16_t replSize)
{
    Session* ss = session(s);
    if (!ss) return kLexErrSession;
    if (!word) return kLexErrArgument;
    if (repl && replSize > 0) repl[0] = 0;
    const std::string w(word);
    // No list holds a word this long, so it counts as misspelled before any lookup.
    if (w.size() > static_cast<size_t>(kLexWordMax)) return kLexMisspelled;
    const std::string folded = lexFold(w);
    for (const auto& lex : ss->lexicons) {
        if (!lex || lex->kind != kReplaceLex) continue;
        auto it = lex->replace.find(folded);
        if (it == lex->replace.end()) continue;
        const std::string by = lexCopyCapitals(w, it->second);
        // The replacement is never cut short: "The" needs 4 bytes, and a smaller or missing buffer
        // is an error.
        if (!repl || replSize < 1 || by.size() + 1 > static_cast<size_t>(replSize)) return kLexErrArgument;
        memcpy(repl, by.c_str(), by.size() + 1);
        return kLexAutoChange;
    }
    return known(ss, w) ? kLexKnown : kLexMisspelled;
}

int16_t suggest(int16_t s, const char* word, int16_t, char* out, int16_t outSize, int16_t* scores, int16_t scoreCount)
{
    Session* ss = session(s);
    if (!ss) return kLexErrSession;
    if (!word || !out || outSize < 1) return kLexErrArgument;
    std::vector<const LexWordSet*> sets;
    // Ignore lists are left out: their words pass the check but are not offered as corrections.
    // The pointers stay good because the session keeps its lexicons during the call.
    for (const auto& lex : ss->lexicons)
        if (lex && (lex->kind == kMainLex || lex->kind == kPersonalLex))
            sets.push_back(lex->kind == kMainLex ? lex->shared.get() : &lex->own);
    const int n = lexPackWords(lexSuggestions(word, sets), out, outSize);
    // No ranking figures are given out: the scores are zeroed, and the order of the words alone
    // carries the rank.
    for (int i = 0; scores && i < scoreCount; ++i) scores[i] = 0;
    return static_cast<int16_t>(n);
}

int16_t addToLex(int16_t s, int16_t id, const char* word, const char* other)
{
    Lexicon* lex = lexicon(s, id);
    if (!lex) return session(s) ? kLexErrLexicon : kLexErrSession;
    // A line break inside the word would split it into two entries in the dictionary file.
    if (!wordFits(word) || memchr(word, '\n', strlen(word)) || memchr(word, '\r', strlen(word)))
        return kLexErrArgument;
    switch (lex->kind) {
    case kMainLex: return kLexErrLexicon;
    case kPersonalLex:
        // The file comes first, so a failed write leaves the list in memory unchanged. A form
        // already accepted is not written: with "the" on file, adding "The" leaves the file alone.
        if (!lex->own.knows(word) && !appendLine(lex->path, word)) return kLexErrFile;
        lex->own.add(word);
        return 0;
    case kIgnoreLex: lex->own.add(word); return 0;
    case kReplaceLex:
        if (!other || strlen(other) > static_cast<size_t>(kLexWordMax)) return kLexErrArgument;
        // Keyed by the folded word, so a second entry for "Teh" overwrites the one for "teh". An
        // empty replacement is accepted.
        lex->replace[lexFold(word)] = other;
        return 0;
    }
    return kLexErrLexicon;
}

int16_t closeLex(int16_t s, int16_t id)
{
    if (!lexicon(s, id)) return session(s) ? kLexErrLexicon : kLexErrSession;
    // Empties the slot without erasing it, keeping the other lexicons' ids; keep() may fill it
    // again.
    session(s)->lexicons[id].reset();
    return 0;
}

// Filled by position, so the order must follow the fields of LexOps.
const LexOps kBuiltin = {openSession, closeSession, openLex, createLex, checkWord, suggest, addToLex, closeLex};
}  // namespace

const LexOps* lexBuiltinOps() { return &kBuiltin; }
