// Favourites: the container, its seed list and the records' paths.
#include "shell/fav.h"
#include <cstdio>
#include <cstring>
#include "foundation/appenv.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "store/olb.h"

namespace {
// Keeps one favourites library open in g_lib, with the command a choice is to post. favOpen closes
// the former library, opens the container and, when its file does not exist yet, creates it and
// fills it from the seed list. favReadSeed only parses; favImportList checks the files and appends
// the records, whose paths favRecordPath later reads back.
GmHandle g_lib = nullptr;
int g_command = kFavCmdOpen;
const uint32_t kSeedMax = 1 << 20;

// The text is whole or empty: a file that can't be opened, is over 1 MiB or is read short gives an
// empty string, which yields no seed lines.
std::string readAll(const char* path)
{
    std::string text;
    uint32_t size = 0;
    HANDLE f = flOpenReadEx(path, &size, false);
    if (f == INVALID_HANDLE_VALUE) return text;
    if (size > 0 && size <= kSeedMax) {
        text.resize(size);
        if (flRead(f, &text[0], size) != size) text.clear();
    }
    flClose(f);
    return text;
}
}  // namespace

int favGetCommand() { return g_command; }

std::vector<std::pair<std::string, std::string>> favReadSeed(const char* seedList, const char* section,
                                                            const char* home)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::string text = readAll(seedList);
    std::string head = std::string("[") + section + "]";
    bool inSection = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        // The C-string calls below would stop at an embedded NUL and see only part of the line.
        if (line.find('\0') != std::string::npos) continue;
        if (!line.empty() && line[0] == '[') {
            inSection = _stricmp(line.c_str(), head.c_str()) == 0;
            continue;
        }
        if (!inSection || line.empty() || line.size() > kFavLineMax) continue;
        // "Letter::forms\a.qz" splits at 6 into the name "Letter" and the file "forms\a.qz"; a
        // line that starts with "::" has no name and is skipped.
        size_t sep = line.find("::");
        if (sep == std::string::npos || sep == 0) continue;
        std::string name = line.substr(0, sep), file = line.substr(sep + 2);
        if (file.empty() || file.size() >= kFlPathMax) continue;
        char full[kFlPathMax];
        if (flIsAbsolutePath(file.c_str())) {
            snprintf(full, sizeof full, "%s", file.c_str());
        } else if (!home || !flJoinPath(full, home, file.c_str())) {
            continue;
        }
        // Names are cut to 31 characters, which with the NUL fill the 32-byte name buffers of the
        // chooser.
        if (name.size() > 31) name.resize(31);
        out.emplace_back(name, full);
    }
    return out;
}

void favImportList(HWND owner, GmHandle lib, const char* seedList, const char* section)
{
    char home[kFlPathMax] = "";
    appGetHomeDir(home);
    char seedPath[kFlPathMax];
    if (flIsAbsolutePath(seedList))
        snprintf(seedPath, sizeof seedPath, "%s", seedList);
    else if (!flJoinPath(seedPath, home, seedList))
        return;
    for (const auto& entry : favReadSeed(seedPath, section, home)) {
        if (!flExists(entry.second.c_str())) continue;
        GmHandle record = gmPrefixFromStr(entry.second.c_str());
        if (!record) continue;
        olbAppendObj(owner, lib, record, entry.first.c_str());
        gmFree(record);
    }
}

bool favOpen(HWND owner, const char* container, int commandId, const char* seedList, const char* section)
{
    favClose();
    char path[kFlPathMax];
    char home[kFlPathMax] = "";
    appGetHomeDir(home);
    if (flIsAbsolutePath(container))
        snprintf(path, sizeof path, "%s", container);
    else if (!flJoinPath(path, home, container))
        return false;
    char filter[64] = "Favorite FormStore(*.FAV)|*.fav|";
    // The system wants NULs between the filter's parts and an extra one at the end; the zeroed
    // rest of the array supplies that last one.
    for (char* p = filter; *p; ++p)
        if (*p == '|') *p = 0;
    g_lib = olbNewLib(owner, kOlbKind, nullptr, "flname", filter, "fav", path);
    if (!g_lib) return false;
    g_command = commandId;
    // Seeding is tied to creating the file, so favourites the user removed don't come back at the
    // next start. If the file can't be created, the library stays open without seeds.
    if (!flExists(path)) {
        if (olbCreateFile(owner, g_lib, path) <= 0) return true;
        favImportList(owner, g_lib, seedList, section);
    }
    return true;
}

void favClose()
{
    if (g_lib) olbFreeLib(g_lib);
    g_lib = nullptr;
}

GmHandle favGetLib() { return g_lib; }

// A record is a 32-bit length that counts its own 4 bytes, then the path: length 12 leaves at most
// 8 bytes of text.
bool favRecordPath(GmHandle record, char* out)
{
    out[0] = 0;
    uint32_t size = gmSize(record);
    if (size < 5) return false;
    GmLock<unsigned char> p(record);
    if (!p) return false;
    int32_t length;
    memcpy(&length, p.get(), 4);
    // The length is read as signed, so negative values fail the first test before the cast could
    // make them large.
    if (length <= 4 || static_cast<uint32_t>(length) > size) return false;
    const char* text = reinterpret_cast<const char*>(p.get() + 4);
    size_t n = strnlen(text, static_cast<size_t>(length - 4));
    // A path that is too long is refused, not cut, since a shortened path would name another file.
    if (n == 0 || n >= static_cast<size_t>(kFlPathMax)) return false;
    memcpy(out, text, n);
    out[n] = 0;
    return true;
}
