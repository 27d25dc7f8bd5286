// Thin version: the form's data-options record (AfterNewRcd and
// BeforeSaveRcd texts) until the fill-in engine's full data options land.
//
// Record kind 331, kept as form resource 512:
//   +0 u32 total 72 + entries   +4 u16 331   +6 u32 option word
//   +54 u16 flags   +60 u32 tag mask   +64 u16 entry count
//   +70 i16 data-source mode    +72 tag entries {u32 tag, u16 n, n bytes}
#pragma once
#include <cstdint>
#include "foundation/gm.h"

enum : uint32_t { kFdoAfterNewRcd = 0x1000000, kFdoBeforeSaveRcd = 0x4000000, kFdoResTag = 512 };
enum { kFdoSize = 72, kFdoKind = 331 };

// Fills a 72-byte buffer with a new record's defaults.
void fdoNew(void* record);
// A copy of the form's record (new block), null when it has none.
GmHandle fdoGet(GmHandle form);
// Stores the block as the form's record (null removes it); answers the form.
GmHandle fdoSet(GmHandle form, GmHandle block);
// A copy of a text tag (new block), null when absent.
GmHandle fdoGetText(GmHandle form, uint32_t tag);
// Sets (empty or null text: removes) a text tag, creating the record when
// the form has none; answers the form.
GmHandle fdoSetText(GmHandle form, const char* text, uint32_t tag);
GmHandle fdoGetAfterNewRcdCmds(GmHandle form);
GmHandle fdoSetAfterNewRcdCmds(GmHandle form, const char* text);
GmHandle fdoGetBeforeSaveRcdCmds(GmHandle form);
GmHandle fdoSetBeforeSaveRcdCmds(GmHandle form, const char* text);
