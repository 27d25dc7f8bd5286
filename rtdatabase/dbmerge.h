// Merging the records of one record database into another: every valid
// record of the source is added to the target under its name; a name the
// target already holds is skipped. More than 50 records show the progress
// window.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "foundation/gm.h"

enum { kDbMergeDone = 0, kDbMergeNothing = 1, kDbMergeReadFailed = -1, kDbMergeWriteFailed = -2 };

// 0 done (some or all added), 1 when the source holds no record, negative
// when the source cannot be read or a record cannot be written (records
// added before stay). The names added and skipped are listed when asked.
int dbMergeInto(HWND owner, GmHandle target, GmHandle source, std::vector<std::string>* added,
                std::vector<std::string>* skipped);
