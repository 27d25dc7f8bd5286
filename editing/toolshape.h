// The drawing tools' shape parameters: one set for the program.
#pragma once
#include <cstdint>

// One set for the program: written when a tool is chosen, read when the
// object is made.
struct ToolShapeParams {
    int16_t nodes;          // star and polygon tools
    int16_t innerPercent;   // star tool
    double cornerRatio;     // rounded rectangles: 0.25, 0.4 or 0.6; 0 takes 1/6
};

ToolShapeParams* edGetToolShapeParams();
