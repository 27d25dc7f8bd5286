// A record database for the table database dialogs' tests: "orders.xdb" in
// a scratch folder with the fields NAME, QTY, PRICE and TOTAL, and the
// interface records and table blocks the tests start from.
#pragma once
#include <algorithm>
#include <string>
#include "formlogic/tagrec.h"
#include "foundation/flfile.h"
#include "model/qzfhdr.h"
#include "tables/tbops.h"
#include "tests/formlogic/fdbtest_util.h"
#include "tests/foundation/fltestdir.h"

namespace dbitest {

inline void writeDb(const std::string& path, const Bytes& formId)
{
    HANDLE h = flCreate(path.c_str(), false);
    if (h == INVALID_HANDLE_VALUE) return;
    qzfWriteHdrAs(h, "FORMDB", "2.0");
    flWrite(h, formId.data(), static_cast<uint32_t>(formId.size()));
    const char tail[] = "LIBRARY DIRECTORY";
    flWrite(h, tail, sizeof tail);
    flClose(h);
}

// QTY: type 4, format 0x01020305, so its type information is 0x03050004
// and 0x0102. PRICE: type 7, format 0x0205: 0x02050007 and 0.
inline std::vector<FdbPage> orderFields()
{
    return {{{3, 0, "NAME"}, {4, 0x01020305, "QTY"}, {7, 0x0205, "PRICE"}, {3, 0, "TOTAL"}}};
}

// An interface record naming the database (and optionally one link list).
inline GmHandle interfaceFor(const std::string& db)
{
    return tagRecSet(nullptr, db.c_str(), static_cast<int16_t>(db.size()), 4);
}

// The bytes of a record's entry, "" without it.
inline std::string entryHex(GmHandle rec, uint32_t tag)
{
    int16_t n = 0;
    const unsigned char* d = tagRecGetLocked(rec, tag, &n);
    if (!d) return "";
    const Bytes b(d, d + n);
    gmUnlock(rec);
    return hexOf(b);
}

// A name in the 32 bytes of a link, in hex.
inline std::string nameHex(const std::string& name)
{
    Bytes b(32, 0);
    memcpy(b.data(), name.data(), name.size());
    return hexOf(b);
}

// One link in hex: length, -1, column, name, type information.
inline std::string linkHex(int length, int column, const std::string& name, const std::string& type = "000000000000")
{
    Bytes head(8, 0);
    put32(head, 0, length);
    put16(head, 4, -1);
    put16(head, 6, column);
    return hexOf(head) + nameHex(name) + type;
}

// The first n bytes of a block's extension entry in hex (blocks are held
// in multiples of 4 bytes), "" without it.
inline std::string extHex(GmHandle block, uint32_t tag, size_t n)
{
    GmHandle e = tbGetExtBlock(block, tag);
    if (!e) return "";
    Bytes b;
    {
        GmLock<uint8_t> p(e);
        b.assign(p.get(), p.get() + std::min<size_t>(n, gmSize(e)));
    }
    gmFree(e);
    return hexOf(b);
}

}  // namespace dbitest
