// Record look-ups of the database utilities: the first valid record (slot
// order) of a database, given by path, whose named field equals a text or a
// value block. Each answers a new record image (null when none) with its
// entry name (32 bytes) and the database's FormID when asked; the FormID is
// handed over only with a record. Error word: 6061 for a name that is not a
// field, 6060 (text search) for a field of no text type, 6067 (value search)
// for a value of another kind than the field stores, 6054 for an unreadable
// LibHdr. Records that cannot be read are reported once per call.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

// A text field whose non-empty text equals the text, case ignored.
GmHandle dbuSearchRcdA(const char* path, const char* fieldName, const char* text, char* name, GmHandle* formId);
GmHandle dbuFindRcdByText(const char* path, const char* fieldName, const char* text, char* name);
// A field block of the value block's length whose bytes equal it; texts
// (kind 300) compared with case ignored.
GmHandle dbuSearchRcdA2(const char* path, const char* fieldName, GmHandle value, char* name, GmHandle* formId);
