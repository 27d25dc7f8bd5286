// Thin version: the search of every field of a database's records, until the record search engine lands.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

// The records of the database at the path (within the entry index list, or
// all of them for none) whose name or any text value holds the text: with
// allWords every blank-parted word of it, else any one; case-blind unless
// matchCase. *found gets a new block of int32 slot indexes in slot order
// (the caller frees it), none for no hit; answers the hit count.
int32_t srhAllFields(const char* path, const int32_t* entries, int32_t count, const char* text,
                     bool matchCase, bool allWords, GmHandle* found);
