// Keyed entries: optional values a record keeps back to back after its fixed
// part, each
//   +0 int32 length (the head included)   +4 int32 key   +8 data
// The owner states how many there are; a walk trusts nothing beyond the
// room it is given.
#pragma once
#include <cstdint>

enum : int32_t { kKeyEntryHead = 8 };

// Walks count entries lying within room bytes from first. True when every
// entry is sound: at least its head, and within the room. With want >= 0,
// *at (from first) and *n (the data length) receive the first entry of that
// key met before any damage; *at is -1 when there is none. *used receives
// the bytes of the entries walked soundly.
bool keyEntriesWalk(const unsigned char* first, int32_t room, int32_t count, int64_t want, int32_t* at,
                    int32_t* n, int32_t* used);
