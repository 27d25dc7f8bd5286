// The rules that tie a field's data type to its text flags and display
// format, and the attribute setters of entry, list and equation fields that
// the design program's attribute commands call, each with a form for a
// selection tree (formlogic/proptree.h).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "formlogic/fldrec.h"

// Types 3 and 31 set bits 0x10 and 0x20; type 14 clears them; every other
// type clears bit 0 (single line) and sets them; then bit 3 follows bit 0.
// The runtime answers the flags unchanged.
int32_t fldFlagsForType(int32_t flags, int16_t type);
// Computed: data type 7, fill mode 2, text flags passed through
// fldFlagsForType(flags, 7); otherwise fill mode 1 only.
void fldInitComputed(EntryFieldData* d, bool computed);
// The entry-field kinds (41, 42, 124) or the counter (96).
bool fldIsEntryOrCounter(int16_t type);

// Alignment of an entry, list, equation or type-51 field: the word is
// stored and the alignment codes are taken out of the display text. Out of
// memory nothing changes.
void fldSetAlign(GmHandle field, int16_t align);

// The first non-zero text flag word (low 16 bits) of an entry or list
// field in the tree; 0 when none.
int32_t obGetTextFlagsTree(GmHandle obj);

// Entry and list fields: the low 16 bits of the text flags become the
// word; data type 14 forces bit 0 on, numeric types pass the flags through
// fldFlagsForType; bit 3 then follows bit 0.
void fldSetEditWord(GmHandle field, uint16_t word);
void fldSetEditWordTree(GmHandle obj, uint16_t word);
// Text flag 0x40 ("Select all when edited") of entry and list fields.
void fldSetSelectAll(GmHandle field, bool on);
void fldSetSelectAllTree(GmHandle obj, bool on);

// Data type and text flags of entry, list and equation fields. A field
// carrying an equation keeps type 7 with its own flags adjusted for it
// whatever is asked; otherwise a changed type first resets the display
// format to fldDefaultFormat(type).
bool fldGetTypeFlags(GmHandle field, int16_t* type, int32_t* flags);
bool fldGetTypeFlagsTree(GmHandle obj, int16_t* type, int32_t* flags);
void fldSetTypeFlags(GmHandle field, int16_t type, int32_t flags);
void fldSetTypeFlagsTree(GmHandle obj, int16_t type, int32_t flags);

// Fill mode (1 takes the focus, 2 does not); a field carrying an equation
// always gets 2.
int16_t fldGetFillMode(GmHandle field);
int16_t fldGetFillModeTree(GmHandle obj);
void fldSetFillMode(GmHandle field, int16_t mode);
void fldSetFillModeTree(GmHandle obj, int16_t mode);

// The display-format word.
int32_t fldGetFormat(GmHandle field);
int32_t fldGetFormatTree(GmHandle obj);
void fldSetFormat(GmHandle field, int32_t format);
void fldSetFormatTree(GmHandle obj, int32_t format);
