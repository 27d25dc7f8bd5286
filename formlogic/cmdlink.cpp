// Looking command words up and splitting command lines and hyperlinks.
#include "formlogic/cmdtable.h"
#include <cstring>

namespace {
bool startsWithNoCase(const char* s, const char* prefix)
{
    return _strnicmp(s, prefix, strlen(prefix)) == 0;
}

// One linear search serves both tables, the row accessor being passed in; the first match in table
// order wins. The comparison stops at a NUL, so a word that is only the beginning of a name does
// not match it.
const RcmdEntry* findIn(const RcmdEntry* (*row)(int), int count, const char* word)
{
    for (int i = 0; i < count; ++i) {
        const RcmdEntry* e = row(i);
        if (_strnicmp(e->name, word, sizeof(e->name)) == 0) return e;
    }
    return nullptr;
}
}  // namespace

const RcmdEntry* cmdFindWord(const char* word)
{
    // A row holds at most 15 characters, so a longer word never matches.
    if (!word || !word[0] || strlen(word) >= sizeof(RcmdEntry::name)) return nullptr;
    const RcmdEntry* e = findIn(cmdMainRow, cmdMainCount(), word);
    return e ? e : findIn(cmdSecondRow, cmdSecondCount(), word);
}

char* cmdParseLink(char* text, int16_t* id, int16_t* cls)
{
    int16_t gotId = 0, gotCls = 0;
    char* arg = nullptr;
    if (text) {
        // Web addresses are whole arguments: their colons and slashes are
        // no word separators.
        if (startsWithNoCase(text, "http:") || startsWithNoCase(text, "https:")) {
            gotId = kCmdHttp;
            gotCls = kCmcNavigation;
            arg = text;
        } else if (startsWithNoCase(text, "mailto:")) {
            gotId = kCmdMailto;
            gotCls = kCmcNavigation;
            arg = text;
        } else {
            char* p = text;
            while (*p == ' ' || *p == ',') ++p;
            char* word = p;
            while (*p && *p != ' ' && *p != ',') ++p;
            if (p > word) {
                // Only the one separator after the word is replaced, and whatever follows is the
                // argument, further blanks included: "w, 3" gives the argument " 3", while "w,"
                // gives none.
                if (*p) {
                    *p = '\0';
                    if (p[1]) arg = p + 1;
                }
                // An unknown word leaves id and class at 0, yet the text has been split and the
                // argument is still answered.
                if (const RcmdEntry* e = cmdFindWord(word)) {
                    gotId = e->id;
                    gotCls = e->cls;
                }
            }
        }
    }
    if (id) *id = gotId;
    if (cls) *cls = gotCls;
    return arg;
}

void cmdFillList(HWND list, int16_t cls)
{
    // This comes before the loop because it changes the classes that the loop compares, and it
    // takes effect even without a list box.
    cmdListGeometryAsAction();
    if (!list) return;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < cmdMainCount(); ++i) {
        const RcmdEntry* e = cmdMainRow(i);
        if (cls == kCmcAll || e->cls == cls) {
            // The extra zero byte ends the word even if a name filled its whole field.
            char word[sizeof(e->name) + 1] = {};
            memcpy(word, e->name, sizeof(e->name));
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(word));
        }
    }
}
