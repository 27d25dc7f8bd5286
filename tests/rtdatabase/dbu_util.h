// A record database of the two-page order form made for the database
// utilities' tests: named records appended through the record store, and
// places in its file (LibHdr entries, records) to damage.
#pragma once
#include "tests/rtdatabase/rdbtest_util.h"
#include <cstdio>
#include <string>
#include <vector>
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdimage.h"
#include "store/olb.h"

namespace dbutest {
using namespace rdbtest;

struct Row {
    const char* name;
    const char* customer;
    const char* qty;
    const char* note;
};

class OrderDb {
public:
    explicit OrderDb(const std::vector<Row>& rows)
    {
        host = newHost();
        view = orderWindow(host, dir + "order.qz");
        formId = rcdFormIdOf(view);
        path = dir + "order.xdb";
        EXPECT_EQ(1, rcdCreateFormDb(view, path.c_str()));
        lib = rcdDescWithPath(view, path.c_str());
        for (const Row& r : rows) {
            GmHandle img = rcdEmptyImage(formId);
            img = rcdSetNamedText(img, formId, "Customer", r.customer);
            img = rcdSetNamedText(img, formId, "Qty", r.qty);
            img = rcdSetNamedText(img, formId, "Note", r.note);
            EXPECT_EQ(1, rcdDbAppend(view, lib, img, r.name));
            gmFree(img);
        }
    }
    ~OrderDb()
    {
        olbFreeLib(lib);
        gmFree(formId);
        DestroyWindow(host);
    }
    void remove(const char* name) { EXPECT_EQ(0, olbDeleteObj(view, lib, name)); }
    // File offset of the LibHdr: after the 40-byte file header and the FormID.
    static size_t hdrAt(const Bytes& file) { return 40 + static_cast<size_t>(get32(file, 40)); }
    static size_t entryAt(const Bytes& file, int slot) { return hdrAt(file) + 68 + 48 * static_cast<size_t>(slot); }
    static int32_t recordAt(const Bytes& file, int slot) { return get32(file, entryAt(file, slot) + 32); }

    RdbDir dir;
    HWND host = nullptr;
    HWND view = nullptr;
    GmHandle formId = nullptr;
    GmHandle lib = nullptr;
    std::string path;
};

// The text of a block, which is freed; "<none>" for none.
inline std::string takeText(GmHandle text)
{
    std::string s = "<none>";
    {
        GmLock<char> p(text);
        if (p) s = p.get();
    }
    gmFree(text);
    return s;
}
// Field n of an image as text, which is freed.
inline std::string takeField(GmHandle image, int32_t n)
{
    char text[64] = "<none>";
    // Numbers as their shortest text.
    if (image && !rcdFieldText(text, image, n, 63)) snprintf(text, sizeof text, "%g", rcdFieldNumber(image, n));
    gmFree(image);
    return text;
}
}  // namespace dbutest
