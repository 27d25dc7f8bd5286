// The reference DC: the printer's information context that text is measured
// on, so that it breaks the same way on the screen, in print and in pictures.
// The printer module sets it when a printer is started or set up; the text
// code may stand another DC in for a while. Also the size of one screen
// pixel in page units, taken when the reference DC is set and when text
// runs begin.
#pragma once
#include <windows.h>
#include <cstdint>

// Sets the reference DC (none: text is measured on its target), at 100 %
// with its viewport origin at 0, 0.
void txSetRefDC(HDC dc);
HDC txGetRefDC();
bool txUseRefDC();
// On: stands the DC in for the reference DC, keeping that one; off: puts
// the kept one back.
void txPushRefDC(HDC dc, bool on);
// The reference DC kept while another stands in; none otherwise.
HDC txKeptRefDC();

// One screen pixel in page units, and four times that.
int32_t txPixelStep();
int32_t txPixelStep4();
void txRefreshPixelSteps();
