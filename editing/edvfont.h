// The default vertical font: the face and size the author chose last for
// vertical text, kept in the settings "Vertical Text" (face) and "Vertical
// Text Size" (positive height, page units), and the chooser of vertical
// ("@") faces that new vertical texts and command 2223 run.
#pragma once
#include <windows.h>
#include <cstdint>

enum { kEdCmdVerticalFont = 2223 };
// 12 points when the size setting is unset.
enum : int32_t { kEdVFontDefaultHeight = 240 };

// Seams: whether a face is an installed vertical face, and the chooser
// ("Select Vertical Font"). None restores the real ones.
typedef bool (*EdVFontFaceCheck)(const char* face);
typedef bool (*EdVFontChooser)(HWND owner, LOGFONTA* lf);
void edSetVerticalFontSeams(EdVFontFaceCheck check, EdVFontChooser chooser);

// A font whose face is not an installed vertical face takes the default:
// the stored face (empty when unset) at the stored size (12 points when
// unset), matched to the nearest size the face has. True when it was
// replaced.
bool edVerticalFontDefault(HWND owner, LOGFONTA* lf);
// The vertical-font step: the default put in, then the chooser on it. OK
// stores the chosen face and height as the new default and answers true;
// Cancel leaves the font as it came and answers false.
bool edVerticalFontDlg(HWND owner, LOGFONTA* lf);
// Command 2223: the chooser on the default vertical font alone.
int edDefaultVerticalFont(HWND ws);
