// The external cart record of a calling page window: which report table
// shows the items, the cart form and its database, the cart file and the
// backup made when the cart is edited again. The fill-in state holds its
// handle (fisGetExtCart / fisSetExtCart).
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct ExtCartRec {
    char table[32];         // report table of the calling form; empty for none
    GmHandle formPath;      // the cart form's full path
    GmHandle fieldMap;      // copy of the cart form's field map (FormID)
    GmHandle targetDb;      // the cart form's record database
    GmHandle cartFile;      // the cart container file
    GmHandle backupFile;    // copy made when the cart is edited again; none
    int32_t committed;      // set by a successful esc_commit
    char okButton[32];
    char cancelButton[32];
};
#pragma pack(pop)
static_assert(sizeof(ExtCartRec) == 120, "external cart record is 120 bytes");
static_assert(offsetof(ExtCartRec, formPath) == 32, "cart form path");
static_assert(offsetof(ExtCartRec, backupFile) == 48, "backup file");
static_assert(offsetof(ExtCartRec, committed) == 52, "committed");
static_assert(offsetof(ExtCartRec, okButton) == 56, "OK button");
static_assert(offsetof(ExtCartRec, cancelButton) == 88, "cancel button");

// A path block's text into out (260 bytes); false for none.
bool extPathOf(GmHandle block, char* out);
// Copies the file beside the target and renames it over; false (the target
// as it was) when the copy fails.
bool extCopyOver(const char* source, const char* target);
