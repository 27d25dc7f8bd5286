// The runtime's option word as the page painting and the fill-in engine
// read it (the environment record's option word; the design program gives
// some bits other meanings). Shared code reaches the runtime options only
// through this header.
#pragma once

enum : unsigned { kEnvRtHighlightFields = 0x2, kEnvRt3dHighlight = 0x10, kEnvRtNoPageBorder = 0x20,
                  kEnvRtHighlightMargin = 0x40, kEnvRtHighlightRequired = 0x1000 };

bool envIsHighlightFields();
bool envIs3dHighlight();
bool envDrawPageBorder();      // true when bit 0x20 is clear
bool envHighlightMargin();
bool envHighlightRequired();
