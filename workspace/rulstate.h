// The rulers' window data, shared by the ruler, corner and pair modules.
//
// Ruler window extra data (8 bytes): +0 font of the numbers (not owned),
// +4 handle of the RulState block.
// Corner window extra data (16 bytes): +0 horizontal ruler, +4 word
// horizontal marker mode, +6 word horizontal guide mode, +8 vertical ruler,
// +12 word vertical marker mode, +14 word vertical guide mode.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct RulState {
    int32_t trackPos;     // device position of the tracking line; kRulNoTrack none
    int32_t snap;         // 1: the tracking line jumps to grid subdivisions
    int16_t flags;        // bit 0: the edge markers are locked
    int32_t divisions;    // subdivisions of one unit; 0 reads as 4
    int32_t markCount;
    GmHandle marks;       // int32 page positions, ascending; owned
    int32_t markStep;     // page units between regular tabs; 0 none
    HWND view;            // receives the ruler's commands
    int16_t orient;       // 1 horizontal, 2 vertical
};
#pragma pack(pop)
static_assert(sizeof(void*) == 4, "window and block handles are 32-bit here");
static_assert(offsetof(RulState, snap) == 4, "snap");
static_assert(offsetof(RulState, flags) == 8, "flags");
static_assert(offsetof(RulState, divisions) == 10, "subdivisions");
static_assert(offsetof(RulState, markCount) == 14, "marker count");
static_assert(offsetof(RulState, marks) == 18, "markers");
static_assert(offsetof(RulState, markStep) == 22, "marker step");
static_assert(offsetof(RulState, view) == 26, "page view");
static_assert(offsetof(RulState, orient) == 30, "orientation");
static_assert(sizeof(RulState) == 32, "ruler state is 32 bytes");

enum { kRulNoTrack = 0x7FFF, kRulThick = 16, kRulExtra = 8, kRulCornerExtra = 16 };
enum { kRulLongFont = 0, kRulLongState = 4 };
enum { kRulCornerH = 0, kRulCornerHMarks = 4, kRulCornerHGuide = 6, kRulCornerV = 8, kRulCornerVMarks = 12,
       kRulCornerVGuide = 14 };
enum { kRulCmdNewTab = 100, kRulCmdNewGuide = 101, kRulCmdDialog = 606, kRulCmdCorner = 2100,
       kRulCmdHMarks = 2101, kRulCmdVMarks = 2102, kRulCmdHide = 2105, kRulCmdGuideX = 2106,
       kRulCmdGuideY = 2107, kRulCornerId = 2100 };

extern const char kRulClass[];
extern const char kRulCornerClass[];

// Marker metrics, program-wide, rewritten whenever rulers are made.
struct RulMetrics {
    int32_t tabTolerance;   // page units each side of a tab
    int32_t edgeWidth;      // page units of an edge marker's hit band
};
RulMetrics& rulMetrics();

GmHandle rulGetState(HWND ruler);
std::vector<int32_t> rulReadMarks(HWND ruler);
void rulWriteMarks(HWND ruler, const std::vector<int32_t>& marks);
LRESULT CALLBACK rulVertWndProc(HWND ruler, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK rulWndProc(HWND ruler, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK rulCornerWndProc(HWND corner, UINT msg, WPARAM wp, LPARAM lp);
// Moves the tracking line to a device position (kRulNoTrack hides it).
void rulTrackTo(HWND ruler, int32_t pos);
