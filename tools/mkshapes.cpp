// The sample object library: nine shapes, packed and stored by the store.
#include "tools/mkshapes.h"
#include <windows.h>
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/obpack.h"
#include "store/olb.h"

// Writes a library file in one pass over a fixed table. The old file is deleted and an empty
// library created first; each row then becomes an object that is packed, appended under its name
// and freed before the next row. The result is true only when every row was stored.
GmHandle mkShape(int16_t type, const char* name, int32_t cx, int32_t cy, int32_t w, int32_t h, int32_t fill);

bool writeShapesLibrary(const std::string& path)
{
    CreateDirectoryA(path.substr(0, path.find_last_of("\\/")).c_str(), nullptr);
    DeleteFileA(path.c_str());
    GmHandle lib = olbNewLib(nullptr, kOlbKind, nullptr, "OLB", nullptr, "olb", path.c_str());
    if (!lib || olbCreateFile(nullptr, lib, path.c_str()) != 1) {
        olbFreeLib(lib);
        return false;
    }
    static const struct {
        int16_t type;
        const char* name;
        int32_t w, h, fill;
    } kShapes[] = {
        {kObtRectangle, "Square", 1440, 1440, 0x00E0C8A0}, {kObtEllipse, "Circle", 1440, 1440, 0x004080FF},
        {kObtRectangle, "Wide", 2160, 1080, 0x0080FF80},   {kObtEllipse, "Oval", 2160, 1080, 0x00FF8080},
        {kObtRectangle, "Tall", 1080, 2160, 0x0080C0FF},   {kObtEllipse, "Egg", 1080, 1800, 0x00C080FF},
        {kObtRectangle, "Bar", 2880, 720, 0x00404040},     {kObtEllipse, "Dot", 720, 720, 0x000000C0},
        {kObtRectangle, "Block", 1800, 1800, 0x00008000},
    };
    bool ok = true;
    for (const auto& s : kShapes) {
        GmHandle obj = mkShape(s.type, s.name, 2000, 2000, s.w, s.h, s.fill);
        GmHandle packed = obj ? obPackTree(obj) : nullptr;
        // After one failure ok stays false and the short circuit skips all later appends, but the
        // loop still frees what it builds. If the third append fails, the first two rows are
        // already stored and the file is left behind.
        ok = ok && packed && olbAppendObj(nullptr, lib, packed, s.name) == 1;
        gmFree(packed);
        obFreeTree(obj);
    }
    olbFreeLib(lib);
    return ok;
}
