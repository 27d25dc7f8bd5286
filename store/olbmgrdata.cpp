/*
 * Holds the grid settings for new views, finds a free place for a new view, and converts log items
 * to and from packed bytes. The settings live in one shared g_geom, which the parser and the
 * setter change and the formatter reads. olbLogBuildList and olbLogParseList must agree on the
 * byte layout, so a change to one needs the same change in the other.
 */
#include "store/olbmgrdata.h"
#include <cstdio>
#include <cstring>

const char kOlbLogType[] = "OLBLOG";
const char kOlbLogVersion[] = "1.0";

namespace {
OlbMgrGeom g_geom = {kOlbMgrCellDefault, kOlbMgrColsDefault, kOlbMgrRowsDefault};

void put32(std::vector<uint8_t>* v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; ++i) (*v)[at + i] = static_cast<uint8_t>(x >> (8 * i));
}
// The top byte is widened to unsigned first, since shifting it as an int could reach the sign bit.
uint32_t get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
}  // namespace

OlbMgrGeom olbMgrGetGeom() { return g_geom; }
void olbMgrSetGeom(const OlbMgrGeom& g) { g_geom = g; }

void olbMgrParseSettings(const char* text)
{
    int cell = 0, cols = 0, rows = 0;
    // Reading into locals keeps g_geom untouched when fewer than three numbers are found.
    if (!text || sscanf(text, "%d, %d, %d", &cell, &cols, &rows) != 3) return;
    g_geom.cell = cell >= kOgwCellMin && cell <= kOgwCellMax ? cell : kOlbMgrCellDefault;
    g_geom.cols = cols >= 1 && cols <= kOgwGridMax ? cols : kOlbMgrColsDefault;
    g_geom.rows = rows >= 1 && rows <= kOgwGridMax ? rows : kOlbMgrRowsDefault;
}

void olbMgrFormatSettings(char* out)
{
    snprintf(out, 32, "%d, %d, %d", static_cast<int>(g_geom.cell), static_cast<int>(g_geom.cols),
             static_cast<int>(g_geom.rows));
}

void olbMgrCascadeRect(RECT* r, const RECT& work, const POINT* corners, int n, int sbWidth)
{
    if (!r) return;
    const LONG w = r->right - r->left, h = r->bottom - r->top;
    POINT tl = {r->left, r->top};
    // A corner outside the work area moves the rectangle to 0, 0 before the search.
    if (!PtInRect(&work, tl)) OffsetRect(r, -r->left, -r->top);
    int from = 0;
    for (int tries = 0; tries < kOlbCascadeTries; ++tries) {
        int found = -1;
        for (int i = from; i < n; ++i)
            if (corners[i].x == r->left && corners[i].y == r->top) {
                found = i;
                break;
            }
        if (found < 0) break;
        OffsetRect(r, sbWidth, sbWidth);
        if (r->left > work.right - w) OffsetRect(r, (work.right - w) - r->left, 0);
        if (r->top > work.bottom - h) OffsetRect(r, 0, -r->top);
        // The search goes on behind the corner just hit. With corners (0,0) and (17,17) and a
        // width of 17, a view at (0,0) moves to (17,17), then to (34,34), and stops there.
        from = found + 1;
    }
}

std::vector<uint8_t> olbLogBuildList(const std::vector<OlbLogItem>& items)
{
    std::vector<uint8_t> v;
    if (items.empty()) return v;
    v.assign(kOlbLogListHead, 0);
    for (const OlbLogItem& it : items) {
        const size_t at = v.size();
        // The minimum already counts the NUL: a path of 10 characters gives 83 + 10 = 93 bytes.
        // The zero fill of resize supplies that NUL.
        const size_t len = kOlbLogItemMin + it.path.size();
        v.resize(at + len, 0);
        put32(&v, at, static_cast<uint32_t>(len));
        const LONG rc[4] = {it.rect.left, it.rect.top, it.rect.right, it.rect.bottom};
        for (int i = 0; i < 4; ++i) put32(&v, at + 6 + 4 * i, static_cast<uint32_t>(rc[i]));
        OgwSettings s = it.settings;
        // Handles mean nothing outside the running program, so they are cleared in the copy.
        s.lib = nullptr;
        s.hdr = nullptr;
        s.opened = nullptr;
        memcpy(&v[at + 22], &s, sizeof s);
        memcpy(&v[at + kOlbLogItemFixed], it.path.data(), it.path.size());
    }
    put32(&v, 0, static_cast<uint32_t>(v.size()));
    const uint16_t count = static_cast<uint16_t>(items.size());
    v[6] = static_cast<uint8_t>(count);
    v[7] = static_cast<uint8_t>(count >> 8);
    return v;
}

bool olbLogParseList(const uint8_t* p, uint32_t n, std::vector<OlbLogItem>* out)
{
    if (!p || n < kOlbLogListHead) return false;
    uint32_t total = get32(p);
    const int16_t count = static_cast<int16_t>(p[6] | p[7] << 8);
    if (total < kOlbLogListHead || count < 0) return false;
    // A total larger than the data is cut down, so that later checks keep reads within the n
    // bytes.
    if (total > n) total = n;
    uint32_t at = kOlbLogListHead;
    for (int16_t i = 0; i < count; ++i) {
        // at stays within total, so this unsigned subtraction cannot wrap.
        if (total - at < kOlbLogItemMin) break;
        const uint32_t len = get32(p + at);
        if (len < kOlbLogItemMin || len > total - at) break;
        const uint8_t* item = p + at;
        const void* nul = memchr(item + kOlbLogItemFixed, 0, len - kOlbLogItemFixed);
        if (!nul) break;
        OlbLogItem it;
        int32_t rc[4];
        memcpy(rc, item + 6, sizeof rc);
        it.rect = RECT{rc[0], rc[1], rc[2], rc[3]};
        memcpy(&it.settings, item + 22, sizeof it.settings);
        it.settings.lib = nullptr;
        it.settings.hdr = nullptr;
        it.settings.opened = nullptr;
        it.path.assign(reinterpret_cast<const char*>(item + kOlbLogItemFixed));
        // Items read before a bad one stay in the list, and the result is still true.
        out->push_back(it);
        at += len;
    }
    return true;
}
