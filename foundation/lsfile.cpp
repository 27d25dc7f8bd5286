// Reading and writing list-source files.
#include "foundation/ls.h"
#include "foundation/flsafe.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "foundation/dlist.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/fltext.h"
#include "foundation/msg.h"
#include "foundation/str.h"

namespace {
// Reads list-source text into section arrays or single item lists, fills controls from it, and
// writes an array back as text. Reading is line by line into a 1024-byte buffer; lsReadItems stops
// at the next header and leaves it in the caller's buffer, which lets lsReadAll walk from section
// to section in one pass. Names are normalised before they are compared, so brackets and case do
// not matter. Writing builds the whole text in memory, puts it into a temporary file and then
// replaces the target. The error word set by the seek is cleared only by lsFillFromFile.
int g_error = 0;
const int32_t kLine = 1024;

void reportCannotOpen(HWND owner, const char* path)
{
    std::string text = std::string("Can not open ") + (path ? path : "");
    msgError(owner, text.c_str());
}

// Removes c at both ends, repeatedly.
void trimEnds(char* s, char c) { strTrimChar(s, c); }

// Appends bytes to the text being written.
struct Writer {
    std::string out;
    void line(const char* s)
    {
        out += s;
        out += "\r\n";
    }
};

// The scan stops at the block's size, so a block without a terminator is read no further than its
// end. No block gives an empty string.
std::string textOfBlock(GmHandle h)
{
    GmLock<char> p(h);
    if (!p) return std::string();
    return std::string(p.get(), strnlen(p.get(), gmSize(h)));
}
}  // namespace

int lsGetError() { return g_error; }

// Turns a header line into its bare name in place: "[Fruit] old" is cut to "[Fruit]" and becomes
// "Fruit". Text without a leading "[", or without a "]" after it, only has its ends trimmed, so a
// plain name passes through as well.
int lsNormHeader(char* line)
{
    if (!line) return 1;
    strTrimBlankCRLF(line, ' ');
    if (line[0] == '[') {
        char* close = strchr(line + 1, ']');
        if (close) {
            close[1] = '\0';
            // Every bracket at both ends goes; blanks inside stay.
            size_t n = strlen(line);
            size_t a = 0;
            while (a < n && (line[a] == '[' || line[a] == ']')) ++a;
            while (n > a && (line[n - 1] == '[' || line[n - 1] == ']')) --n;
            // Source and target overlap in the same buffer, which memmove allows and memcpy does
            // not.
            memmove(line, line + a, n - a);
            line[n - a] = '\0';
        }
    }
    return 1;
}

// Leaves the file just behind the matching header, so the next line read is the section's first.
// With duplicate names the first one wins. An empty name returns false without setting the error
// word.
bool lsSeekSection(FlTextLines& file, const char* name)
{
    if (!name || !*name) return false;
    char want[kLine];
    // The wanted name loses its brackets and outer blanks, so "[Fruit]" and "Fruit" find the same
    // section.
    strCopyN(want, name, kLine - 1);
    trimEnds(want, '[');
    trimEnds(want, ']');
    trimEnds(want, ' ');
    if (!*want) return false;
    // Starts from the top, wherever earlier reads left the file.
    file.rewind();
    char line[kLine];
    while (file.next(line, kLine)) {
        if (line[0] != '[') continue;
        lsNormHeader(line);
        if (_stricmp(line, want) == 0) return true;
    }
    g_error = kLsErrNoSection;
    return false;
}

int32_t lsFillFromSection(HWND control, FlTextLines& file, const char* name, bool listBox)
{
    if (!lsSeekSection(file, name)) return 0;
    char line[kLine];
    int32_t added = 0;
    while (file.next(line, kLine)) {
        if (line[0] == '[') break;
        if (line[0] == ';') continue;
        strTrimCRLF(line);
        if (!line[0]) continue;
        // Leading blanks of an item stay in the control.
        SendMessageA(control, listBox ? LB_ADDSTRING : CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        ++added;
    }
    return added;
}

int32_t lsFillFromFile(HWND control, const char* path, const char* name, bool listBox)
{
    // Cleared first, so that lsGetError afterwards tells about this fill and not an older one.
    g_error = 0;
    FlTextLines file(path);
    if (!file.ok()) {
        g_error = kLsErrNoFile;
        return 0;
    }
    return lsFillFromSection(control, file, name, listBox);
}

// Collects items up to the next header or the end of the file. On a header, line holds it for the
// caller to go on with; at the end, line is emptied and *atEnd is true. The lines "apple", ";
// note", "" and "pear" give two items.
GmHandle lsReadItems(FlTextLines& file, char* line, char delim, int32_t* count, bool* atEnd)
{
    GmHandle list = nullptr;
    int32_t n = 0;
    bool end = false;
    for (;;) {
        if (!file.next(line, kLine)) {
            line[0] = '\0';
            end = true;
            break;
        }
        strTrimCRLF(line);
        strTrimBlankCRLF(line, ' ');
        // Tested after the blanks are trimmed, so an indented header ends the section too.
        if (line[0] == '[') break;
        if (line[0] == ';' || !line[0]) continue;
        GmHandle grown = dlAppend(list, delim, line);
        if (!grown) continue;   // reported; the list keeps what it had
        list = grown;
        ++n;
    }
    // The count is the number of items the list holds.
    if (count) *count = n;
    if (atEnd) *atEnd = end;
    return list;
}

// Returns none for a file that cannot be opened, for an unknown section and for one without items;
// only the first is reported to the user here.
GmHandle lsReadSection(HWND owner, const char* path, const char* name, char delim)
{
    FlTextLines file(path);
    if (!file.ok()) {
        reportCannotOpen(owner, path);
        return nullptr;
    }
    if (!lsSeekSection(file, name)) return nullptr;
    char line[kLine];
    int32_t n = 0;
    bool end = false;
    return lsReadItems(file, line, delim, &n, &end);
}

GmHandle lsListSections(HWND owner, const char* path, char delim, bool strip)
{
    FlTextLines file(path);
    if (!file.ok()) {
        reportCannotOpen(owner, path);
        return nullptr;
    }
    GmHandle list = nullptr;
    char line[kLine];
    while (file.next(line, kLine)) {
        if (line[0] != '[') continue;
        strTrimCRLF(line);
        char* s = line;
        // Stripping turns "[Fruit]" into "Fruit": the closing bracket is cut off, and the start
        // moves past the opening one that was tested above.
        if (strip) {
            size_t n = strlen(s);
            if (n && s[n - 1] == ']') s[n - 1] = '\0';
            ++s;
        }
        GmHandle grown = dlAppend(list, delim, s);
        // A failed append gives none; the list built so far is kept and the header is skipped.
        if (grown) list = grown;
    }
    return list;
}

GmHandle lsAddSection(GmHandle sections, int32_t* count, const char* name, GmHandle items,
                      int32_t itemCount, char delim)
{
    if (!count) return sections;
    LsSection s = {};
    s.name = name && *name ? gmFromStr(name) : nullptr;
    s.items = items ? gmDup(items) : nullptr;
    // If the items could not be copied, the count is 0 too, so it does not promise items that are
    // not there.
    s.count = s.items ? itemCount : 0;
    // Going through unsigned char keeps a character above 127 positive: 0xA7 is stored as 167, not
    // -89.
    s.delimiter = static_cast<unsigned char>(delim);
    GmHandle grown = gmPutElem(sections, *count, &s, sizeof s);
    if (!grown) {
        // The entry was not stored, so its copies are released here; the caller gets the old array
        // back and *count stays as it was.
        gmFree(s.name);
        gmFree(s.items);
        return sections;
    }
    ++*count;
    return grown;
}

GmHandle lsReadAll(HWND owner, const char* path, int32_t* count, char delim, GmHandle* preamble)
{
    // Both outputs are set before the file is opened, so a failed open leaves a zero count and no
    // preamble.
    if (count) *count = 0;
    if (preamble) *preamble = nullptr;
    FlTextLines file(path);
    if (!file.ok()) {
        reportCannotOpen(owner, path);
        return nullptr;
    }
    GmHandle sections = nullptr;
    int32_t n = 0;
    char line[kLine];
    // Lines before the first header are no section: a leading comment or
    // text line would otherwise turn into a header when written back.
    std::string before;
    bool have = false;
    while (file.next(line, kLine)) {
        // Copied before the trimming, so a preamble line keeps its blanks when it is written back.
        std::string raw(line);
        strTrimBlankCRLF(line, ' ');
        if (line[0] == '[') {
            have = true;
            break;
        }
        while (!raw.empty() && (raw.back() == '\n' || raw.back() == '\r')) raw.pop_back();
        before += raw + "\r\n";
    }
    if (preamble && !before.empty()) *preamble = gmFromStr(before.c_str());
    // Each pass starts with a header in line: the loop above finds the first, and lsReadItems
    // leaves the following ones.
    while (have) {
        lsNormHeader(line);
        // The name must be copied now, because lsReadItems reads the next lines into the same
        // buffer.
        std::string name = line;
        int32_t itemCount = 0;
        bool end = false;
        GmHandle items = lsReadItems(file, line, delim, &itemCount, &end);
        LsSection s = {};
        s.name = name.empty() ? nullptr : gmFromStr(name.c_str());
        s.items = items;
        s.count = itemCount;
        s.delimiter = static_cast<unsigned char>(delim);
        GmHandle grown = gmPutElem(sections, n, &s, sizeof s);
        if (grown) {
            sections = grown;
            ++n;
        } else {
            // An entry that could not be stored is dropped together with its blocks, and reading
            // goes on with the next section.
            gmFree(s.name);
            gmFree(s.items);
        }
        // Tested only after storing, so the last section of the file is kept.
        if (end) break;
    }
    if (count) *count = n;
    return sections;
}

int lsWriteAll(HWND owner, const char* path, GmHandle sections, int32_t count, GmHandle preamble)
{
    Writer w;
    w.out = textOfBlock(preamble);
    {
        GmLock<LsSection> p(sections);
        // The block's size limits the loop as well as count: a block of 42 bytes has room for
        // three entries of 14.
        int32_t room = static_cast<int32_t>(gmSize(sections) / sizeof(LsSection));
        for (int32_t i = 0; p && i < count && i < room; ++i) {
            const LsSection& s = p.get()[i];
            w.line(("[" + textOfBlock(s.name) + "]").c_str());
            std::string items = textOfBlock(s.items);
            char delim = static_cast<char>(s.delimiter);
            size_t at = 0;
            while (at < items.size()) {
                // A zero delimiter means the block is a single item. Otherwise "a\rb" split at
                // '\r' finds end 1 and writes "a", then goes on at 2, finds no more delimiters and
                // writes "b".
                size_t end = delim ? items.find(delim, at) : std::string::npos;
                std::string item = items.substr(at, end == std::string::npos ? std::string::npos : end - at);
                // Text with CR LF line ends leaves a CR on the item when split at LF; the writer
                // adds its own.
                if (delim == '\n' && !item.empty() && item.back() == '\r') item.pop_back();
                if (!item.empty()) w.line(item.c_str());
                if (end == std::string::npos) break;
                at = end + 1;
            }
            w.line("");
        }
    }
    // With no preamble and no sections, two blanks are written so that the file is not empty.
    if (w.out.empty()) w.out = "  ";
    char temp[kFlPathMax];
    // The temporary file is placed beside the target so that it can take its place by a rename.
    if (!path || !*path || !flTempFileBeside(temp, path)) {
        flReportError(owner, path, kFlErrCannotSave);
        return 0;
    }
    HANDLE h = flCreate(temp, false);
    if (h == INVALID_HANDLE_VALUE) {
        DeleteFileA(temp);
        return 0;
    }
    uint32_t put = flWrite(h, w.out.data(), static_cast<uint32_t>(w.out.size()));
    flClose(h);
    // A short write, as on a full disk, counts as a failure. The target has not been touched so
    // far, so removing the temporary file is enough.
    if (put != w.out.size()) {
        DeleteFileA(temp);
        flReportError(owner, path, kFlErrWrite);
        return 0;
    }
    if (!flReplaceWith(temp, path)) {
        DeleteFileA(temp);
        flReportError(owner, path, kFlErrCannotSave);
        return 0;
    }
    return 1;
}

// Returns the position of the first entry whose name matches without regard to case, or -1. An
// empty name matches nothing, so entries without a name cannot be found this way.
int32_t lsFindSection(GmHandle sections, int32_t count, const char* name, LsSection* out)
{
    if (!name) return -1;
    char want[kLine];
    strCopyN(want, name, kLine - 1);
    lsNormHeader(want);
    if (!*want) return -1;
    GmLock<LsSection> p(sections);
    int32_t room = static_cast<int32_t>(gmSize(sections) / sizeof(LsSection));
    for (int32_t i = 0; p && i < count && i < room; ++i) {
        GmLock<char> n(p.get()[i].name);
        if (n && _stricmp(n.get(), want) == 0) {
            // Copies the entry only; the handles in *out still belong to the array and must not be
            // freed through it.
            if (out) *out = p.get()[i];
            return i;
        }
    }
    return -1;
}

void lsFreeAll(GmHandle* sections, int32_t* count)
{
    if (!sections) return;
    {
        // The names and items go first, while the array can still be read; the inner scope ends
        // the lock before the array itself is freed.
        GmLock<LsSection> p(*sections);
        int32_t room = static_cast<int32_t>(gmSize(*sections) / sizeof(LsSection));
        // Without a count the entries are unknown, so only the array block itself is released.
        int32_t n = count ? *count : 0;
        for (int32_t i = 0; p && i < n && i < room; ++i) {
            gmFree(p.get()[i].name);
            gmFree(p.get()[i].items);
        }
    }
    gmFree(*sections);
    *sections = nullptr;
    if (count) *count = 0;
}
