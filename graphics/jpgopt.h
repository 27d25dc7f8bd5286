// JPEG options: the output format (10 YUV444, 23 YUV422, 21 YUV411) and the
// compression level 1 ... 100 remembered for the program's run, asked with
// the "JPEG Save Option" dialog whenever a picture is written as JPEG. The
// set-up file hands the remembered pair in and takes it back at exit.
#pragma once
#include <windows.h>
#include <cstdint>

enum { kJpgFormatDefault = 10, kJpgLevelMin = 1, kJpgLevelMax = 100 };
// Controls shared by the JPEG dialogs.
enum {
    kJpgIdLevel = 100, kJpgIdLevelSpin = 101, kJpgIdFormat = 200, kJpgIdHelp = 210,
    kJpgTextBadLevel = 746,
};

// Non-zero on OK, the choice then handed out and remembered; 0 on Cancel,
// nothing handed out.
int jpgOptionsDlg(HWND owner, int16_t* format, int16_t* quality);
void jpgGetRemembered(int16_t* format, int16_t* quality);
void jpgSetRemembered(int16_t format, int16_t quality);
// From the set-up file: a format of 0 reads as 10; a level outside 1 ... 100
// as 1.
void jpgSetOptions(int16_t format, int16_t level);
void jpgGetOptions(int16_t* format, int16_t* level);

// The dialogs' shared controls: the format list and the level (a remembered
// format of 0 becomes 10, a level outside 1 ... 100 shows as 1).
void jpgFillOptions(HWND dlg, int16_t format, int16_t level);
// The format chosen by name (0 for a name not in the list) and the level;
// non-zero when the level is a whole number from 1 to 100.
int jpgReadOptions(HWND dlg, int16_t* format, int16_t* level);
// The library format code of a list name, 0 when it is none of them.
int16_t jpgFormatOfName(const char* name);

// Seam: a runner that answers in place of the dialog (null: the dialog).
typedef int (*JpgOptionsRunner)(HWND owner, int16_t* format, int16_t* quality);
JpgOptionsRunner jpgSetOptionsRunner(JpgOptionsRunner runner);
