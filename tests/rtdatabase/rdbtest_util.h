// Helpers of the record database tests: value blocks, page records and
// images made from bytes, hand-made form definitions, and real page windows
// of two-page forms with the database hooks installed.
#pragma once
#include "tests/fillin/ibtest_util.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "fillin/fisbuild.h"
#include "fillin/fishooks.h"
#include "rtdatabase/rcdhooks.h"
#include "tests/support/damage.h"

namespace rdbtest {

inline Bytes typed(int16_t kind, const Bytes& data = Bytes())
{
    Bytes b(6 + data.size());
    put32(b, 0, static_cast<int32_t>(b.size()));
    put16(b, 4, kind);
    if (!data.empty()) memcpy(&b[6], data.data(), data.size());
    return b;
}
inline Bytes join(int16_t kind, const std::vector<Bytes>& parts)
{
    Bytes data;
    for (const Bytes& p : parts) data.insert(data.end(), p.begin(), p.end());
    return typed(kind, data);
}
inline Bytes shortBlock(int16_t v)
{
    Bytes d(2);
    put16(d, 0, v);
    return typed(91, d);
}
inline Bytes longBlock(int32_t v)
{
    Bytes d(4);
    put32(d, 0, v);
    return typed(92, d);
}
inline Bytes doubleBlock(double v)
{
    Bytes d(8);
    memcpy(d.data(), &v, 8);
    return typed(94, d);
}
inline Bytes textBlock(const std::string& s)
{
    Bytes d(s.begin(), s.end());
    d.push_back(0);
    return typed(300, d);
}
inline Bytes emptyBlock() { return typed(0); }

// Two pages of three fields: {12, "abc", empty} and {long 5, empty, 2.5}.
// Page 1 is 30 bytes, page 2 36, the image 72; field 3 starts at 42.
inline Bytes twoPageImage()
{
    return join(310, {join(301, {shortBlock(12), textBlock("abc"), emptyBlock()}),
                      join(301, {longBlock(5), emptyBlock(), doubleBlock(2.5)})});
}

inline GmHandle blockOf(const Bytes& b) { return gmFromBytes(b.data(), static_cast<int32_t>(b.size())); }

inline Bytes bytesOf(GmHandle h)
{
    if (!h) return Bytes();
    GmLock<unsigned char> p(h);
    int32_t n;
    memcpy(&n, p.get(), 4);
    if (n < 0 || static_cast<uint32_t>(n) > gmSize(h)) n = static_cast<int32_t>(gmSize(h));
    return Bytes(p.get(), p.get() + n);
}

// One field entry of a definition.
struct Entry {
    int16_t type;
    int32_t format;
    std::string name;
};
// A FormID: the head (title, update time, page count = blocks) and one
// field block per page.
inline Bytes formId(const std::string& title, int32_t time, const std::vector<std::vector<Entry>>& pages)
{
    Bytes b(70, 0);
    put32(b, 4, 200);
    put16(b, 8, 1002);
    put32(b, 10, time);
    memcpy(&b[14], title.data(), title.size() < 13 ? title.size() : 13);
    put16(b, 40, static_cast<int>(pages.size()));
    for (const auto& page : pages) {
        Bytes blk(40, 0);
        put16(blk, 4, 307);
        put16(blk, 38, static_cast<int>(page.size()));
        for (const Entry& e : page) {
            Bytes x(6, 0);
            put16(x, 0, e.type);
            memcpy(&x[2], &e.format, 4);
            x.insert(x.end(), e.name.begin(), e.name.end());
            x.push_back(0);
            blk.insert(blk.end(), x.begin(), x.end());
        }
        put32(blk, 0, static_cast<int32_t>(blk.size()));
        b.insert(b.end(), blk.begin(), blk.end());
    }
    put32(b, 0, static_cast<int32_t>(b.size()));
    return b;
}
inline std::vector<std::vector<Entry>> orderFields()
{
    return {{{3, 0x205, "Customer"}, {4, 0x205, "Qty"}, {3, 0x205, "Note"}},
            {{5, 0x205, "Count"}, {3, 0x205, ""}, {7, 0x205, "Price"}}};
}

// The database hooks of the record store installed for the test's life.
class DbHooks {
public:
    DbHooks()
    {
        FisHooks h = fisDesignHooks();
        rcdFillHooks(&h);
        fisSetHooks(&h);
    }
    ~DbHooks() { fisSetHooks(nullptr); }
};

// A scratch folder of this process and test.
class RdbDir {
public:
    RdbDir()
    {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        static int serial = 0;
        path_ = std::string(temp) + "rdb" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++serial) + "\\";
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~RdbDir()
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((path_ + "*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((path_ + fd.cFileName).c_str());
            } while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryA(path_.c_str());
    }
    std::string operator+(const std::string& name) const { return path_ + name; }
    const std::string& path() const { return path_; }
private:
    std::string path_;
};

// A page window over a form of two pages of three fields (Customer text,
// Qty short, Note text; Count long, an unnamed text, Price double) saved as
// `file`, its boxes built. rename: the second field's name instead of "Qty".
inline HWND orderWindow(HWND host, const std::string& file, const char* qtyName = "Qty", int32_t updateTime = 1000,
                        bool extraField = false, uint32_t dataFlags = 0, bool openDb = false)
{
    using namespace ibtest;
    std::vector<GmHandle> first = {field("Customer", 3, at(720, 720)), field(qtyName, 4, at(720, 1440)),
                                   field("Note", 3, at(720, 2160))};
    if (extraField) first.push_back(field("Extra", 3, at(720, 2880)));
    GmHandle form = formOf({first, {field("Count", 5, at(720, 720)), field("", 3, at(720, 1440)),
                                    field("Price", 7, at(720, 2160))}});
    {
        GmLock<FormRec> f(form);
        f->updateTime = updateTime;
    }
    if (dataFlags) setDataFlags(form, dataFlags);
    HWND v = fistest::pageWindow(host, form);
    wsSetFileName(v, file.c_str());
    fisBuildPage(v, 0, openDb);
    return v;
}

}  // namespace rdbtest
