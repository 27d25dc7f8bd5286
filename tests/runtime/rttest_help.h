// Small helpers shared by the runtime tests: the order sample's path, the
// texts of the message boxes a recorder saw, and page points in a view's
// device units.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "foundation/map.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wsview.h"

inline std::string orderSample()
{
    std::string path = std::string("Z:") + QUILLVANE_SOURCE_DIR + "/samples/order.qz";
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

inline std::string boxTexts(const MsgRecorder& rec)
{
    std::string all;
    for (const RecordedBox& b : rec.boxes()) all += "[" + b.text + "]";
    return all;
}

// The client point of a page point under the window's mapping.
inline POINT devPoint(HWND view, int32_t x, int32_t y)
{
    dcPushMapping();
    wsSelectMapping(view);
    POINT p = {dcPageToDevX(x), dcPageToDevY(y)};
    dcPopMapping();
    return p;
}
