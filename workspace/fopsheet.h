// The "File Option" property sheet: a form's trace, safe-save and
// background-printing options, its identification texts, the runtime
// options of its data-options record and its author text, edited through
// one exchange record that the form dialog code fills and writes back.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

// Exchange flags (the form's option word).
enum : uint16_t { kFopTraceOff = 0x4000, kFopSafeSave = 0x1000, kFopPrintBackground = 0x2000 };

// Runtime-page flags of the data-options record (+54).
enum : uint16_t {
    kFopNoQuerySave = 0x0002, kFopClearedByPage = 0x0004, kFopHiddenFocus = 0x0020, kFopAutoSave = 0x0100,
    kFopNoConfirmName = 0x0200, kFopPresetScale = 0x2000, kFopNoStatusCmds = 0x4000, kFopDefaultDb = 0x8000,
};

// Controls of the three pages.
enum {
    kFopTrace = 100, kFopSafeSaveBox = 103, kFopPrintBox = 104, kFopId = 113, kFopTitle = 112,
    kFopDescription = 110,
    kFopRecordName = 120, kFopDisplayStyle = 132, kFopPresetBox = 137, kFopScale = 138, kFopScaleLabel = 139,
    kFopQuerySave = 140, kFopAutoSaveBox = 141, kFopConfirmName = 142, kFopHiddenFocusBox = 143,
    kFopStatusCmds = 144, kFopDefaultDbBox = 145, kFopHAlign = 150, kFopVAlign = 151,
    kFopAuthor = 109,
};
enum { kFopPageBasic = 0, kFopPageRuntime = 1, kFopPageAuthor = 2 };
enum { kFopScaleMin = 10, kFopScaleMax = 400 };

// Texts are no handle when empty; every handle is the record's own.
#pragma pack(push, 1)
struct FileOptionRec {
    uint16_t flags;
    GmHandle dataOptions;   // FormDataOptions block; none: a default one is made
    GmHandle id;
    GmHandle title;
    GmHandle description;
    GmHandle author;
    GmHandle reserved;
    GmHandle recordField;
    GmHandle fieldNames;    // items each followed by a line feed
    GmHandle linkText;
    int16_t linkKind;
};
#pragma pack(pop)
static_assert(sizeof(FileOptionRec) == 40, "file option record is 40 bytes");
static_assert(offsetof(FileOptionRec, dataOptions) == 2, "data options");
static_assert(offsetof(FileOptionRec, recordField) == 26, "record-name field");
static_assert(offsetof(FileOptionRec, linkText) == 34, "link text");
static_assert(offsetof(FileOptionRec, linkKind) == 38, "link kind");

// Shows the sheet ("Basic", "Runtime", "Author") on the record; the
// record is read at the start and written back at the end whatever the
// outcome. Answers the sheet's result (positive when closed with OK), or 0
// without showing it when a default data-options record cannot be made.
INT_PTR fopSheet(HWND owner, FileOptionRec* rec, int16_t level);
// Frees the nine handles and zeroes the record.
void fopFreeRec(FileOptionRec* rec);

// The Runtime page's checks, apart from the window: whether the scale text
// is an integer from 10 to 400.
bool fopScaleValid(const char* text, int16_t* scale);
// The stored vertical alignment code: none counts as top (4).
int16_t fopVAlignOf(int16_t align);
