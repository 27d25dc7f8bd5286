// The commit of numeric changes into stored records in place: for each
// change pair {key text, value block} the record whose key field equals the
// key (case ignored, the first such record) has its change field increased,
// decreased or set by the value's number, written back at its place in the
// file without rewriting it. Only numeric fields (kinds 91 to 95) that
// already hold a value change; texts, empty fields and unknown keys are left
// alone and no record is added.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kDbuCommitAdd = 1, kDbuCommitSubtract = 2, kDbuCommitSet = 3 };

// Error words of the commit's steps (dbuGetErr).
enum : int16_t { kDbuErrOpen = 6050, kDbuErrEmpty = 6051, kDbuErrHeader = 6052, kDbuErrFormId = 6053 };

struct DbuChange {
    GmHandle key;     // text
    GmHandle value;   // value block; a pair with a missing handle is skipped
};

// The number of records changed. When one changed, the file header's time
// (+28) and the LibHdr's saved time (+40) become now, the changed entries'
// time stamps too, and a DataView showing the database reloads.
int32_t dbuCommit(HWND w, const char* path, int mode, const char* keyName, const char* fieldName,
                  const DbuChange* changes, int32_t count);

// Applies the mode to a numeric value block in place (the block keeps its
// length); integers round half away from zero. False for another kind, an
// empty block or a number the kind cannot hold.
bool dbuApplyNumber(uint8_t* block, uint32_t held, int mode, double number);

// Opens a reading cursor on the database and changes nothing; answers 0.
int dbClearFieldData(HWND w, const char* path, const char* fieldName);
