// "Save to JPEG": saves a picture the program holds as a JPEG file, with a
// preview of the compressed result and its size in bytes.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/img.h"

enum {
    kJpgIdTarget = 300, kJpgIdSaveTo = 299, kJpgIdPreview = 303, kJpgIdResultSize = 302,
    kJpgIdResult = 301, kJpgIdMaxView = 431,
};

// Runs the dialog on the caller's picture (left as it was); fileName (260
// bytes) or none starts the target field and receives the saved name. The
// dialog ends only with Close: always 0.
int jpgSaveDlg(HWND owner, ImgBitmapDesc* picture, char* fileName);
// Writes the dialog's picture with the options read from it; non-zero when
// the file was written.
int jpgWriteFile(HWND dlg, const char* path);
// "1,234,567": a byte count with thousands separators.
void jpgFormatSize(uint32_t bytes, char* out);   // out holds 16 bytes
