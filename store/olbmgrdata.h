// The window-free half of the object library manager: the grid settings
// that new views inherit ("ObjLibManager" text), the placement of new views
// and the items of the library log.
//
// Library log: FileHeader "OLBLOG" "1.0", then (when views were open) one
// packed list {u32 total, i16 kind 0, i16 count, items}. Item, 83 + path
// bytes: u32 length, i16 0, 4 x i32 screen rectangle, the 60-byte
// OgwSettings with its handle fields (item offsets 66, 70, 78) zero, the
// library path NUL-terminated.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "store/ogwset.h"

enum { kOlbMgrCellDefault = 48, kOlbMgrColsDefault = 3, kOlbMgrRowsDefault = 5,
       kOlbLogItemFixed = 82, kOlbLogItemMin = 83, kOlbLogListHead = 8, kOlbCascadeTries = 17 };
extern const char kOlbLogType[];      // "OLBLOG"
extern const char kOlbLogVersion[];   // "1.0"

// The manager's geometry for new views.
struct OlbMgrGeom {
    int32_t cell;
    int32_t cols;
    int32_t rows;
};
OlbMgrGeom olbMgrGetGeom();
void olbMgrSetGeom(const OlbMgrGeom& g);
// "%d, %d, %d" (cell size, columns, rows); a value out of range falls back
// to 48, 3 or 5; a text without three numbers keeps the settings.
void olbMgrParseSettings(const char* text);
void olbMgrFormatSettings(char* out);   // out holds 32 bytes

// Placement of a new view: corners are the top-left corners of the open
// views in their order, sbWidth the width of a vertical scroll bar.
void olbMgrCascadeRect(RECT* r, const RECT& work, const POINT* corners, int n, int sbWidth);

struct OlbLogItem {
    RECT rect;
    OgwSettings settings;   // handle fields 0
    std::string path;
};
// The packed list of the items (empty for none).
std::vector<uint8_t> olbLogBuildList(const std::vector<OlbLogItem>& items);
// Reads the items of a packed list of n bytes; reading ends at the first
// item that is shorter than 83 bytes, runs past the list or the bytes, or
// has no NUL in its path. False when the list head itself is unsound.
bool olbLogParseList(const uint8_t* p, uint32_t n, std::vector<OlbLogItem>* out);
