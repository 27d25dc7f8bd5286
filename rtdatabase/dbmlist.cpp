// The form's database list: parsing, packing and the lookups.
#include "rtdatabase/dbmlist.h"
#include <cstdio>
#include <cstring>
#include <set>
#include "foundation/flpath.h"
#include "foundation/gmtext.h"
#include "workspace/wspage.h"

namespace {
// Turns the packed list block into a vector of items and back, and answers lookups by name and
// path on that vector. Adding and removing parse the block, edit the vector and pack a new block;
// the old one is freed only when that succeeded, so callers must go on with the handle returned.
// Paths inside the form's folder are stored relative to it and made absolute again for comparing.
// Numbers are copied out of the bytes because items follow each other without padding and may
// start at any address.
template <class T>
T at(const uint8_t* p)
{
    T v;
    memcpy(&v, p, sizeof v);
    return v;
}

// One item's bytes.
std::vector<uint8_t> itemBytes(const DbmItem& it)
{
    // The 3 counts the closing NULs: name "A", path "a.xdb" and an empty third text give 8 + 1 + 5
    // + 0 + 3 = 17 bytes.
    const size_t n = kDbmItemFixed + it.name.size() + it.path.size() + it.third.size() + 3;
    std::vector<uint8_t> b(n, 0);
    const uint32_t len = static_cast<uint32_t>(n);
    const int16_t kind = kDbmItemKind;
    memcpy(&b[0], &len, 4);
    memcpy(&b[4], &kind, 2);
    b[6] = it.removed ? 1 : 0;
    b[7] = it.mismatch ? 1 : 0;
    size_t o = kDbmItemFixed;
    // Stepping one byte past each text leaves a zero from the initial fill as its NUL.
    for (const std::string* s : {&it.name, &it.path, &it.third}) {
        memcpy(&b[o], s->data(), s->size());
        o += s->size() + 1;
    }
    return b;
}

// Parses one item at p (held bytes); false when damaged.
bool parseItem(const uint8_t* p, uint32_t held, DbmItem* out, uint32_t* length)
{
    // The smallest item is 11 bytes: the fixed part and three empty texts. Testing this first
    // makes the fixed fields readable.
    if (held < kDbmItemFixed + 3) return false;
    const uint32_t len = at<uint32_t>(p);
    if (len < kDbmItemFixed + 3 || len > held || at<int16_t>(p + 4) != kDbmItemKind) return false;
    out->removed = p[6] != 0;
    out->mismatch = p[7] != 0;
    const char* s = reinterpret_cast<const char*>(p + kDbmItemFixed);
    size_t left = len - kDbmItemFixed;
    std::string* parts[] = {&out->name, &out->path, &out->third};
    for (std::string* part : parts) {
        const size_t n = strnlen(s, left);
        // strnlen answers left when it finds no NUL, so this refuses an unterminated text. It also
        // refuses a text for which no bytes remain, where both are 0.
        if (n >= left) return false;
        part->assign(s, n);
        s += n + 1;
        left -= n + 1;
    }
    *length = len;
    return true;
}
}  // namespace

std::vector<DbmItem> dbmParse(GmHandle list)
{
    std::vector<DbmItem> out;
    if (!list) return out;
    GmLock<uint8_t> p(list);
    const uint32_t held = gmSize(list);
    if (!p || held < kDbmListHead) return out;
    uint32_t total = at<uint32_t>(p.get());
    if (total < kDbmListHead || at<int16_t>(p.get() + 4) != kDbmListKind) return out;
    // A stated total beyond the block is cut to the bytes held, so a truncated list still yields
    // its whole items.
    if (total > held) total = held;
    const int16_t count = at<int16_t>(p.get() + 6);
    uint32_t o = kDbmListHead;
    // Ends at the count, at the total or at the first damaged item, whichever comes first; the
    // items read before stay. A negative count yields none.
    for (int16_t i = 0; i < count && o < total; ++i) {
        DbmItem it;
        uint32_t len = 0;
        if (!parseItem(p.get() + o, total - o, &it, &len)) break;
        out.push_back(it);
        o += len;
    }
    return out;
}

GmHandle dbmPackItems(const std::vector<DbmItem>& items)
{
    std::vector<uint8_t> b(kDbmListHead, 0);
    for (const DbmItem& it : items) {
        const std::vector<uint8_t> x = itemBytes(it);
        b.insert(b.end(), x.begin(), x.end());
    }
    const uint32_t total = static_cast<uint32_t>(b.size());
    // The count field is a signed 16-bit number, so a larger count is capped instead of turning
    // negative.
    const int16_t kind = kDbmListKind, count = static_cast<int16_t>(items.size() > 32767 ? 32767 : items.size());
    memcpy(&b[0], &total, 4);
    memcpy(&b[4], &kind, 2);
    memcpy(&b[6], &count, 2);
    return gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
}

GmHandle dbmNewList() { return dbmPackItems({}); }

namespace {
// The folder of the page window's form with its final "\\"; empty when the
// form has no file name.
std::string formFolder(HWND page)
{
    char path[kFlPathMax] = "";
    if (!page || !wsGetFileName(page, path) || !path[0]) return std::string();
    flDirOf(path);
    std::string f = path;
    // The final separator makes the prefix test in dbmStoredPath match whole folder names:
    // "C:\forms\" is no prefix of "C:\forms2\a.xdb".
    if (!f.empty() && f.back() != '\\' && f.back() != '/') f += '\\';
    return f;
}

std::string normalized(const std::string& p)
{
    char buf[kFlPathMax] = "";
    // A path too long for the buffer comes back unchanged, as does one that flNormalizePath
    // rejects.
    if (p.size() >= sizeof buf) return p;
    strcpy(buf, p.c_str());
    return flNormalizePath(buf) ? std::string(buf) : p;
}
}  // namespace

std::string dbmStoredPath(HWND page, const char* path)
{
    if (!path || !path[0]) return std::string();
    const std::string folder = formFolder(page);
    const std::string full = normalized(path);
    // With the folder "C:\forms\", the path "C:\Forms\db\a.xdb" is stored as "db\a.xdb". The path
    // must be longer than the folder, or nothing would remain to store.
    if (!folder.empty() && full.size() > folder.size() &&
        CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, full.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                       static_cast<int>(folder.size())) == CSTR_EQUAL)
        return full.substr(folder.size());
    return path;
}

std::string dbmAbsolutePath(HWND page, const std::string& stored)
{
    if (stored.empty() || flIsAbsolutePath(stored.c_str())) return normalized(stored);
    const std::string folder = formFolder(page);
    // Without a form folder a relative path cannot be resolved and is returned as stored.
    return folder.empty() ? stored : normalized(folder + stored);
}

GmHandle dbmNewItem(HWND page, const char* name, const char* path, const char* third)
{
    DbmItem it;
    it.name = name ? name : "";
    it.path = dbmStoredPath(page, path);
    it.third = third ? third : "";
    const std::vector<uint8_t> b = itemBytes(it);
    return gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
}

GmHandle dbmAddItem(GmHandle list, GmHandle item)
{
    // A null list parses as empty, so the item then becomes the first of a new list.
    std::vector<DbmItem> items = dbmParse(list);
    DbmItem it;
    uint32_t len = 0;
    {
        GmLock<uint8_t> p(item);
        // An item that cannot be read leaves the list as it was, and the caller keeps the same
        // handle.
        if (!p || !parseItem(p.get(), gmSize(item), &it, &len)) return list;
    }
    items.push_back(it);
    GmHandle out = dbmPackItems(items);
    // When packing fails the old block is still whole and is returned, so no entries are lost.
    if (!out) return list;
    gmFree(list);
    return out;
}

GmHandle dbmRemoveByName(GmHandle list, const char* name)
{
    std::vector<DbmItem> items = dbmParse(list);
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].removed && lstrcmpiA(items[i].name.c_str(), name ? name : "") == 0) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            GmHandle out = dbmPackItems(items);
            if (!out) return list;
            // Freed only now that the new block exists; the handle passed in is dead after this.
            gmFree(list);
            return out;
        }
    return list;
}

bool dbmItemsHaveName(const std::vector<DbmItem>& items, const char* name)
{
    for (const DbmItem& it : items)
        if (!it.removed && lstrcmpiA(it.name.c_str(), name ? name : "") == 0) return true;
    return false;
}

bool dbmHasName(GmHandle list, const char* name) { return dbmItemsHaveName(dbmParse(list), name); }

int dbmItemsFindPath(HWND page, const std::vector<DbmItem>& items, const char* path)
{
    if (!path || !path[0]) return -1;
    const std::string abs = dbmAbsolutePath(page, path);
    for (size_t i = 0; i < items.size(); ++i) {
        const DbmItem& it = items[i];
        if (it.removed || it.path.empty()) continue;
        // The stored text is tried first, which spares the conversion. Otherwise "db\a.xdb" still
        // matches "C:\forms\db\a.xdb" once both are absolute.
        if (lstrcmpiA(it.path.c_str(), path) == 0) return static_cast<int>(i);
        if (lstrcmpiA(dbmAbsolutePath(page, it.path).c_str(), abs.c_str()) == 0) return static_cast<int>(i);
    }
    return -1;
}

GmHandle dbmFindByPath(HWND page, GmHandle list, const char* path)
{
    const std::vector<DbmItem> items = dbmParse(list);
    const int i = dbmItemsFindPath(page, items, path);
    if (i < 0) return nullptr;
    // The caller gets a separate block, so freeing or changing it does not touch the list.
    const std::vector<uint8_t> b = itemBytes(items[static_cast<size_t>(i)]);
    return gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
}

bool dbmNameByPath(HWND page, GmHandle list, const char* path, std::string* name)
{
    const std::vector<DbmItem> items = dbmParse(list);
    const int i = dbmItemsFindPath(page, items, path);
    if (i < 0) return false;
    if (name) *name = items[static_cast<size_t>(i)].name;
    return true;
}

bool dbmItemsUniqueName(const std::vector<DbmItem>& items, std::string* name)
{
    if (!name) return false;
    if (!dbmItemsHaveName(items, name->c_str())) return true;
    // The names folded once: a list of thousands of "(n)" names is tried
    // without comparing every try with every item.
    auto folded = [](std::string s) {
        if (!s.empty()) CharLowerBuffA(&s[0], static_cast<DWORD>(s.size()));
        return s;
    };
    std::set<std::string> taken;
    // Names of removed items do not count as taken and may be given out again.
    for (const DbmItem& it : items)
        if (!it.removed) taken.insert(folded(it.name));
    // With "Data" and "Data(1)" in the list, "Data" becomes "Data(2)". Each try starts from the
    // name as given, which is overwritten only on success.
    for (int n = 1; n <= kDbmUniqueTries; ++n) {
        char buf[600];
        snprintf(buf, sizeof buf, "%s(%d)", name->c_str(), n);
        if (!taken.count(folded(buf))) {
            *name = buf;
            return true;
        }
    }
    return false;
}

bool dbmUniqueName(GmHandle list, std::string* name) { return dbmItemsUniqueName(dbmParse(list), name); }

GmHandle dbmPackList(GmHandle list)
{
    // Unlike dbmAddItem this does not free the list passed in; the caller then holds two blocks.
    std::vector<DbmItem> items = dbmParse(list), kept;
    for (const DbmItem& it : items)
        if (!it.removed) kept.push_back(it);
    return dbmPackItems(kept);
}
