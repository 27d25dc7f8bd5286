// The line-draw preferences of node editing and the pen tool (program-wide,
// kept as the design program's setting "EPenv", "%d, %d, %d, %d"): minimum
// spacing (pixels, 1-64, default 3), curve resolution (4-64, 6), close
// spacing (1-32, 5) and the flags word (0x40 drag feedback with the
// object's own pen, 0x80 the advanced line-create option; default 0x40).
#pragma once
#include <cstdint>

struct LineDrawPrefs {
    int16_t minSpacing;
    int16_t curveRes;
    int16_t closeSpacing;
    uint16_t flags;
};
enum : uint16_t { kEpFlagOwnPen = 0x40, kEpFlagAdvanced = 0x80 };

// The defaults first; then a value that splits at "," into four numbers
// sets each of the first three that lies in its range, and a nonzero fourth
// sets or clears bit 0x80 from its bit 7. Text, short lists and missing
// values leave the defaults.
void epLoadPrefs(const char* text);
// "%d, %d, %d, %u" into out (at least 48 bytes).
void epSavePrefs(char* out);
const LineDrawPrefs& epPrefs();
void epResetPrefs();
// The preference sheet's page: the three numbers as stored and bit 0x80;
// epSetPrefs stores the numbers as typed and sets or clears only bit 0x80.
void epGetPrefs(int* minSpacing, int* curveRes, int* closeSpacing, bool* advanced);
void epSetPrefs(int minSpacing, int curveRes, int closeSpacing, bool advanced);
// Readers with their lower limits.
int epMinSpacing();        // at least 1
int epCurveResolution();   // at least 2
int epCloseSpacing();      // at least 2
bool epOwnPenFeedback();
bool epAdvancedCreate();
// The setting's name.
extern const char kEpPrefsKey[];
