// Command lookup over the shared tables and the runtime's batch words.
#include "rtcommands/rcmdlookup.h"
#include <cstring>

namespace {
const RcmdEntry kBatch[] = {
    {"dbgmode", 20479, 5},      {"errmsg_optn", 31516, 5},  {"exec_optn", 31517, 5},  {"mtx_conf", 31507, 5},
    {"mtx_datf", 31508, 5},     {"mtx_askdatf", 31518, 5},  {"mtx_askconf", 31519, 5}, {"mtx_loop", 31520, 5},
    {"mtx_looptarg", 31521, 5}, {"mtx_hold", 31522, 5},     {"mtx_resume", 31523, 5}, {"mtx_merge", 31500, 5},
    {"mtx_print", 31509, 5},    {"mtx_fax", 31510, 5},      {"mtx_printall", 31515, 5}, {"mtx_faxall", 31514, 5},
    {"mtx_save", 31511, 5},     {"mtx_save2", 31512, 5},    {"mtx_exit", 31513, 5},   {"enablelog", 22100, 5},
    {"savelog", 22101, 5},      {"resetlog", 22102, 5},
};
const int kBatchCount = static_cast<int>(sizeof(kBatch) / sizeof(kBatch[0]));
static_assert(sizeof(kBatch) / sizeof(kBatch[0]) == 22, "batch table rows");

const RcmdEntry kCondition = {"isnewrcd", 22400, 3};

const RcmdEntry* findBatch(const char* word)
{
    // A row holds at most 15 characters, so a longer word never matches.
    if (!word || !word[0] || strlen(word) >= sizeof(RcmdEntry::name)) return nullptr;
    for (const RcmdEntry& e : kBatch)
        if (_strnicmp(e.name, word, sizeof(e.name)) == 0) return &e;
    return nullptr;
}
}  // namespace

int rcmdBatchCount() { return kBatchCount; }
const RcmdEntry* rcmdBatchRow(int i) { return i >= 0 && i < kBatchCount ? &kBatch[i] : nullptr; }
const RcmdEntry* rcmdConditionRow() { return &kCondition; }

int16_t rcmdFindBatchWord(const char* word, int16_t* cls)
{
    const RcmdEntry* e = findBatch(word);
    if (cls) *cls = e ? e->cls : 0;
    return e ? e->id : 0;
}

bool rcmdIsBatchWord(int16_t id)
{
    for (const RcmdEntry& e : kBatch)
        if (e.id == id) return true;
    return false;
}

char* rcmdParseLink(char* text, int16_t* id, int16_t* cls)
{
    int16_t gotId = 0, gotCls = 0;
    char* arg = cmdParseLink(text, &gotId, &gotCls);
    // The shared tables did not know the word: the word now ends at the NUL
    // the split wrote, after the blanks and commas it skipped.
    if (gotId == 0 && text) {
        const char* word = text + strspn(text, " ,");
        gotId = rcmdFindBatchWord(word, &gotCls);
    }
    if (id) *id = gotId;
    if (cls) *cls = gotCls;
    return arg;
}

void rcmdFoldGeometryClass() { cmdListGeometryAsAction(); }

void rcmdFillList(HWND list, int16_t cls)
{
    rcmdFoldGeometryClass();
    cmdFillList(list, cls);
}

char* rcmdParseLine(char* line, bool* redirect, bool* stopOnFailure, bool* showError)
{
    if (redirect) *redirect = false;
    if (stopOnFailure) *stopOnFailure = false;
    if (showError) *showError = true;
    if (!line) return nullptr;
    char* p = line;
    if (*p == '>') {
        if (redirect) *redirect = true;
        ++p;
        while (*p == ' ') ++p;
    }
    char* blank = strchr(p, ' ');
    if (!blank) return p;
    // Trim the rest of the line in place.
    char* rest = blank + 1;
    while (*rest == ' ') ++rest;
    size_t n = strlen(rest);
    while (n > 0 && rest[n - 1] == ' ') --n;
    memmove(blank + 1, rest, n);
    blank[1 + n] = '\0';
    rest = blank + 1;
    if (*rest != '-') return p;
    // Only the word right after the command word can be the option; the
    // word is compared where it stands, however long it is.
    const char* word = rest + 1;
    size_t len = strcspn(word, " ");
    if (len == 4 && _strnicmp(word, "EIFF", 4) == 0) {
        if (stopOnFailure) *stopOnFailure = true;
        const char* after = word + len;
        while (*after == ' ') ++after;
        memmove(rest, after, strlen(after) + 1);
        // "put -EIFF" leaves "put " : the line ends where the "-" stood.
    }
    return p;
}
