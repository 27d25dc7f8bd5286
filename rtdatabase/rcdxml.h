// A page window's current record as a small XML file:
//   <?xml version="1.0"?>\r\n        (23 bytes)
//   <Zolt_Record>\r\n                (15 bytes)
//   <Name> value </Name>\r\n          one line per field (rcdXmlLines)
//   </Zolt_Record>\r\n               (16 bytes)
// Names are made valid, values escaped and written as UTF-8 (the parser's
// default without an encoding in the declaration).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum {
    kXmlDeclBytes = 23, kXmlStartBytes = 15, kXmlEndBytes = 16,
    kXmlSpareBytes = 54,   // declaration, tags and their line ends
    kXmlNoSpaceText = 609, // "Not enouth disk space for saving file"
};

// The whole file's bytes for the tagged lines given.
GmHandle xmlRecordBytes(GmHandle lines);
// Writes the record to a file beside the path and renames it in: the free
// space is checked first (lines + 54 bytes, else 609 and nothing touched),
// an existing file is confirmed, and success needs every byte through the
// end tag written. The old file stays on any failure.
bool xmlWriteRecordTo(HWND page, const char* path);
// 9125: the file name block (freed) or the save dialog "Export To XML".
// The caller has run the record check. The path written into written
// (kFlPathMax bytes) when given.
bool xmlWriteRecord(HWND page, GmHandle fileName, char* written = nullptr);
// 9126: without a name the open dialog "Import XML File"; nothing is read.
// Always false.
bool xmlReadRecord(HWND page, GmHandle fileName);
