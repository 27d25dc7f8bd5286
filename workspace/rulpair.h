// The rulers of a page view: a corner box owning a horizontal and a vertical
// ruler along the top and left of the rulers' rectangle. Without a corner
// every operation does nothing.
#pragma once
#include <windows.h>
#include <cstdint>

// Registers "qz_ruler" and "qz_rulerbtn"; the programs call it at start-up.
bool rulRegisterClasses(HINSTANCE inst);
// The corner window owning both rulers, children of doc, not shown; none
// (after "Can not create ruler windows") when they cannot be made.
HWND rulPairCreate(HWND doc, const RECT* rect, HFONT font, bool guideMode, bool snap,
                   int16_t divisions);
void rulPairSetWorkspace(HWND corner, HWND view);
// Divisions 0 switch snap off and store 16.
void rulPairSetSnap(HWND corner, bool snap, int16_t divisions);
void rulPairShow(HWND corner, const RECT* rect, bool shown);
// Flags: 1 horizontal ruler, 2 vertical, 3 both. Rulers: 1 horizontal, 2 vertical.
void rulPairPlace(HWND corner, const RECT* rect, int flags);
void rulPairInvalidateAll(HWND corner);
void rulPairInvalidate(HWND corner, int flags);
void rulPairUpdate(HWND corner, int flags);
// A pointer position of the page view (packed point): the horizontal ruler
// takes the low word, the vertical one the high word.
void rulPairTrack(HWND corner, LPARAM packed);
void rulPairSetEdgesMovable(HWND corner, int ruler, bool movable);
// One ruler's marker list (the first and last are the text's edges) with
// the page-unit step of regular tabs; the ruler keeps its own copy.
void rulPairClearMarks(HWND corner, int ruler);
void rulPairSetMarks(HWND corner, int ruler, const int32_t* marks, int count, int32_t step);
// Copies at most max markers; answers how many there are (0 without a corner).
int rulPairGetMarks(HWND corner, int ruler, int32_t* marks, int max, int32_t* step);
void rulPairSetMarkMode(HWND corner, int ruler, int word);
// The ruler window of the pair (1 horizontal, 2 vertical); none without one.
HWND rulPairRuler(HWND corner, int ruler);

// The "Ruler" dialog: 1 on OK with the three values updated, 0 on Cancel.
int rulShowDialog(HWND owner, int16_t* divisions, bool* shown, int* gridStyle);
// The dialog's check of the divisions text: 0 good (value in *out), else the
// text of the message to show.
const char* rulCheckDivisions(const char* text, int* out);
