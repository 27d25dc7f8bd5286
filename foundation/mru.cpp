// Recent-file lists in the settings store.
#include "foundation/mru.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/cfg.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/str.h"

namespace {
// Keeps ordered lists of paths as numbered settings, value 1 being the most recent. Lookups, menus
// and edits all start from currentPaths, which drops files that no longer exist and writes the
// shortened list back; edits then change that copy in memory and store it whole with writePaths.
// No list is held between calls. Only g_fileList persists, the first menu id and the length of the
// program's own list, so mruInit must run before the File functions wherever its defaults do not
// fit.
typedef std::vector<std::string> Paths;

// Prefix "File" and 1 give "File1". Cutting the prefix to 40 characters leaves room for any int in
// the callers' 64 bytes, so two prefixes must differ within their first 40 characters.
void valueName(char* out, const char* prefix, int i)
{
    snprintf(out, 64, "%.40s%d", prefix ? prefix : "", i);
}

// Values 1 ... n that name existing files; *stale counts those that do not.
Paths readPaths(const char* prefix, int16_t n, int* stale)
{
    Paths list;
    *stale = 0;
    for (int i = 1; i <= n; ++i) {
        char name[64], value[kCfgMaxText];
        valueName(name, prefix, i);
        // The store cannot tell an empty value from an absent one: both are
        // skipped, so a compacted list is not rewritten on every read.
        if (cfgGetStr(name, value) <= 0) continue;
        // With values a, a missing file and c, the list becomes a, c and *stale is 1: positions in
        // the list are not value numbers.
        if (flExists(value)) list.push_back(value);
        else ++*stale;
    }
    return list;
}

// Blank entries use up no number, so the stored values stay contiguous. Two paths with n = 4 fill
// values 1 and 2 and empty 3 and 4, which readPaths then skips.
void writePaths(const char* prefix, int16_t n, const Paths& list)
{
    int next = 1;
    for (const std::string& p : list) {
        if (next > n) break;
        if (p.empty()) continue;
        char name[64];
        valueName(name, prefix, next++);
        cfgSetStr(name, p.substr(0, kFlPathMax).c_str());
    }
    for (; next <= n; ++next) {
        char name[64];
        valueName(name, prefix, next);
        cfgSetStr(name, "");
    }
}

Paths currentPaths(const char* prefix, int16_t n)
{
    int stale = 0;
    Paths list = readPaths(prefix, n, &stale);
    // Only missing files cause a write; a gap left by an empty value is closed in the returned
    // list but stays in the store.
    if (stale > 0) writePaths(prefix, n, list);
    return list;
}

// Empty pieces are dropped, so "a\r\rb\r" gives a and b. When the lock yields nothing the result
// is empty, and mruWrite then clears all n values.
Paths splitPaths(GmHandle list)
{
    Paths out;
    GmLock<char> p(list);
    if (!p) return out;
    // The block's size bounds the scan, in case the text fills the block without a terminator.
    std::string text(p.get(), strnlen(p.get(), gmSize(list)));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(kMruDelim, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Windows file names ignore case, so spellings that differ only in case count as one entry.
bool sameIgnoringCase(const std::string& a, const char* b) { return _stricmp(a.c_str(), b) == 0; }

// Normalises in place; false when nothing is left.
bool normalise(char* path)
{
    if (!path || !*path) return false;
    flNormalizePath(path);
    return *path != '\0';
}

// The buffer must hold kFlPathMax bytes; a longer path is cut to leave room for the terminator.
void copyOut(char* buffer, const std::string& s)
{
    size_t n = s.size() < kFlPathMax - 1 ? s.size() : kFlPathMax - 1;
    memcpy(buffer, s.data(), n);
    buffer[n] = '\0';
}

struct FileList {
    int16_t firstId = kMruFirstId;
    int16_t n = kMruCount;
};
FileList g_fileList;
const char kFilePrefix[] = "File";
}  // namespace

// Each path, the last included, is followed by the delimiter; splitPaths ignores the trailing one,
// so the result can be passed back to mruWrite.
GmHandle mruRead(const char* prefix, int16_t n)
{
    Paths list = currentPaths(prefix, n);
    if (list.empty()) return nullptr;
    std::string text;
    for (const std::string& p : list) text += p + kMruDelim;
    return gmFromStr(text.c_str());
}

// Existence is not checked here; a missing file drops out at the next read.
int mruWrite(const char* prefix, int16_t n, GmHandle list)
{
    writePaths(prefix, n, splitPaths(list));
    return 1;
}

// Moves a known path to the front instead of listing it twice. With n = 3 and a, b, c, adding b
// gives b, a, c, and adding d gives d, a, b.
int mruAdd(const char* prefix, int16_t n, char* path)
{
    if (!normalise(path)) return 0;
    Paths list = currentPaths(prefix, n);
    for (size_t i = 0; i < list.size(); ++i)
        if (sameIgnoringCase(list[i], path)) {
            list.erase(list.begin() + static_cast<long>(i));
            break;
        }
    list.insert(list.begin(), path);
    // A negative n must not reach the cast, where it would become a huge size.
    if (n >= 0 && list.size() > static_cast<size_t>(n)) list.resize(static_cast<size_t>(n));
    writePaths(prefix, n, list);
    return 1;
}

// Answers 1 even when the path was not in the list; 0 means only that the path was empty.
int mruRemove(const char* prefix, int16_t n, char* path)
{
    if (!normalise(path)) return 0;
    Paths list = currentPaths(prefix, n);
    for (size_t i = 0; i < list.size(); ++i)
        if (sameIgnoringCase(list[i], path)) {
            list.erase(list.begin() + static_cast<long>(i));
            break;
        }
    writePaths(prefix, n, list);
    return 1;
}

bool mruGetLatestOf(const char* prefix, int16_t n, char* buffer)
{
    if (!buffer) return false;
    buffer[0] = '\0';
    Paths list = currentPaths(prefix, n);
    if (list.empty()) return false;
    copyOut(buffer, list[0]);
    return true;
}

bool mruGetItem(const char* prefix, int16_t n, int16_t firstId, int16_t commandId, char* buffer)
{
    if (!buffer) return false;
    buffer[0] = '\0';
    // Ids run on from firstId: with 121 as the first, command 123 is index 2, the third file of
    // the list as read now.
    int index = commandId - firstId;
    if (index < 0) return false;
    Paths list = currentPaths(prefix, n);
    if (static_cast<size_t>(index) >= list.size()) return false;
    copyOut(buffer, list[static_cast<size_t>(index)]);
    return true;
}

GmHandle mruGetItemDup(const char* prefix, int16_t n, int16_t firstId, int16_t commandId)
{
    char buffer[kFlPathMax];
    return mruGetItem(prefix, n, firstId, commandId, buffer) ? gmFromStr(buffer) : nullptr;
}

void mruAppendMenu(const char* prefix, int16_t n, HMENU menu, int16_t firstId)
{
    if (!menu) return;
    Paths list = currentPaths(prefix, n);
    if (list.empty()) return;
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    int added = 0;
    for (const std::string& p : list) {
        // Skipped before counting, so the numbers and command ids in the menu have no gaps.
        if (!flExists(p.c_str())) continue;   // gone since the read
        ++added;
        char text[256];
        int at = snprintf(text, sizeof text, "&%d. ", added);
        // Stops at 255 to keep the last byte for the terminator. Lower case affects the menu text
        // only, and the unsigned cast is needed because tolower is undefined for negative char
        // values.
        for (size_t i = 0; i < p.size() && at < 255; ++i)
            text[at++] = static_cast<char>(tolower(static_cast<unsigned char>(p[i])));
        text[at] = '\0';
        AppendMenuA(menu, MF_STRING, static_cast<uint16_t>(firstId + added - 1), text);
    }
}

void mruFillMenuAt(const char* prefix, HMENU menu, int16_t keep, int16_t most, int16_t firstId)
{
    if (!menu) return;
    // Removes from the end down to the first keep items, so a refill replaces the entries of the
    // previous one. The test n > 0 ends the loop when keep is negative.
    for (int n = GetMenuItemCount(menu); n > keep && n > 0; --n) RemoveMenu(menu, n - 1, MF_BYPOSITION);
    Paths list = currentPaths(prefix, 8);
    int limit = most < 8 ? most : 8;
    int added = 0;
    for (const std::string& p : list) {
        if (added >= limit) break;
        if (p.empty()) continue;
        // The separator waits for the first entry, so an empty list or a limit of 0 adds nothing.
        if (added == 0) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        ++added;
        char text[300];
        snprintf(text, sizeof text, "%d. %.260s", added, p.c_str());
        AppendMenuA(menu, MF_STRING, static_cast<uint16_t>(firstId + added - 1), text);
    }
}

int mruAdd8(const char* prefix, char* path) { return mruAdd(prefix, 8, path); }

GmHandle mruGetItemDup8(const char* prefix, int16_t index) { return mruGetItemDup(prefix, 8, 0, index); }

// The index is zero-based. It is turned into a path first and removed by that path; an index
// outside the list changes nothing.
void mruRemoveAt8(const char* prefix, int16_t index)
{
    char buffer[kFlPathMax];
    if (mruGetItem(prefix, 8, 0, index, buffer)) mruRemove(prefix, 8, buffer);
}

void mruInit(HWND, const char* listFile, int16_t firstId, int16_t n, bool history)
{
    g_fileList.firstId = firstId;
    g_fileList.n = n;
    histEnable(history);
    if (history && listFile) {
        char log[kFlPathMax];
        // The log sits beside the list file under the same name with the extension txt. It is
        // built in a local copy because listFile is const.
        strCopyN(log, listFile, kFlPathMax - 1);
        flSetExt(log, "txt");
        histSetPath(log);
    }
}

void mruAddFile(char* path)
{
    // mruAdd has normalised the path in place by now, so the log gets the same form as the list;
    // an empty path is not logged.
    if (mruAdd(kFilePrefix, g_fileList.n, path)) histAppend(path);
}

void mruRemoveFile(char* path) { mruRemove(kFilePrefix, g_fileList.n, path); }
bool mruGetLatest(char* buffer) { return mruGetLatestOf(kFilePrefix, g_fileList.n, buffer); }

bool mruGetFile(int16_t commandId, char* buffer)
{
    return mruGetItem(kFilePrefix, g_fileList.n, g_fileList.firstId, commandId, buffer);
}

GmHandle mruGetFileDup(int16_t commandId)
{
    return mruGetItemDup(kFilePrefix, g_fileList.n, g_fileList.firstId, commandId);
}

void mruAppendFileMenu(HMENU menu) { mruAppendMenu(kFilePrefix, g_fileList.n, menu, g_fileList.firstId); }

void mruTerm() { histFreePath(); }
