// The line-draw preferences: parsing and formatting "EPenv", the readers
// and the preference sheet's copies.
#include "editing/epprefs.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "editing/edlinedraw.h"

// Keeps the one program-wide set of line-draw settings in g_prefs and moves it between a comma
// list, the preference sheet and the drawing code. epLoadPrefs range-checks the values it takes
// in, while epSetPrefs stores what it is given, so the lower limits are applied at the last moment
// by the readers. Code that needs a usable number goes through those readers; epPrefs and
// epGetPrefs give the stored values as they are.
const char kEpPrefsKey[] = "EPenv";

namespace {
const LineDrawPrefs kDefaults = {3, 6, 5, kEpFlagOwnPen};
LineDrawPrefs g_prefs = kDefaults;

// One whole number of the list (blanks around it allowed); false for text.
bool parseNumber(const char* from, const char* to, long* out)
{
    while (from < to && (*from == ' ' || *from == '\t')) ++from;
    while (to > from && (to[-1] == ' ' || to[-1] == '\t')) --to;
    // Eleven characters hold any 32-bit number with its sign and leave room in buf for the ending
    // zero that strtol needs.
    if (from == to || to - from > 11) return false;
    char buf[16] = {};
    memcpy(buf, from, static_cast<size_t>(to - from));
    char* end = nullptr;
    const long v = strtol(buf, &end, 10);
    // strtol must have used up the whole text, so "6x" is refused rather than read as 6.
    if (end != buf + (to - from)) return false;
    *out = v;
    return true;
}

int16_t clampLow(int16_t v, int16_t low) { return v < low ? low : v; }
}  // namespace

void epResetPrefs() { g_prefs = kDefaults; }

void epLoadPrefs(const char* text)
{
    g_prefs = kDefaults;
    if (!text) return;
    long v[4] = {};
    int n = 0;
    const char* p = text;
    for (; n < 4; ++n) {
        const char* comma = strchr(p, ',');
        const char* end = comma ? comma : p + strlen(p);
        if (!parseNumber(p, end, &v[n])) break;
        if (!comma) {
            ++n;
            break;
        }
        p = comma + 1;
    }
    // Nothing is stored until four numbers are read: "9, 9" leaves every default. Text after a
    // fourth comma is not looked at.
    if (n < 4) return;
    // The long is compared before it is narrowed, so 65537 is refused instead of wrapping to 1.
    if (v[0] >= 1 && v[0] <= 64) g_prefs.minSpacing = static_cast<int16_t>(v[0]);
    if (v[1] >= 4 && v[1] <= 64) g_prefs.curveRes = static_cast<int16_t>(v[1]);
    if (v[2] >= 1 && v[2] <= 32) g_prefs.closeSpacing = static_cast<int16_t>(v[2]);
    if (v[3] != 0) {
        // 128 turns the default 64 into 192; bit 0x40 of the number is not taken over.
        if (v[3] & 0x80) g_prefs.flags = static_cast<uint16_t>(g_prefs.flags | kEpFlagAdvanced);
        else g_prefs.flags = static_cast<uint16_t>(g_prefs.flags & ~kEpFlagAdvanced);
    }
}

void epSavePrefs(char* out)
{
    if (!out) return;
    snprintf(out, 48, "%d, %d, %d, %u", g_prefs.minSpacing, g_prefs.curveRes, g_prefs.closeSpacing,
             static_cast<unsigned>(g_prefs.flags));
}

const LineDrawPrefs& epPrefs() { return g_prefs; }

void epGetPrefs(int* minSpacing, int* curveRes, int* closeSpacing, bool* advanced)
{
    if (minSpacing) *minSpacing = g_prefs.minSpacing;
    if (curveRes) *curveRes = g_prefs.curveRes;
    if (closeSpacing) *closeSpacing = g_prefs.closeSpacing;
    if (advanced) *advanced = (g_prefs.flags & kEpFlagAdvanced) != 0;
}

void epSetPrefs(int minSpacing, int curveRes, int closeSpacing, bool advanced)
{
    g_prefs.minSpacing = static_cast<int16_t>(minSpacing);
    g_prefs.curveRes = static_cast<int16_t>(curveRes);
    g_prefs.closeSpacing = static_cast<int16_t>(closeSpacing);
    if (advanced) g_prefs.flags = static_cast<uint16_t>(g_prefs.flags | kEpFlagAdvanced);
    else g_prefs.flags = static_cast<uint16_t>(g_prefs.flags & ~kEpFlagAdvanced);
}

int epMinSpacing() { return clampLow(g_prefs.minSpacing, 1); }
int epCurveResolution() { return clampLow(g_prefs.curveRes, 2); }
// A loaded or typed 1 is kept in g_prefs but reads as 2 here.
int epCloseSpacing() { return clampLow(g_prefs.closeSpacing, 2); }
bool epOwnPenFeedback() { return (g_prefs.flags & kEpFlagOwnPen) != 0; }
bool epAdvancedCreate() { return (g_prefs.flags & kEpFlagAdvanced) != 0; }

// The preference sheet's older names.
void edGetLineDrawPrefs(int* minSpacing, int* curveRes, int* closeSpacing, bool* advanced)
{
    epGetPrefs(minSpacing, curveRes, closeSpacing, advanced);
}

void edSetLineDrawPrefs(int minSpacing, int curveRes, int closeSpacing, bool advanced)
{
    epSetPrefs(minSpacing, curveRes, closeSpacing, advanced);
}
