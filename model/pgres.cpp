// Page resources: the tagged list behind the page data, and the title.
#include <cstdio>
#include <cstring>
#include <string>
#include "foundation/str.h"
#include "model/pgdata.h"

namespace {
// A copy of a stored text, cut at its first NUL; none when empty.
GmHandle dupText(const unsigned char* p, int16_t n)
{
    int32_t len = pgTextLen(p, n);
    if (len <= 0) return nullptr;
    GmHandle h = gmReAlloc(nullptr, len + 1);
    if (!h) return nullptr;
    GmLock<unsigned char> d(h);
    memcpy(d.get(), p, len);
    return h;
}

// The text held by a block, read no further than the block reaches.
std::string blockText(GmHandle h)
{
    GmLock<char> p(h);
    if (!p) return std::string();
    return std::string(p.get(), strnlen(p.get(), gmSize(h)));
}

GmHandle setPageText(GmHandle page, uint32_t tag, const std::string& text)
{
    if (text.empty()) return pgSetRes(page, tag, nullptr, 0);
    return pgSetRes(page, tag, text.c_str(), static_cast<int32_t>(text.size()) + 1);
}

// The first int32 of a length-prefixed resource, when it fits the entry.
int32_t textPrefixLen(const unsigned char* p, int16_t n)
{
    if (!p || n < 4) return 0;
    int32_t len;
    memcpy(&len, p, 4);
    return len >= 4 && len <= n ? len : 0;
}

// The title, or the name without one; null when neither holds a text.
const char* titleIn(const PgLock& p)
{
    int16_t n;
    const unsigned char* t = p.findRes(kPgResTitle, &n);
    if (t && pgTextLen(t, n) > 0 && pgTextLen(t, n) < n) return reinterpret_cast<const char*>(t);
    int32_t nameLen = p.rec()->nameLen;
    const unsigned char* name = p.bytes() + kObHeaderSize;
    if (nameLen > 1 && name[nameLen - 1] == 0 && name[0] != 0)
        return reinterpret_cast<const char*>(name);
    return nullptr;
}
}  // namespace

unsigned char* pgFindRes(ObjRec* locked, uint32_t tag)
{
    if (!locked || locked->type != kObtPage || locked->nameLen > kObMaxNameLen) return nullptr;
    int32_t list = kPgFixedSize + locked->nameLen;
    if (locked->length < list) return nullptr;
    unsigned char* base = reinterpret_cast<unsigned char*>(locked);
    const PageData* d = reinterpret_cast<const PageData*>(base + kObHeaderSize + locked->nameLen);
    return pgFindResIn(base + list, locked->length - list, d->res, tag, nullptr);
}

unsigned char* pgGetRes(GmHandle page, uint32_t tag)
{
    PgLock p(page);
    if (!p) return nullptr;
    unsigned char* d = p.findRes(tag, nullptr);
    // The caller's lock, which outlives the guard's.
    if (d) gmLock(page);
    return d;
}

int16_t pgGetResLen(GmHandle page, uint32_t tag)
{
    PgLock p(page);
    int16_t n = 0;
    if (p) p.findRes(tag, &n);
    return n;
}

GmHandle pgGetResDup(GmHandle page, uint32_t tag)
{
    PgLock p(page);
    int16_t n;
    const unsigned char* d = p ? p.findRes(tag, &n) : nullptr;
    return d ? gmFromBytes(d, n) : nullptr;
}

GmHandle pgSetRes(GmHandle page, uint32_t tag, const void* data, int32_t n)
{
    if (n < 0 || n > kTagEntryMaxData) return page;
    int32_t head, list;
    {
        PgLock p(page);
        if (!p) return page;
        // A damaged list is left alone rather than edited further.
        const PageData* d = p.data();
        int32_t avail = static_cast<int32_t>(gmSize(page)) - p.listOffset();
        if (!tagListValid(p.bytes() + p.listOffset(), avail, d->res.count, d->res.bytes,
                          d->res.mask))
            return page;
        head = p.dataOffset() + static_cast<int32_t>(offsetof(PageData, res));
        list = p.listOffset();
    }
    pgUpdateLength(page);
    GmHandle r = tagSetInRec(page, true, head, list, data, static_cast<int16_t>(n), tag);
    return r ? r : page;
}

GmHandle pgGetEntryCmds(GmHandle page) { return pgGetResDup(page, kPgResEntryCmds); }

GmHandle pgGetEffect(GmHandle page)
{
    PgLock p(page);
    int16_t n;
    const unsigned char* d = p ? p.findRes(kPgResEffect, &n) : nullptr;
    int32_t len = textPrefixLen(d, n);
    return len ? gmFromBytes(d, len) : nullptr;
}

GmHandle pgSetEffect(GmHandle page, GmHandle effect)
{
    if (!effect) return pgSetRes(page, kPgResEffect, nullptr, 0);
    GmLock<unsigned char> e(effect);
    uint32_t size = gmSize(effect);
    int16_t avail = static_cast<int16_t>(size > uint32_t(kTagEntryMaxData) ? uint32_t(kTagEntryMaxData) : size);
    int32_t len = e ? textPrefixLen(e.get(), avail) : 0;
    if (!len) return page;
    return pgSetRes(page, kPgResEffect, e.get(), len);
}

GmHandle pgGetTabOrder(GmHandle page)
{
    PgLock p(page);
    int16_t n;
    const unsigned char* d = p ? p.findRes(kPgResTabOrder, &n) : nullptr;
    return d ? dupText(d, n) : nullptr;
}

GmHandle pgSetTabOrder(GmHandle page, GmHandle text)
{
    // The names are kept as they are, line feeds between, without a
    // terminating NUL; readers take the resource's length.
    const std::string names = blockText(text);
    if (names.empty()) return pgSetRes(page, kPgResTabOrder, nullptr, 0);
    return pgSetRes(page, kPgResTabOrder, names.data(), static_cast<int32_t>(names.size()));
}

int pgGetLabelSpec(GmHandle page, LabelLayoutRec* out)
{
    PgLock p(page);
    int16_t n;
    const unsigned char* d = p ? p.findRes(kPgResLabel, &n) : nullptr;
    // A record of another size would not fill, or would overrun, the buffer;
    // one with counts out of range or unterminated names came damaged from
    // a file and is refused like a missing one.
    if (!d || n != kLblRecSize || !out || !lblIsValid(d, n)) return 0;
    memcpy(out, d, kLblRecSize);
    return 1;
}

const char* pgLockTitle(GmHandle page)
{
    PgLock p(page);
    if (!p) return nullptr;
    const char* t = titleIn(p);
    if (t) gmLock(page);
    return t;
}

GmHandle pgGetTitleDup(GmHandle page)
{
    PgLock p(page);
    const char* t = p ? titleIn(p) : nullptr;
    return t ? gmFromStr(t) : nullptr;
}

int pgGetTitleBuf(GmHandle page, char* out, int n)
{
    if (!out) return 0;
    out[0] = 0;
    PgLock p(page);
    const char* t = p ? titleIn(p) : nullptr;
    if (!t || n <= 0) return 0;
    strCopyN(out, t, n);
    return static_cast<int>(strlen(out));
}

GmHandle pgTitleLine(GmHandle page, int number)
{
    char prefix[16];
    snprintf(prefix, sizeof prefix, "%d. ", number);
    std::string line = prefix;
    {
        PgLock p(page);
        const char* t = p ? titleIn(p) : nullptr;
        if (t) line += t;
    }
    return gmFromStr(line.c_str());
}

GmHandle pgSetTitle(GmHandle page, const char* text)
{
    if (!PgLock(page)) return page;
    pgUpdateLength(page);
    char empty[1] = {0};
    if (!obSetName(page, empty)) return page;
    return setPageText(page, kPgResTitle, text ? std::string(text) : std::string());
}
