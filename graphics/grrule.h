// Etched separator lines: horizontal (411), vertical (412) and the rule
// record 414, which draws nothing. Type data: a point list of exactly two
// points (int16 count 2, then two int32 x, y pairs relative to the centre),
// 18 bytes. The header's fill-kind byte picks the look: 11 starts with a
// black edge, anything else with a dark grey one.
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

const int32_t kRulDataSize = 18;
const uint8_t kRulBlackFirst = 11;

void rulDrawLine(HDC dc, ObjRec* r);
int32_t rulCalcSize(ObjRec* r);
// The two edges of an etched line of width w: a first pen, then a second
// pen going on from where the first stopped.
void rulEtchH(HDC dc, int32_t x0, int32_t x1, int32_t y, int32_t w, HPEN first, HPEN second);
void rulEtchV(HDC dc, int32_t y0, int32_t y1, int32_t x, int32_t w, HPEN first, HPEN second);
