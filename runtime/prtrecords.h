// Printing the records of a form's database through the form: every record
// of a database (commands 9136, 9428), Special Print of chosen records
// (command 9134), one per print run or one per label of label sheets.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "foundation/gm.h"

// Commands 9136 and 9428: the block names the database (freed); true when
// every record was printed.
int prtPrintDbRecords(HWND view, LPARAM ref);
// How a record loop ended.
enum { kPrtLoopDone, kPrtLoopCancelled, kPrtLoopUnreadable, kPrtLoopPrintFailed, kPrtLoopNoCursor };
// The record loop of a whole-database run from the first position; answers
// the records printed, *stop -1 or the position where it stopped (a stop
// note is then written) and *code how it ended (when given).
int prtRecordLoop(HWND view, const char* path, const int32_t* list, int32_t count, int32_t first, int32_t* stop,
                  int* code = nullptr);
// Command 9134 outside View Mode: asks, enters View Mode, selects, prints.
int prtSpecialPrint(HWND view, LPARAM arg = 0);
// Command 9134 in View Mode.
bool prtSelectAndPrint(HWND view);
// Unreadable entries are skipped and counted into *skipped (when given).
bool prtRecordsByList(HWND view, const int32_t* list, int32_t count, int32_t first, int32_t* stop,
                      int32_t* skipped = nullptr);
bool prtRecordLabels(HWND view, const int32_t* list, int32_t count, int32_t first, int32_t* stop);
int prtRecordStep(HWND view, int code, int value, int value2);
// The positions among the database's records (the order of its name list)
// of the names ("\n" between them); -1 for a name not found.
std::vector<int32_t> prtNamesToPositions(const std::string& allNames, const std::string& chosen);
// The stop note's text: path, count and position, each ended by "\n".
std::string prtStopNoteText(const char* path, int32_t count, int32_t position);
// Where the stop note goes: "~kzprt.txt" in the user home folder.
bool prtStopNotePath(char* out);
