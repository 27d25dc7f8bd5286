// The sample form's "Tables" page as the table program tests meet it:
// qzedit started on a copy of the sample and turned to that page, the page
// seen whole, the 3 x 4 table's alternate-row band (rows 1 and 3, from
// (720, 1200) to (5040, 2640) on the page) giving the mapping from page
// units to client pixels, the caret of an open cell, and the saved table
// read back with the model's readers.
#pragma once
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "model/frm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "richtext/txcode.h"
#include "tables/tbblock.h"
#include "tables/tbkinds.h"
#include "tables/tbops.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progprobe.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

namespace sampletable {

// Page units to client pixels from the table's alternate-row band, whose
// corner is (720, 1200) on the page.
struct Mapping {
    double ox, oy, sx, sy;
    POINT client(int32_t x, int32_t y) const
    {
        return POINT{static_cast<LONG>(ox + (x - 720) * sx + 0.5), static_cast<LONG>(oy + (y - 1200) * sy + 0.5)};
    }
    // A page rectangle in client pixels.
    RECT area(int32_t l, int32_t t, int32_t r, int32_t b) const
    {
        const POINT a = client(l, t), z = client(r, b);
        return RECT{a.x, a.y, z.x, z.y};
    }
    // The band is 4320 wide (three columns of 1440) and 1440 high (rows 1 to 3).
    static Mapping ofBand(const RECT& band)
    {
        return Mapping{static_cast<double>(band.left), static_cast<double>(band.top),
                       (band.right - band.left) / 4320.0, (band.bottom - band.top) / 1440.0};
    }
};

// The sample's alternate-row colour.
const uint32_t kAltRow = 0xE0F0FF;

struct TableUser : designuser::PageUser {
    explicit TableUser(const char* tag) : PageUser(tag) {}

    // The caret of the page view; empty when the view has none.
    RECT caret() const
    {
        GUITHREADINFO gi = {};
        gi.cbSize = sizeof gi;
        const DWORD tid = GetWindowThreadProcessId(pageView(), nullptr);
        if (!GetGUIThreadInfo(tid, &gi) || gi.hwndCaret != pageView()) return RECT{0, 0, 0, 0};
        return gi.rcCaret;
    }
    bool caretIn(const RECT& area) const
    {
        const RECT c = caret();
        return c.right > c.left && c.left >= area.left && c.left < area.right && c.top >= area.top - 2 &&
               c.top < area.bottom;
    }
    bool keys(const std::string& strokes) const
    {
        front();
        return progtest::typeKeys(frame, strokes);
    }

    // Started on the file and turned to its fifth page, "Tables".
    bool openTables(const std::string& path)
    {
        if (!start("\"" + path + "\"")) return false;
        WaitForInputIdle(pi.hProcess, 10000);
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        int asked = 0;
        return designuser::poll([&] {
            if (asked++ % 20 == 0) progtest::postCommand(pageView(), 619, 4);
            return doc && designuser::windowTextOf(doc).find("Page 5 of 5") != std::string::npos;
        });
    }

    // The alternate-row band's box, once it stays the same five looks
    // running; every zoomEvery looks the whole page is asked for (0: never).
    bool steadyBand(RECT* band, int zoomEvery)
    {
        RECT last = {1, 1, 1, 1};
        int still = 0, looks = 0;
        return designuser::poll([&] {
            if (zoomEvery && looks++ % zoomEvery == 0) SendMessageA(pageView(), WM_COMMAND, 189, 0);
            front();
            moveAside();
            const bool seen =
                progtest::boxOf(progtest::grabClient(pageView()), kAltRow, 0, band) && band->right - band->left > 100;
            still = seen && EqualRect(band, &last) ? still + 1 : 0;
            last = *band;
            return still >= 5;
        }, 2 * progtest::kPatience);
    }

    // Saves with the File menu's Save; true once the file was written again
    // and reads back (ready tells).
    bool save(const std::string& path, const std::function<bool()>& ready)
    {
        const ULONGLONG before = designuser::writeTime(path);
        Sleep(20);
        post(102);
        return designuser::poll([&] { return designuser::writeTime(path) != before && ready(); });
    }

    // The menu items of those ids as the user meets them when their popups
    // open: "id:1" for each one lit, "id:0" greyed, "id:-" when the menus
    // have none.
    std::string lit(std::initializer_list<int> ids)
    {
        progtest::Probe probe;
        if (!probe.attach(frame)) return "no probe";
        const std::vector<progtest::MenuItem> menu = probe.menu();
        std::string out;
        for (int id : ids) {
            auto it = std::find_if(menu.begin(), menu.end(), [&](const progtest::MenuItem& m) { return m.id == id; });
            out += (out.empty() ? "" : " ") + std::to_string(id) + ":" + (it == menu.end() ? "-" : it->grey ? "0" : "1");
        }
        return out;
    }
};

// Pixels of exactly that colour in the client area.
inline int countIn(const progtest::Shot& s, const RECT& area, uint32_t rgb)
{
    int n = 0;
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, s.h); ++y)
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, s.w); ++x) n += s.at(x, y) == rgb;
    return n;
}

// A rectangle less a margin on every side.
inline RECT inside(const RECT& r, int margin)
{
    return RECT{r.left + margin, r.top + margin, r.right - margin, r.bottom - margin};
}

// Calls read with the areas of the saved table named "Table" on the
// "Tables" page; false when the file or the table could not be read.
inline bool readSavedTable(const std::string& path, const std::function<void(const TbAreas&)>& read)
{
    bool found = false;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 4, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h && !found; h = obGetNext(h)) {
        char n[32] = "";
        obGetName(h, n);
        if (strcmp(n, "Table") != 0) continue;
        GmLock<ObjRec> r(h);
        TbAreas a;
        if (!r || !tbAreasOf(r.get(), &a)) break;
        read(a);
        found = true;
    }
    frmFree(form);
    return found;
}

inline bool validCell(const TbAreas& a, int c, int r)
{
    return c >= 0 && r >= 0 && c < a.head->columns && r < a.head->rows;
}

// A cell's characters without the rich text's codes and line ends.
inline std::string cellText(const TbAreas& a, int c, int r)
{
    if (!validCell(a, c, r)) return "";
    const TbCell& x = a.cells[r * a.head->columns + c];
    if (x.textOffset < 0 || x.textOffset >= a.head->textBytes) return "";
    std::string s(a.texts + x.textOffset, static_cast<size_t>(txstrlen(a.texts + x.textOffset)));
    txStripAllCodes(&s[0]);
    s.resize(static_cast<size_t>(txstrlen(s.c_str())));
    s.erase(std::remove_if(s.begin(), s.end(), [](char ch) { return static_cast<unsigned char>(ch) < 32; }),
            s.end());
    return s;
}

// A cell's equation; empty for a cell without one.
inline std::string cellEquation(const TbAreas& a, int c, int r)
{
    if (!validCell(a, c, r)) return "";
    const TbCell& x = a.cells[r * a.head->columns + c];
    if (x.extraOffset < 0 || x.extraOffset >= a.head->extraBytes) return "";
    char eq[256] = "";
    tbExtraGetEquation(eq, sizeof eq, a.extras + x.extraOffset);
    return eq;
}

}  // namespace sampletable
