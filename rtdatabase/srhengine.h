// The record search engine: finds the records of a record database (*.xdb)
// that satisfy a criterion on one field, the record name, the storing time
// or every text value. It reads the file directly and never changes it.
//
// Sort: 0 none, 1 ascending, any other value descending. Match modes: 0
// whole word, 1 word beginning, 2 anywhere, 3 whole value (hitword.h).
//
// The first six searches look within the list they are given: when the
// HitList already holds hits, only their entries are visited, in the list's
// order; otherwise every slot in slot order. Either way the old hits are
// replaced by the new ones (none when the search failed after opening the
// file); an empty path or field name, or a file that is no record database,
// answers 0 and leaves the list as it was. Nothing is reported.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/dt.h"
#include "foundation/gm.h"
#include "rtdatabase/hitlist.h"
#include "store/olb.h"

// Text in a field of a text-kept data type.
int32_t srhFieldText(const char* path, const char* field, const char* text, bool matchCase, int16_t mode,
                     int16_t sort, HitList* list);
// lower <= value <= upper in a numeric field (blocks 91 to 94 only).
int32_t srhFieldNumbers(const char* path, const char* field, double lower, double upper, int16_t sort,
                        HitList* list);
// A date field of type 15, 16, 18, 19, 60 or 61 read in its type's style;
// other types find nothing.
int32_t srhFieldDates(const char* path, const char* field, int16_t style, const DateRec* first, const DateRec* last,
                      int16_t sort, HitList* list);
// A text field read as mm/dd/yyyy (US convention) or dd/mm/yyyy dates; 8
// characters read with a two-digit year.
int32_t srhTextFieldDates(const char* path, const char* field, bool usConvention, const DateRec* first,
                          const DateRec* last, int16_t sort, HitList* list);
// The entry names (modes 0 to 2; any other mode acts as 0).
int32_t srhRecordName(const char* path, const char* text, bool matchCase, int16_t mode, int16_t sort, HitList* list);
// Storing times whose local date lies between the two dates.
int32_t srhRecordDate(const char* path, const DateRec* first, const DateRec* last, int16_t sort, HitList* list);

// Words (split at blanks and commas) in the record name or in the text,
// rich-text and object values. entries/count: the entry index list to
// search within, or nullptr/0 for the whole database. *found gets a new
// block of int32 slot indexes in hit order (the caller frees it), none for
// 0 hits; the answer is the hit count.
int32_t srhAllFields(const char* path, const int32_t* entries, int32_t count, const char* text,
                     bool matchCase, bool allWords, GmHandle* found);

// The field-text search over an entry index list (count 0: the whole
// database); the hits as a new entry index list (*out, none for none).
int32_t srhInSetFieldText(HWND owner, const char* path, const int32_t* entries, int32_t count, const char* field,
                          const char* text, bool matchCase, int16_t mode, int16_t sort, GmHandle* out,
                          int32_t* outCount);

// Splits a text in place at blanks and commas, empty words dropped; a new
// array of word pointers into the text (the caller frees it), none for no
// words.
GmHandle srhSplitWords(char* text, int32_t* count);

// Sorts locked hits by the entry names of their slots ignoring case, or by
// the entries' storing time. Slots outside the directory sort last.
void srhSortNames(HitItem* items, int32_t count, const LibEntry* slots, int32_t slotCount, bool ascending);
void srhSortStamps(HitItem* items, int32_t count, const LibEntry* slots, int32_t slotCount, bool ascending);
