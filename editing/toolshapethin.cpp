// The drawing tools' shape parameters.
#include "editing/toolshapethin.h"

ToolShapeParams* edGetToolShapeParams()
{
    static ToolShapeParams params = {};
    return &params;
}
