// Typed commands that place objects: "flowobj" (a group's or chain's
// members arranged by the arrangement commands 781-786) and "zip2cell"
// (the object fitted into the table cell under it).
#include "editing/tccmds.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include "foundation/geo.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/opt.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/obxform.h"
#include "tables/tbgeom.h"
#include "tables/tbops.h"

namespace {
const char kFlowNeedsGroup[] = "To use the flowobj command, you must select a group or chain object.";
const char kFlowSyntax[] = "Syntax error in flowobj command.";

// The switches in the order that decides the command, with their commands.
struct FlowSwitch {
    const char* name;
    WPARAM command;
};
const FlowSwitch kFlowSwitches[] = {
    {"D", 781}, {"U", 783}, {"R", 782}, {"L", 784}, {"G", 785}, {"C", 786},
};
const int kFlowRows = sizeof kFlowSwitches / sizeof kFlowSwitches[0];

// Reads up to n numbers separated by blanks or commas; false when fewer
// than n are there or one does not begin like a number.
bool readNumbers(const char* text, double* out, int n)
{
    const char* p = text ? text : "";
    for (int i = 0; i < n; ++i) {
        while (*p == ' ' || *p == ',' || *p == '\t') ++p;
        if (!*p) return false;
        char* end = nullptr;
        out[i] = strtod(p, &end);
        if (end == p) return false;
        p = end;
    }
    return true;
}
}  // namespace

int tcFlowObj(HWND ws, GmHandle sel, const char* args)
{
    const int16_t type = obGetType(sel);
    if (type != kObtGroup && type != kObtChain) {
        msgError(ws, kFlowNeedsGroup);
        return 1;
    }
    std::string text = args ? args : "";
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        SendMessageA(ws, WM_COMMAND, 781, 0);
        return 1;
    }
    OptEntry table[kFlowRows] = {};
    for (int i = 0; i < kFlowRows; ++i) strcpy(table[i].name, kFlowSwitches[i].name);
    int16_t found = 0, error = 0;
    const char* rest = optParse(&text[0], table, kFlowRows, &found, &error);
    optFreeParams(table, kFlowRows);
    if (error) {
        msgError(ws, kFlowSyntax);
        return 0;
    }
    WPARAM command = 0;
    for (int i = 0; i < kFlowRows && !command; ++i)
        if (table[i].found) command = kFlowSwitches[i].command;
    // Words that are no switch name no arrangement.
    if (!command) return 0;
    int32_t hgap = 0, vgap = 0;
    if (rest) {
        double v[2] = {0, 0};
        const bool both = command == 785;
        if (!readNumbers(rest, v, both ? 2 : 1)) {
            msgError(ws, kFlowSyntax);
            return 0;
        }
        if (both) {
            hgap = unToPageX(v[0]);
            vgap = unToPageY(v[1]);
        } else if (command == 781 || command == 783) {
            vgap = unToPageY(v[0]);
        } else {
            hgap = unToPageX(v[0]);
        }
    }
    SendMessageA(ws, WM_COMMAND, command,
                 static_cast<LPARAM>(MAKELONG(static_cast<WORD>(hgap), static_cast<WORD>(vgap))));
    return 1;
}

namespace {
int64_t areaOf(const PageRect& r)
{
    return static_cast<int64_t>(r.right - r.left) * static_cast<int64_t>(r.bottom - r.top);
}

// The first table drawn before the object whose rectangle meets the given
// one; none when there is none.
GmHandle tableUnder(GmHandle obj, const PageRect& probe)
{
    int budget = 1000000;
    for (GmHandle h = obGetPrev(obj); h && --budget > 0; h = obGetPrev(h)) {
        if (obGetType(h) != kObtTable) continue;
        PageRect r;
        obGetRect(h, &r);
        if (rcOverlaps(&r, &probe)) return h;
    }
    return nullptr;
}

// The cell that holds the probe rectangle, or the one with the largest
// overlap (the first of equals), columns outer and rows inner; false when
// no cell overlaps.
bool bestCell(GmHandle table, const PageRect& probe, PageRect* out)
{
    const int16_t columns = tbGetColCount(table), rows = tbGetRowCount(table);
    int64_t best = 0;
    bool any = false;
    for (int16_t c = 0; c < columns; ++c) {
        for (int16_t r = 0; r < rows; ++r) {
            PageRect cell;
            if (!tbGetCellRect(table, c, r, &cell)) continue;
            if (rcInside(&probe, &cell)) {
                *out = cell;
                return true;
            }
            PageRect common;
            if (!rcIntersect(&common, &probe, &cell)) continue;
            const int64_t area = areaOf(common);
            if (area > best) {
                best = area;
                *out = cell;
                any = true;
            }
        }
    }
    return any;
}
}  // namespace

int tcZipToCell(HWND ws, GmHandle sel, const char* args)
{
    if (!sel) return 1;
    PageRect own;
    obGetRect(sel, &own);
    const bool line = obGetType(sel) == kObtLine;
    const bool vertical = line && own.left == own.right;
    const bool horizontal = line && !vertical && own.top == own.bottom;
    // A line has no area: its probe is one unit thick.
    PageRect probe = own;
    if (horizontal) probe.bottom += 1;
    if (vertical) probe.right += 1;
    GmHandle table = tableUnder(sel, probe);
    if (!table) return 1;
    PageRect cell;
    if (!bestCell(table, probe, &cell)) return 1;
    if (horizontal) {
        cell.top = own.top;
        cell.bottom = own.top;
    } else if (vertical) {
        cell.left = own.left;
        cell.right = own.left;
    }
    return obFitToRect(sel, &cell) ? 1 : 0;
}
