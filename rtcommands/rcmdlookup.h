// Looking up the runtime's command words: the form logic's main and second
// tables (one copy, formlogic/cmdtable.*) plus the batch words only the
// runtime knows, and the split of a script line into redirect mark,
// stop-on-failure option and command text.
#pragma once
#include <windows.h>
#include <cstdint>
#include "formlogic/cmdtable.h"

// Splits text in place (the separator after the first word becomes a NUL)
// and answers the argument, or null; id and class 0 for a word in no table.
char* rcmdParseLink(char* text, int16_t* id, int16_t* cls);
// The batch table's id of a word (case-blind) and its class; 0 and class 0
// when the word is no batch word.
int16_t rcmdFindBatchWord(const char* word, int16_t* cls);
bool rcmdIsBatchWord(int16_t id);
int rcmdBatchCount();                    // 22
const RcmdEntry* rcmdBatchRow(int i);    // null out of range
// The one row of the condition words ("isnewrcd"), read by the if command.
const RcmdEntry* rcmdConditionRow();
// Empties the list box and adds the main table's words of the class (all of
// them for class 1), after folding the geometry class into the general one.
void rcmdFillList(HWND list, int16_t cls);
// Rewrites class 13 rows of the main table to class 5 for the rest of the run.
void rcmdFoldGeometryClass();

// Edits line in place and answers the start of its command text (null for a
// null line): a leading ">" sets redirect, an "-EIFF" option right after the
// command word sets stop-on-failure and is removed; show-error is always 1.
char* rcmdParseLine(char* line, bool* redirect, bool* stopOnFailure, bool* showError);
