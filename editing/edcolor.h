// The colour commands of the design page view: a colour chosen on the
// colour bar (21, the bar's active swatch), the foreground, background and
// frame colour commands (22-24, the colour in lParam) and the switch of the
// colour bar's style (25). A colour goes to the selected object by its
// type or, without a selection, to the page's default colours.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum { kEdCmdColorBar = 21, kEdCmdColorFore = 22, kEdCmdColorBack = 23, kEdCmdColorFrame = 24,
       kEdCmdColorStyle = 25 };

// The colour of a swatch (6 foreground, 10 background, 14 frame) on the
// selection: texts and labels lose their own colour codes of that kind,
// fields and calendars turn solid for a background, tables colour every
// cell, user objects, 3-D text and charts take it through their own
// handler, other objects turn solid for a foreground. Without a selection
// the page's default colour of the swatch. True when something changed.
bool edSetColor(HWND ws, GmHandle sel, int32_t colour, int swatch);
// 21: the colour bar's active swatch.
bool edColorFromBar(HWND ws, GmHandle sel, int32_t colour);
// 22 foreground, 23 background (the foreground of a closed shape that has
// no gradient fill), 24 frame.
bool edColorCmd(HWND ws, GmHandle sel, int id, int32_t colour);
// The swatch command 23 sets on the selection.
int edBackSwatchOf(GmHandle sel);
// 25: the colour bar switches between its two styles and the choice is
// kept in the settings (the old-colour-interface bit).
void edSwitchColorStyle();
