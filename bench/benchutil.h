// Shared pieces of the bench programs: a clock, medians, shapes, and boxes
// printed instead of shown.
#pragma once
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include "model/obj.h"
#include "model/objtree.h"

inline double benchNow()
{
    static LARGE_INTEGER freq = {};
    if (!freq.QuadPart) QueryPerformanceFrequency(&freq);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(freq.QuadPart);
}

inline double benchMedian(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// No one is there to answer a box: it is printed instead.
inline int benchPrintBox(HWND, const char* text, const char* caption, unsigned)
{
    fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    return IDOK;
}

// A named, filled shape of the given type with 8 bytes of shape data.
inline GmHandle benchShape(int16_t type, int n, int32_t cx, int32_t cy, int32_t w, int32_t h,
                           int32_t fill)
{
    GmHandle obj = gmNewCounted(kObHeaderSize + 8);
    if (!obj) return nullptr;
    {
        GmLock<ObjRec> r(obj);
        r->type = type;
        r->layer = 1;
        r->cx = cx;
        r->cy = cy;
        r->width = w;
        r->height = h;
        r->lineWidth = 15;
        r->lineColor = 0;
        r->fillKind = kFillSolid;
        r->fillColor = fill;
        r->backColor = 0x00FFFFFF;
        r->xScale = kObScaleOne;
        r->yScale = kObScaleOne;
        // A box keeps its unturned size in its type data; without it the
        // bench would time shapes drawn at no size.
        int32_t size[2] = {w, h};
        memcpy(reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize, size, sizeof size);
    }
    char name[32];
    snprintf(name, sizeof name, "Shape%d", n);
    return obSetName(obj, name);
}
