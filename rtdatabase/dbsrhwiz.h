// The record search wizard of the record choosers: the Record Search sheet
// over a database, its hits answered as the positions of the records among
// the database's records (the order in which its names are listed and its
// records are read by position), in the order the search sorted them.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "foundation/gm.h"

// Runs the sheet over the database the descriptor (OlbLib) names, searching
// within the given entry indexes (count 0: the whole database). True when
// records were found: *out a new block of int32 positions (the caller's)
// and *outCount their number. A search that finds nothing says "No records
// found."; one that cannot run on the file says so; Cancel says nothing.
bool dbsrhWizard(HWND page, GmHandle lib, const int32_t* entries, int32_t count, GmHandle* out,
                 int32_t* outCount);
// The positions of the slots among the valid entries of a directory block;
// a slot that is not a valid entry is left out.
std::vector<int32_t> dbsrhSlotsToPositions(GmHandle hdr, const int32_t* slots, int32_t count);
