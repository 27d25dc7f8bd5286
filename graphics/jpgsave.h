// "Save to JPEG": saves a picture the program holds as a JPEG file, with a
// preview of the compressed result and its size in bytes; "Convert and Save
// to JPEG" does the same for a picture file it opens. "Max View..." and "M"
// show a picture at full size (graphics/imgviewer.h).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/img.h"

enum {
    kJpgIdTarget = 300, kJpgIdSaveTo = 299, kJpgIdPreview = 303, kJpgIdResultSize = 302,
    kJpgIdResult = 301, kJpgIdMaxView = 431,
    // "Convert and Save to JPEG" only.
    kJpgIdOpen = 298, kJpgIdSource = 297, kJpgIdSourceView = 402, kJpgIdViewSource = 430,
    kJpgIdSourceSize = 310, kJpgIdSourceWidth = 480, kJpgIdSourceHeight = 481,
};

// Runs the dialog on the caller's picture (left as it was); fileName (260
// bytes) or none starts the target field and receives the saved name. The
// dialog ends only with Close: always 0.
int jpgSaveDlg(HWND owner, ImgBitmapDesc* picture, char* fileName);
// "Convert and Save to JPEG" (command 1104): opens any picture file, shows
// it beside the compressed result and saves it as JPEG; fileName as above.
// Always 0.
int jpgCmdConvert(HWND owner, char* fileName);
// Writes the dialog's picture with the options read from it; non-zero when
// the file was written.
int jpgWriteFile(HWND dlg, const char* path);
// "1,234,567": a byte count with thousands separators.
void jpgFormatSize(uint32_t bytes, char* out);   // out holds 16 bytes
