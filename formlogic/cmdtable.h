// The command words of the runtime's command language: two constant tables
// of word, command id and class, the class names the command dialogs list,
// and the split of a command line or hyperlink into id, class and argument.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct RcmdEntry {
    char name[16];      // NUL-padded, at most 15 characters
    int16_t id;
    int16_t cls;
};
#pragma pack(pop)
static_assert(sizeof(RcmdEntry) == 20, "command table row is 20 bytes");
static_assert(offsetof(RcmdEntry, id) == 16, "command id");
static_assert(offsetof(RcmdEntry, cls) == 18, "command class");

enum : int16_t {
    kCmcAll = 1, kCmcNavigation = 2, kCmcDatabase = 3, kCmcInterface = 4, kCmcAction = 5, kCmcInternet = 6,
    kCmcShopping = 8, kCmcSystem = 9, kCmcDateTime = 11, kCmcSpecial = 12, kCmcGeometry = 13,
};
enum : int16_t { kCmdHttp = 20411, kCmdMailto = 20412 };

struct CmdCategory {
    const char* name;
    int16_t cls;
};

int cmdMainCount();                      // 167
int cmdSecondCount();                    // 46
const RcmdEntry* cmdMainRow(int i);      // null out of range
const RcmdEntry* cmdSecondRow(int i);
// The category list of the command dialogs, in the order they offer it.
int cmdCategoryCount();
const CmdCategory* cmdCategory(int i);
// Object-geometry words are listed under "Action" once a list was filled;
// the rewrite lasts for the rest of the run.
void cmdListGeometryAsAction();
// The row of a word (case-blind, main table first), null when neither table
// holds it.
const RcmdEntry* cmdFindWord(const char* word);

// Splits text in place (the separator after the first word becomes a NUL)
// and answers the argument, or null; id 0 for an unknown word or no text.
char* cmdParseLink(char* text, int16_t* id, int16_t* cls);
// Empties the list box and adds the main table's words of the class (all of
// them for class 1) in table order.
void cmdFillList(HWND list, int16_t cls);
