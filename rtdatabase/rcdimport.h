// Records of other places brought into a page window's form: a record of
// the same layout is shown whole, another is matched field by field by
// name and type (or through the loaded field mapper), and an image is
// converted to the form's layout for database porting.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// One pair per field of the form, page by page: the field's data type and
// the running index of its source field; -2 marks a page start, -1 a field
// without source.
struct RcdFieldPair {
    int16_t dataType;
    int16_t source;
};
static_assert(sizeof(RcdFieldPair) == 4, "field pair is 4 bytes");
enum { kRcdPairPage = -2, kRcdPairNone = -1 };
enum { kRcdImportNone = 0, kRcdImportWhole = 1, kRcdImportFields = 2 };

// The running index of the source field for a target field (name, data
// type), -1 for none: names equal ignoring case, types equal, a source Text
// (3) into a text-kept type, a picture type (28-30) into an object field
// (10) or, with a text object value, a rich-text field (14). Type 200 never
// matches; an unnamed target has no source. image (may be none) gives the
// source values the picture rule reads.
int32_t rcdFindSourceField(GmHandle sourceFormId, int16_t dataType, const char* name, GmHandle image);
// The correspondence table for the whole form (a new array of
// RcdFieldPair); a matched field followed by unnamed cell fields spreads
// over them when as many unnamed source fields of the same types follow.
GmHandle rcdBuildFieldTable(HWND page, GmHandle sourceFormId, GmHandle formId, int32_t* count);
// The same for two definitions alone.
GmHandle rcdFieldTableOf(GmHandle sourceFormId, GmHandle formId, GmHandle image, int32_t* count);
// A new image in the form's layout from the table: matched fields copy the
// source block byte for byte, the others are {6, 0}.
GmHandle rcdConvertImage(GmHandle table, int32_t count, GmHandle image);

// The page window takes the focus and box (the input box that was current
// before an import; -1 none) is activated again when it is still valid.
void rcdFocusAfterImport(HWND page, int16_t box);
// Shows an image of the form's layout in every page's boxes; 1 shown.
int rcdShowImported(HWND page, GmHandle image, bool focus);
// 1 shown whole (compatible layout; the record name becomes the form's),
// 2 values set field by field, 0 nothing (6030 shown, the form unchanged).
int rcdImportImage(HWND page, GmHandle image, GmHandle formId, const char* name, bool freeImage, bool focus);
// A record of the form's own layout shown whole (the image stays the
// caller's); 1 shown.
int rcdImportImage(HWND page, GmHandle image);
// Through the mapper when it has entries, else rcdImportImage.
int rcdImportWithMapper(HWND page, GmHandle image, GmHandle formId, const char* name, GmHandle entries,
                        int32_t count, bool freeImage, bool focus);
// A transfer packet with the page window's mapper; the packet's image is
// freed (and cleared in the packet), the packet stays the caller's.
int rcdImportXferMapped(HWND page, GmHandle xfer, bool focus);
// True when the packet's record would replace the one shown whole (no
// mapper loaded, the same layout as the form's).
bool rcdXferReplacesRecord(HWND page, GmHandle xfer);
int rcdImportXferPacket(HWND page, GmHandle xfer);
// 9211: the packet posted by a DataView; frees it.
int rcdImportXfer(HWND page, LPARAM xfer);
// "Select a Record to import" from the database at the path.
int rcdImportPicked(HWND page, const char* path, GmHandle entries, int32_t count);
