// The form's database definition (FormID, formlogic/fdb.h) as the runtime
// builds and compares it: the definition of the form a page window shows,
// the compatibility of two definitions, and the small readers the database
// dialogs use.
//
// Compatibility codes: 0 compatible; 6001 another form title; 6002 another
// page count; 6003 another update time of the form; 6004 a definition with
// no head (under 70 bytes) or a damaged one, reported like 6002.
// 6003 is forgiven when the field blocks describe the same fields (entry
// counts, data types, names ignoring case; number formats and widths are
// not compared). 6001 is forgiven when the first field blocks are byte for
// byte the same, whatever the other pages hold: a renamed copy of a form
// whose later pages differ can then load values into other fields there.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum {
    kRcdCompatible = 0,
    kRcdOtherTitle = 6001,
    kRcdOtherPages = 6002,
    kRcdOtherTime = 6003,
    kRcdNoHead = 6004,
};
// Offsets within a packed form header (head +0 = FormID +4).
enum { kFormHdrTime = 6, kFormHdrTitle = 10, kFormHdrTitleSize = 14, kFormHdrPages = 36, kFormHdrMin = 40 };

// The FormID of the form the page window shows (new block), null without
// the per-page box table, a form or memory.
GmHandle rcdBuildFormId(HWND page);
// 70 + the sum of the pages' field block lengths.
int32_t rcdFormIdSize(GmHandle table, int16_t pages);

// Compares two packed form heads (at least 40 bytes each): 0, 6001, 6002
// or 6003. For 6001 the message is formatted into the shared report text.
int xrcCompareFormHdr(const uint8_t* current, const uint8_t* other);
// The shared report text of the last comparison or exchange-file report.
const char* xrcReportText();
void xrcSetReportText(const char* text);
// The code after forgiving; 0 when either definition is missing.
int dbCompareFormId(GmHandle current, GmHandle other);
// 1 when dbCompareFormId answers 0: the compare callback of every form
// database descriptor.
int dbCompareLayout(GmHandle current, GmHandle other);
// Same file-type word (any case) and either neither descriptor has an
// identification block, or the callback accepts the pair (without one,
// the blocks are equal byte for byte).
int dbDescCompatible(GmHandle a, GmHandle b, int (*compare)(GmHandle, GmHandle));

// Readers of a definition.
int32_t fdbFieldCount(GmHandle formId);
// A new array of the first four bytes of every entry (data type and the
// low word of the format), in field order; none without entries.
GmHandle fdbTypeArray(GmHandle formId);
// The form title (at most 13 characters) into buffer (14 bytes); true when
// not empty.
bool fdbFormTitle(GmHandle formId, char* buffer);
// "Select a Field" over the named fields; the choice into buffer (32
// bytes); true when one was chosen.
bool fdbPickField(HWND owner, GmHandle formId, char* buffer);
