// The drawing tools' shape parameters.
#include "editing/toolshape.h"

ToolShapeParams* edGetToolShapeParams()
{
    static ToolShapeParams params = {};
    return &params;
}
