// Damaged chart records in file layout (XY, TS, bar and pie charts): words
// of the fixed part, the tagged texts and the series list overwritten, bits
// flipped and the held bytes cut short at places drawn from a fixed
// pseudo-random sequence. Each is refused with "Reading object failed" or
// read into a record whose every length fits, with nothing leaked and no
// byte read past the record.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include "model/qzfcheck.h"
#include "model/qzfobj.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
const size_t kHead = kQzfHeadSize;

void add(Bytes& b, const void* p, size_t n)
{
    b.insert(b.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
}
void add32(Bytes& b, int32_t v) { add(b, &v, 4); }
void add16(Bytes& b, int16_t v) { add(b, &v, 2); }

// Tagged texts: tag, n, the text and its NUL.
Bytes tags(const std::vector<std::pair<uint32_t, std::string>>& texts)
{
    Bytes t;
    for (const auto& e : texts) {
        add32(t, static_cast<int32_t>(e.first));
        // The count includes the NUL, so "Sales" is stored with n = 6 and its entry takes 4 + 2 +
        // 6 = 12 bytes.
        add16(t, static_cast<int16_t>(e.second.size() + 1));
        add(t, e.second.c_str(), e.second.size() + 1);
    }
    return t;
}

// Builds one series entry: its length, a code, a head whose size depends on the chart type, and
// the text with its NUL. The length counts itself and is known only at the end, so a zero holds
// its place until put32 fills it in.
Bytes item(int16_t code, const Bytes& head, const std::string& text)
{
    Bytes i;
    add32(i, 0);
    add16(i, code);
    i.insert(i.end(), head.begin(), head.end());
    add(i, text.c_str(), text.size() + 1);
    put32(i, 0, static_cast<int32_t>(i.size()));
    return i;
}

// The list opens with 8 bytes: its length, a zero word and the number of items. As in an item, the
// length covers the head and is patched last.
Bytes list(const std::vector<Bytes>& items)
{
    Bytes l;
    add32(l, 0);
    add16(l, 0);
    add16(l, static_cast<int16_t>(items.size()));
    for (const Bytes& i : items) l.insert(l.end(), i.begin(), i.end());
    put32(l, 0, static_cast<int32_t>(l.size()));
    return l;
}

// The type data of a chart: fixed part, tagged texts, series list.
Bytes chartData(int16_t type)
{
    const bool pie = type == 137;
    const int32_t fixed = pie ? 98 : type == 135 ? 204 : 208;
    // The pie's tag and list fields sit 106 bytes before those of the other charts. Within the
    // group the distances are equal: tag mask at 0, tag count at 4, tag bytes at 6 and list length
    // at 10.
    const int32_t tagHead = pie ? 76 : 182, listField = pie ? 86 : 192;
    const int16_t code = pie ? 235 : type == 135 ? 233 : 231;
    const bool items = type == 134 || type == 136 || type == 135 || pie;
    // The entries take 12, 14 and 14 bytes, 40 in all. The offsets in the refusal cases below are
    // built on that sum, so changing a text here shifts them.
    Bytes t = tags({{4, "Sales"}, {1, "Y-Value"}, {8, "X-Value"}});
    std::vector<Bytes> series;
    if (type == 134) series = {item(154, Bytes(30, 0), "1 2\n3 4"), item(152, Bytes(30, 0), "")};
    if (type == 136) series = {item(155, Bytes(30, 0), "1\n3\n2")};
    if (type == 135) series = {item(234, Bytes(12, 0), "North"), item(234, Bytes(12, 0), "")};
    if (pie) series = {item(232, Bytes(32, 0), "North"), item(232, Bytes(32, 0), "South")};
    if (type == 134) put32(series[1], 6, 0);   // n 0: no pairs behind the head
    Bytes d(fixed, 0);
    // This length covers the fixed part and the tags but not the series list: 98 + 40 = 138 for a
    // pie, 208 + 40 = 248 for type 134.
    put32(d, 0, fixed + static_cast<int32_t>(t.size()));
    put16(d, 4, code);
    // The mask is the three tags combined: 4 | 1 | 8 = 0xD.
    const uint32_t mask = 0xD;
    memcpy(&d[tagHead], &mask, 4);
    put16(d, tagHead + 4, 3);
    put16(d, tagHead + 6, static_cast<int16_t>(t.size()));
    d.insert(d.end(), t.begin(), t.end());
    if (items) {
        Bytes l = list(series);
        // The list's length is stored twice, here in the fixed part and at the head of the list
        // itself.
        put32(d, listField, static_cast<int32_t>(l.size()));
        d.insert(d.end(), l.begin(), l.end());
    }
    return d;
}

Bytes fileRecord(int16_t type)
{
    Bytes b(kHead + 4);
    put16(b, 4, type);
    b[6] = 1;
    // Byte 7 is the size of the name with its NUL, 4 for "Grf". The type data starts right behind
    // the name, so everything that looks for it adds this byte.
    b[7] = 4;
    put32(b, 8, 3600);
    put32(b, 12, 2160);
    put32(b, 16, 7200);
    put32(b, 20, 4320);
    put16(b, 28, 20);
    b[30] = 1;
    put32(b, 40, 0xFFFFFF);
    put32(b, 44, 0xFFFF);
    put32(b, 48, 0xFFFF);
    memcpy(&b[kHead], "Grf", 4);
    Bytes d = chartData(type);
    b.insert(b.end(), d.begin(), d.end());
    // The total length can be written only after the type data has been appended.
    put32(b, 0, static_cast<int32_t>(b.size()));
    return b;
}

// Walks a record the reader accepted as the chart module will: everything
// it reaches must lie within the record.
std::string walk(GmHandle h)
{
    GmLock<unsigned char> p(h);
    const int32_t length = get32(Bytes(p.get(), p.get() + 4), 0);
    const int16_t type = *reinterpret_cast<int16_t*>(p.get() + 4);
    const int32_t data = length - 86 - p.get()[7];
    // In the record the reader returns, the name follows 86 bytes, and the type data follows the
    // name.
    const unsigned char* d = p.get() + 86 + p.get()[7];
    const bool pie = type == 137;
    const int32_t fixed = pie ? 98 : type == 135 ? 204 : 208;
    // This comes first because the reads below take fields from the fixed part, up to offset 196,
    // without a check of their own.
    if (data < fixed) return "fixed part beyond the record";
    int32_t own, listLen;
    int16_t count, bytes;
    memcpy(&own, d, 4);
    memcpy(&count, d + (pie ? 80 : 186), 2);
    memcpy(&bytes, d + (pie ? 82 : 188), 2);
    memcpy(&listLen, d + (pie ? 86 : 192), 4);
    if (own != fixed + bytes || own > data) return "tag length";
    int32_t at = fixed;
    for (int i = 0; i < count; ++i) {
        int16_t n;
        memcpy(&n, d + at + 4, 2);
        // An entry takes 6 + n bytes. It must end within the tagged part and have a NUL among its
        // n bytes, or a string read from it would run into the next entry.
        if (n < 1 || at + 6 + n > own || !memchr(d + at + 6, 0, n)) return "tag entry";
        at += 6 + n;
    }
    if (at != own) return "tag entries";
    if (listLen == 0) return "";
    // The sum is made in 64 bits: 248 plus a list length of 0x7FFFFFFF would overflow an int32_t
    // and could slip past the comparison.
    if (own + int64_t(listLen) > data) return "list beyond the record";
    const unsigned char* l = d + own;
    int16_t items;
    memcpy(&items, l + 6, 2);
    at = 8;
    for (int i = 0; i < items; ++i) {
        int32_t len;
        memcpy(&len, l + at, 4);
        // 19 is the smallest item of all: a bar item with an empty text, 4 + 2 + 12 + 1. The lower
        // limit also makes sure that the walk moves forward.
        if (len < 19 || at + int64_t(len) > listLen) return "item";
        at += len;
    }
    return at == listLen ? "" : "items";
}

// These values sit on or beside the limits of the layout: the fixed sizes 98, 204 and 208, the
// list head of 8, the smallest item of 19, and the edges of 16 and 32 bits. A text count of -6
// makes an entry 6 - 6 = 0 bytes long, so a loop that trusted it would stand still.
const int32_t kInteresting[] = {0, 1, 2, 4, 6, 7, 8, 19, 36, 37, 38, 98, 204, 208, 0x7FFF, 0x8000,
                                0xFFFF, 0x7FFFFFFF, INT32_MIN, -1, -6, 1000, 32767};

void damage(Bytes& b, Rng& rng)
{
    const size_t data = kHead + b[7];
    // An earlier hit may have cut the record short. With fewer than 8 bytes of type data left the
    // record stays as it is, which also keeps the subtractions below from reaching zero or
    // wrapping.
    if (b.size() < data + 8) return;
    const int32_t value = kInteresting[rng.below(std::size(kInteresting))];
    // The place is at most 4 bytes before the end, so a full 32-bit value fits there: with 8 bytes
    // of data the offset runs from 0 to 4.
    const size_t at = data + rng.below(static_cast<uint32_t>(b.size() - data - 3));
    const uint32_t kind = rng.below(5);
    if (damagePlain(b, at, value, kind, rng)) return;
    // When damagePlain has not dealt with the hit, the record is cut somewhere in its type data.
    // The total length is then set to the new size, so the record still agrees with its byte count
    // and the damage is left for the checks further in.
    b.resize(data + rng.below(static_cast<uint32_t>(b.size() - data)));
    put32(b, 0, static_cast<int32_t>(b.size()));
}

// Empty when the record was refused with its message or read whole.
std::string readOnce(const Bytes& b, GuardedBytes& guard, bool* read)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    std::string fault;
    GmHandle m = qzfObjFromFile(guard.place(b), static_cast<uint32_t>(b.size()));
    *read = m != nullptr;
    if (!m) {
        // A refusal has to show exactly one message. Silence and a second box both count as
        // faults.
        if (boxes.count() != 1 || boxes.last().text != "Reading object failed") fault += " refused without its message";
    } else {
        fault += walk(m);
        // The record must be freed before the leak count is read, or each accepted copy would be
        // reported as leaked.
        gmFree(m);
    }
    if (leaks.delta() != 0) fault += " leaked";
    return fault;
}
}  // namespace

TEST(DamagedCharts, SoundChartsAreRead)
{
    GuardedBytes guard(GuardedBytes::kPage);
    for (int16_t type : {134, 135, 136, 137}) {
        bool read = false;
        EXPECT_EQ(readOnce(fileRecord(type), guard, &read), "") << type;
        EXPECT_TRUE(read) << type;
    }
}

TEST(DamagedCharts, LengthsThatDoNotFitAreRefused)
{
    struct Case {
        const char* what;
        int16_t type;
        int32_t offset;   // in the type data
        int32_t value;
        int width;
    } cases[] = {
        {"fixed length past the record", 134, 0, 4000, 4},
        {"fixed length below the fixed part", 137, 0, 97, 4},
        {"record code", 135, 4, 235, 2},
        {"tag count", 136, 186, 4, 2},
        {"tag bytes", 137, 82, 10, 2},
        {"list length past the record", 135, 192, 200, 4},
        {"list length negative", 134, 192, -8, 4},
        {"list count", 137, 98 + 40 + 6, 3, 2},          // after 3 tags of 40 bytes
        {"item length zero", 136, 208 + 40 + 8, 0, 4},
        {"item code of another kind", 134, 208 + 40 + 8 + 4, 155, 2},
        {"text without its NUL", 136, 208 + 40 + 8 + 36 + 5, 0x41414141, 1},
        {"label without its NUL", 137, 98 + 40 + 8 + 38 + 5, 0x41, 1},
        {"pairs beyond the item", 134, 208 + 40 + 8 + 44 + 6, 2, 4},
    };
    GuardedBytes guard(GuardedBytes::kPage);
    for (const Case& c : cases) {
        Bytes b = fileRecord(c.type);
        const size_t data = kHead + b[7];
        // Only the low bytes of the value are copied, as many as the field is wide. With width 1,
        // 0x41414141 replaces the NUL and nothing after it.
        memcpy(&b[data + c.offset], &c.value, c.width);
        MsgRecorder boxes;
        LeakCheck leaks;
        GmHandle m = qzfObjFromFile(guard.place(b), static_cast<uint32_t>(b.size()));
        EXPECT_EQ(m, nullptr) << c.what;
        // If a record is accepted against expectation it is released here, so the failure is not
        // reported a second time as a leak.
        gmFree(m);
        ASSERT_EQ(boxes.count(), 1u) << c.what;
        EXPECT_EQ(boxes.last().text, "Reading object failed") << c.what;
        EXPECT_EQ(leaks.delta(), 0) << c.what;
    }
}

TEST(DamagedCharts, SeededDamageIsRefusedOrReadWhole)
{
    GuardedBytes guard(GuardedBytes::kPage);
    for (uint32_t seed : {7u, 79u, 134137u, 20261214u}) {
        Rng rng(seed);
        int accepted = 0;
        for (int k = 0; k < 400; ++k) {
            Bytes b = fileRecord(static_cast<int16_t>(134 + rng.below(4)));
            const int hits = 1 + static_cast<int>(rng.below(3));
            for (int j = 0; j < hits; ++j) damage(b, rng);
            bool read = false;
            const std::string fault = readOnce(b, guard, &read);
            accepted += read;
            if (!fault.empty()) {
                // The seed, the copy's number and the bytes are enough to repeat the case, and the
                // test stops there instead of listing later failures.
                ADD_FAILURE() << "seed " << seed << ", copy " << k << ":" << fault << "; record " << hexOf(b);
                return;
            }
        }
        // Both bounds keep the test meaningful: a reader that refused everything, or damage that
        // hardly ever mattered, would pass the checks in the loop. Of 400 copies more than 40 must
        // be read and fewer than 360.
        EXPECT_GT(accepted, 40) << seed;
        EXPECT_LT(accepted, 360) << seed;
    }
}
