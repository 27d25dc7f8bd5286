// Thin version: the JPEG options answer the remembered choice until the
// JPEG save dialogs land. The set-up file hands the remembered output format
// and compression level in and takes them back at exit.
#pragma once
#include <windows.h>
#include <cstdint>

enum { kJpgFormatDefault = 10, kJpgLevelMin = 1, kJpgLevelMax = 100 };

// Sub-format code (10 YUV444, 23 YUV422, 21 YUV411) and quality 1..100;
// 1 chosen, 0 cancelled. The choice is remembered for the next call.
int jpgOptionsDlg(HWND owner, int16_t* format, int16_t* quality);
void jpgGetRemembered(int16_t* format, int16_t* quality);
void jpgSetRemembered(int16_t format, int16_t quality);
// From the set-up file: a format of 0 reads as 10; a level outside 1 ... 100
// as 1.
void jpgSetOptions(int16_t format, int16_t level);
void jpgGetOptions(int16_t* format, int16_t* level);
// Seam: a runner that answers in place of the dialog (null: the remembered
// choice is taken as chosen).
typedef int (*JpgOptionsRunner)(HWND owner, int16_t* format, int16_t* quality);
JpgOptionsRunner jpgSetOptionsRunner(JpgOptionsRunner runner);
