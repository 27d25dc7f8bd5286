// Reading dates written with the month's name ("January 2, 1980").
#include "foundation/dt.h"
#include <cstdlib>
#include <cstring>
#include "foundation/str.h"

// Cuts the text into exactly three words at blanks and commas, finds the first among the month
// names, counted from 0, and answers false with zeros unless the three form a valid date.
bool dtParseMonthName(const char* text, int16_t* year, int16_t* month, int16_t* day)
{
    int16_t y0, m0, d0;
    if (!year) year = &y0;
    if (!month) month = &m0;
    if (!day) day = &d0;
    *year = *month = *day = 0;
    if (!text) return false;
    char buf[65];
    strncpy(buf, text, 64);
    buf[64] = '\0';
    char* tokens[3];
    if (strSplitBlankComma(buf, tokens, 3) != 3) return false;
    int16_t m = dtMonthIndex(tokens[0]);
    int32_t d = atoi(tokens[1]);
    long y = strtol(tokens[2], nullptr, 10);
    // The year is checked before it is narrowed; 65616 would otherwise pass as 80.
    if (m < 0 || d <= 0 || y < -32768 || y > 32767) return false;
    int16_t full = dtFullYear(static_cast<int16_t>(y));
    if (!dtIsValid(full, m, d)) return false;
    *year = full;
    *month = m;
    *day = static_cast<int16_t>(d);
    return true;
}
