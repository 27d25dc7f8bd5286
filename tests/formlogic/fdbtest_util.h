// Form database definitions built byte by byte for the tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/gm.h"
#include "tests/support/damage.h"

struct FdbField {
    int16_t type;
    int32_t format;
    std::string name;
};
typedef std::vector<FdbField> FdbPage;

inline Bytes fdbBytes(const std::vector<FdbPage>& pages, const char* formName = "ORDERS")
{
    Bytes b(70, 0);
    put32(b, 4, 66);                               // the header packet's size
    put16(b, 8, 1002);                             // its record type
    memcpy(&b[14], formName, strlen(formName));
    put16(b, 40, static_cast<int>(pages.size()));
    for (const FdbPage& page : pages) {
        const size_t start = b.size();
        b.resize(start + 40, 0);
        put16(b, start + 4, 307);
        put16(b, start + 38, static_cast<int>(page.size()));
        for (const FdbField& f : page) {
            const size_t at = b.size();
            b.resize(at + 6 + f.name.size() + 1, 0);
            put16(b, at, f.type);
            put32(b, at + 2, f.format);
            memcpy(&b[at + 6], f.name.data(), f.name.size());
        }
        put32(b, start, static_cast<int32_t>(b.size() - start));
    }
    put32(b, 0, static_cast<int32_t>(b.size()));
    return b;
}

inline GmHandle fdbBlock(const Bytes& b) { return gmFromBytes(b.data(), static_cast<int32_t>(b.size())); }

inline std::string blockText(GmHandle h)
{
    std::string s;
    if (h) {
        GmLock<char> p(h);
        s.assign(p.get(), strnlen(p.get(), gmSize(h)));
    }
    return s;
}

// Three pages: unnamed boxes, a report table, a field without a type and
// TOTAL on two pages in different case.
inline std::vector<FdbPage> samplePages()
{
    return {
        {{3, 0, "NAME"}, {4, 0, ""}, {4, 0x01020305, "QTY"}, {200, 0, "RPT"}},
        {{7, 0x0205, "PRICE"}, {10, 0, "PIC"}, {0, 0, "NOTYPE"}, {3, 0, "total"}},
        {{3, 0, "TOTAL"}},
    };
}
