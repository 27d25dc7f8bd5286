// Two dialogs that ask for one number: "number" with a horizontal scroll
// bar, "number_1" with a spin control.
#pragma once
#include <windows.h>
#include <cstdint>

enum { kNumValue = 100, kNumPrompt = 101, kNumBar = 102 };

// The caption ("Number" when none) and the prompt; the bar steps by the
// line step (arrows) and the page step (the bar's body) within the range.
// On OK (true) *value is the typed number brought into the range (0 when
// the text is no number, before that).
bool dlgNumberScroll(HWND owner, const char* caption, const char* prompt, int32_t minimum, int32_t maximum,
                     int32_t lineStep, int32_t pageStep, int32_t* value);
// The spin steps the number by `step` within the range and wraps at both
// ends; OK reads the number as dlgNumberScroll does.
bool dlgNumberSpin(HWND owner, const char* caption, const char* prompt, int16_t minimum, int16_t maximum,
                   int16_t step, int32_t* value);

// The typed text as a signed number brought into the range; 0 (then
// brought into the range) when it is no number.
int32_t dlgNumberRead(const char* text, int32_t minimum, int32_t maximum);
