// Drawing-file references: the settings of the record (or the defaults)
// handed to the drawing-file interface, then the drawing request.
#include "graphics/imgfile.h"
#include "model/stubs.h"

int imgDrawDwgFile(HWND, HDC dc, const ObjRec* r, const char* name, const PageRect* rect)
{
    int32_t width = r ? r->lineWidth : 0;
    int32_t pen = r ? r->lineColor : 0, fill = r ? r->fillColor : 0, frame = r ? r->backColor : 0xFFFFFF;
    PageRect rc = *rect;
    int32_t in = (width + 1) / 2;
    rc.left += in;
    rc.top += in;
    rc.right -= in;
    rc.bottom -= in;
    dwgCall(dc, 4, &width, nullptr, nullptr);
    dwgCall(dc, 7, &pen, nullptr, nullptr);
    dwgCall(dc, 6, &fill, nullptr, nullptr);
    if (r && r->fillKind) dwgCall(dc, 5, &frame, nullptr, nullptr);
    return dwgCall(dc, kDwgDrawFile, nullptr, name, &rc);
}

