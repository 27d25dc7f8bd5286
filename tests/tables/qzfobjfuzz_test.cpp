// Damaged object records in file layout, of every type the reader takes:
// head fields, counts in the type data and single bytes replaced, the held
// bytes cut short, at places drawn from a fixed pseudo-random sequence. The
// bytes end right at an inaccessible page, so a read past them faults. Each
// record must be refused with its message, or read into a record that is
// well formed and that sizes, draws, copies, converts back and frees; the
// record is also drawn and sized from the end of such a page.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>
#include "model/obdisp.h"
#include "model/obdraw.h"
#include "model/objtree.h"
#include "model/qzfobj.h"
#include "richtext/txcolumns.h"
#include "richtext/txnote.h"
#include "richtext/txrelayout.h"
#include "richtext/txtext.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {

// The types the reader converts.
const int16_t kReadable[] = {
    -13, -12, -11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 24, 25, 26, 31,
    32, 33, 34, 35, 36, 55, 59, 60, 61, 65, 77, 78, 79, 80, 81, 82, 84, 85, 133, 134, 135, 136,
    137, 138, 142, 146, 210, 293, 402, 491, 492, 500, 1006, 90, 40, 41, 42, 124, 51, 39, 43, 44,
    57, 58, 96, 116, 52, 45, 54, 1000, 297, 83, 88, 91, 92, 93, 94, 95, 140, 141, 300, 557, 600};

const int32_t kData = 420;   // type data bytes: enough for every fixed part

// A record in file layout: the head, a name, zero type data.
Bytes fileRecord(int16_t type)
{
    Bytes b(kQzfHeadSize + 4 + kData);
    put32(b, 0, static_cast<int32_t>(b.size()));
    put16(b, 4, type);
    b[6] = 1;
    b[7] = 4;
    put32(b, 16, 1440);
    put32(b, 20, 720);
    memcpy(&b[kQzfHeadSize], "Obj", 4);
    return b;
}

// A text record in file layout with tab stops and rich text: type 90 (the
// 110-byte format block) or the older type 40 (68 bytes).
Bytes textRecord(int16_t type, const std::string& text, int tabs)
{
    const size_t block = type == 90 ? 110 : 68;
    Bytes b = fileRecord(type);
    b.resize(kQzfHeadSize + 4 + 8 + block);
    const size_t f = kQzfHeadSize + 4 + 8;
    put16(b, f, -240);                           // font height
    put16(b, f + 8, 400);                        // weight
    memcpy(&b[f + 18], "Arial", 6);
    b[f + 56] = 1;                               // background
    if (type == 90) {
        b[f + 57] = 4;                           // line spacing
        put32(b, f + 66, tabs);
        put32(b, f + 74, static_cast<int32_t>(text.size() + 1));
    } else {
        b[f + 57] = static_cast<uint8_t>(tabs);
        put16(b, f + 62, static_cast<int>(text.size() + 1));
        b[f + 64] = 4;
    }
    for (int i = 0; i < tabs; ++i) {
        b.resize(b.size() + 4);
        put32(b, b.size() - 4, 720 * (i + 1));
    }
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
    put32(b, 0, static_cast<int32_t>(b.size()));
    return b;
}

// A note in file layout: the text's format block at +8, 8 bytes, then the
// rich text whose length with its NUL the format holds at +82.
Bytes noteRecord(const std::string& text)
{
    Bytes b = fileRecord(297);
    b.resize(kQzfHeadSize + 4 + 126);
    const size_t d = kQzfHeadSize + 4;
    put16(b, d + 6, 1);                          // border style
    put16(b, d + 8, -240);                       // font height
    put16(b, d + 16, 400);                       // weight
    memcpy(&b[d + 26], "Times New Roman", 16);
    put32(b, d + 82, static_cast<int32_t>(text.size() + 1));
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
    put32(b, 0, static_cast<int32_t>(b.size()));
    return b;
}

bool isText(const Bytes& b)
{
    if (b.size() < 6) return false;
    int16_t type;
    memcpy(&type, &b[4], 2);
    return type == 40 || type == 90;
}

bool holdsRichText(const Bytes& b)
{
    if (b.size() < 6) return false;
    int16_t type;
    memcpy(&type, &b[4], 2);
    return isText(b) || type == 297;
}

// Every readable type, and a few with counts and bytes behind them: a
// polyline's points, a check box's texts, a field's data, a text's tabs;
// text records with rich text.
const std::vector<Bytes>& samples()
{
    static std::vector<Bytes> all;
    if (!all.empty()) return all;
    const std::string rich = std::string("Hello \x1B\x03\x01\x03\x1C" "bold\tx\r\n") +
                             std::string("\x1B\x07\x32\x00\x1B\x1C\x00\x07\x1C", 9) + "blue words to wrap";
    for (int16_t t : {int16_t(90), int16_t(40)}) {
        all.push_back(textRecord(t, rich, 2));
        all.push_back(textRecord(t, "plain", 0));
    }
    all.push_back(noteRecord(rich));
    all.push_back(noteRecord("a note"));
    for (int16_t t : kReadable) all.push_back(fileRecord(t));
    for (int16_t t : {int16_t(2), int16_t(44), int16_t(41), int16_t(90), int16_t(43), int16_t(96)}) {
        Bytes b = fileRecord(t);
        const size_t data = kQzfHeadSize + 4;
        for (size_t i = data; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 7);
        put32(b, data, 6);   // small counts where the type keeps them first
        all.push_back(b);
    }
    return all;
}

const int32_t kInteresting[] = {0, 1, 2, 4, 6, 8, 14, 31, 32, 33, 72, 86, 0x7F, 0x80, 0xFF,
                                0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, INT32_MIN, -1, -2,
                                -72, 1000};

void damage(Bytes& b, Rng& rng)
{
    if (b.size() < 8) return;
    const int32_t value = kInteresting[rng.below(std::size(kInteresting))];
    size_t at = rng.below(static_cast<uint32_t>(b.size()));
    switch (rng.below(8)) {
    case 0: b[at] ^= static_cast<uint8_t>(1u << rng.below(8)); break;
    case 1: b[at] = static_cast<uint8_t>(rng.next()); break;
    case 2:
        // A word of the type data's fixed part, where the counts lie.
        at = kQzfHeadSize + b[7] + rng.below(140);
        if (at + 4 <= b.size()) {
            if (rng.below(2)) put32(b, at, value);
            else put16(b, at, value);
        }
        break;
    case 3: put32(b, 0, rng.below(2) ? value : get32(b, 0) + static_cast<int32_t>(rng.below(17)) - 8); break;
    case 4: put16(b, 4, kReadable[rng.below(std::size(kReadable))]); break;
    case 5: b[7] = static_cast<uint8_t>(rng.below(2) ? rng.below(40) : rng.next()); break;
    case 6:
        // Geometry, fill and the presence flags of the head.
        at = 8 + 2 * rng.below(32);
        if (at + 2 <= kQzfHeadSize) put16(b, at, value);
        break;
    default: b.resize(rng.below(static_cast<uint32_t>(b.size()))); break;
    }
}

bool allowed(const std::string& text)
{
    return text == "Reading object failed" || text == "Unsupported object type" ||
           text == "Table data format too old, not supported.";
}

// Reads the bytes as one record and puts what it gives through its paces.
// Empty when all went as it must.
std::string readAndUse(const Bytes& b, GuardedBytes& guard, bool* read = nullptr)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    std::string fault;
    const unsigned char* at = guard.place(b.data(), b.size());
    GmHandle m = qzfObjFromFile(at, static_cast<uint32_t>(b.size()));
    if (read) *read = m != nullptr;
    int16_t type = 0;
    if (b.size() >= 6) memcpy(&type, &b[4], 2);
    const bool quiet = b.size() >= 6 && ((type == 0 && get32(b, 0) == 6) || type == 211);
    if (!m) {
        if (boxes.boxes().empty() != quiet) fault += " refused with " + std::to_string(boxes.count()) + " boxes";
        for (const RecordedBox& box : boxes.boxes())
            if (!allowed(box.text)) fault += " message '" + box.text + "'";
    } else if (!boxes.boxes().empty() &&
               !(holdsRichText(b) && boxes.count() == 1 && boxes.last().text == "Reading object failed")) {
        // A text or note whose rich text is damaged is kept without it, once
        // reported.
        fault += " read with a message";
    } else if (!obIsWellFormed(m)) {
        fault += " not well formed";
        gmFree(m);
    } else {
        {
            // The reader leaves 1 where a linked record follows; nothing
            // follows here.
            GmLock<ObjRec> r(m);
            obClearLinks(r.get());
        }
        // The reader's own report is counted above; from here on every box
        // is one that using the record showed.
        boxes.clear();
        if (isText(b)) {
            if (txRelayoutFit(nullptr, m) != m) fault += " relayout lost the record";
            if (txGetTextLen(m) > 0 && !txLockText(m)) fault += " laid-out text unsound";
            else if (txGetTextLen(m) > 0) gmUnlock(m);
            // Split at a height and set in two columns.
            GmHandle kept = nullptr;
            GmHandle rest = txSplitAtHeight(nullptr, m, 300, &kept);
            if (rest && !obIsWellFormed(rest)) fault += " split part not well formed";
            gmFree(rest);
            ColumnSettings cs;
            cs.frameCorner = 0;
            txGetColumns(m, &cs);
            cs.count = 2;
            if (txSetColumns(m, &cs) && !obIsWellFormed(m)) fault += " columns spoiled the record";
            // Texts beyond the size limit are cut with a warning.
            for (const RecordedBox& box : boxes.boxes())
                if (box.text.find("too large.  The text may not be properly drawn") == std::string::npos &&
                    box.text.find("exceeds limit") == std::string::npos)
                    fault += " relayout showed '" + box.text + "'";
            boxes.clear();
        }
        const int32_t size = obGetRecSize(m, 0);
        if (size <= 0 || static_cast<uint32_t>(size) > gmSize(m)) fault += " size " + std::to_string(size);
        else if (!obIsWellFormed(m)) fault += " sizing spoiled the record";
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bm = CreateCompatibleBitmap(dc, 32, 32);
        HGDIOBJ old = SelectObject(dc, bm);
        obDraw(dc, m);
        // The same record again, its last byte the last readable one.
        if (fault.empty()) {
            GmLock<unsigned char> p(m);
            int32_t length;
            memcpy(&length, p.get(), 4);
            ObjRec* r = reinterpret_cast<ObjRec*>(guard.place(p.get(), length));
            obDrawByType(dc, r);
            obSizeByType(r, 0);
        }
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
        GmHandle copy = obCopyTree(m, nullptr);
        if (!copy) fault += " no copy";
        obFreeTree(copy);
        GmHandle back = qzfObjToFile(m);
        if (back) {
            GmHandle again = obFromFileRecord(back);
            if (!again) fault += " written form not read back";
            obFreeTree(again);
        }
        gmFree(back);
        if (!boxes.boxes().empty()) fault += " use showed '" + boxes.last().text + "'";
        obFreeTree(m);
    }
    if (leaks.delta() != 0) fault += " leaked " + std::to_string(leaks.delta()) + " blocks";
    return fault;
}

void runSeed(uint32_t seed, int copies)
{
    GuardedBytes guard(4 * GuardedBytes::kPage);
    Rng rng(seed);
    int accepted = 0;
    for (int k = 0; k < copies; ++k) {
        const std::vector<Bytes>& all = samples();
        Bytes b = all[rng.below(static_cast<uint32_t>(all.size()))];
        const int n = 1 + static_cast<int>(rng.below(3));
        for (int j = 0; j < n; ++j) damage(b, rng);
        // Sometimes fewer bytes held than the record says.
        if (rng.below(8) == 0 && !b.empty()) b.resize(b.size() - 1 - rng.below(static_cast<uint32_t>(b.size())));
        bool read = false;
        const std::string fault = readAndUse(b, guard, &read);
        accepted += read;
        if (!fault.empty()) {
            ADD_FAILURE() << "seed " << seed << ", copy " << k << ":" << fault << "; record " << hexOf(b);
            return;
        }
    }
    EXPECT_GT(accepted, copies / 10);
}
}  // namespace

TEST(QzfObjDamagedCopies, EveryReadableTypeIsReadAndUsed)
{
    GuardedBytes guard(4 * GuardedBytes::kPage);
    for (const Bytes& b : samples()) EXPECT_EQ(readAndUse(b, guard), "") << hexOf(b);
}

// Records the sequences found, each cut down to its smallest form. Every one
// must be refused with "Reading object failed".
TEST(QzfObjDamagedCopies, FoundRecordsAreRefused)
{
    const struct {
        const char* what;
        std::string hex;
    } found[] = {
        // A record copied whole that is shorter than an object header.
        {"copied whole, 6 bytes", "060000005300"},
        // A record copied whole whose name length is beyond the longest.
        {"copied whole, name of 34", "5A0000005F000122" + std::string(164, '0')},
    };
    GuardedBytes guard(4 * GuardedBytes::kPage);
    for (const auto& f : found) {
        const Bytes b = fromHex(f.hex);
        MsgRecorder boxes;
        LeakCheck leaks;
        EXPECT_EQ(qzfObjFromFile(guard.place(b.data(), b.size()), static_cast<uint32_t>(b.size())), nullptr) << f.what;
        ASSERT_EQ(boxes.count(), 1u) << f.what;
        EXPECT_EQ(boxes.last().text, "Reading object failed") << f.what;
        EXPECT_EQ(leaks.delta(), 0) << f.what;
    }
}

// Notes the sequences found whose rich text is damaged (a NUL where the
// text begins, a code that does not exist): each is read once reported and
// keeps its frame without the text; drawing, sizing, copying and the
// written form read back show nothing more.
TEST(QzfObjDamagedCopies, FoundNotesKeepTheirFrameWithoutTheText)
{
    const struct {
        const char* what;
        const char* hex;
    } found[] = {
        {"text begins with NULs",
         "F9000000290101040000000000000000A0050000D0020000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000004F626A00000000000000010010FF00000000000090010000"
         "00000000000054696D6573204E657720526F6D616E005B00000000000000000000000000000000000000000000000000"
         "00000000000000000000000000002F000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000800000007C6F201B0301031C626F6C6409780D0A1B0732001B1C00071C626C756520776F726473"
         "20746F207772617000"},
        {"unknown code",
         "F9000000290101040000000000000000A0050000D0020000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000004F626A00000000000000010010FF00000000000090010000"
         "00000000000054696D6573204E657720526F6D616E000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000002F000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000048656C6C6F201B3401031C626F6C6409780D0A1B0732001B1C00071CAB6C756520776F726473"
         "20746F207772617000"},
    };
    GuardedBytes guard(4 * GuardedBytes::kPage);
    for (const auto& f : found) {
        const Bytes b = fromHex(f.hex);
        ASSERT_EQ(b.size(), 249u) << f.what;
        MsgRecorder boxes;
        LeakCheck leaks;
        GmHandle m = qzfObjFromFile(guard.place(b.data(), b.size()), static_cast<uint32_t>(b.size()));
        ASSERT_NE(m, nullptr) << f.what;
        ASSERT_EQ(boxes.count(), 1u) << f.what;
        EXPECT_EQ(boxes.last().text, "Reading object failed") << f.what;
        boxes.clear();
        {
            GmLock<ObjRec> r(m);
            obClearLinks(r.get());
            EXPECT_EQ(r->length, 86 + 4 + 138) << f.what;
            EXPECT_EQ(noteGetText(r.get()), nullptr) << f.what;
        }
        EXPECT_EQ(obGetRecSize(m, 0), 228) << f.what;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bm = CreateCompatibleBitmap(dc, 32, 32);
        HGDIOBJ old = SelectObject(dc, bm);
        obDraw(dc, m);
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
        GmHandle copy = obCopyTree(m, nullptr);
        EXPECT_NE(copy, nullptr) << f.what;
        obFreeTree(copy);
        EXPECT_EQ(qzfObjFileSize(m), 202) << f.what;
        GmHandle back = qzfObjToFile(m);
        ASSERT_NE(back, nullptr) << f.what;
        GmHandle again = obFromFileRecord(back);
        EXPECT_NE(again, nullptr) << f.what;
        if (again) {
            GmLock<ObjRec> r(again);
            EXPECT_EQ(r->length, 228) << f.what;
        }
        obFreeTree(again);
        gmFree(back);
        obFreeTree(m);
        EXPECT_EQ(boxes.count(), 0u) << f.what << ": " << (boxes.count() ? boxes.last().text : "");
        EXPECT_EQ(leaks.delta(), 0) << f.what;
    }
}

TEST(QzfObjDamagedCopies, FirstSequence) { runSeed(0x0B100001u, 4000); }
TEST(QzfObjDamagedCopies, SecondSequence) { runSeed(0x0B100002u, 4000); }
