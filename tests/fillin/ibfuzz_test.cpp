// Damaged stored bytes the input boxes read, from a fixed sequence: value
// blocks of every numeric kind, decimal and text blocks, field maps,
// tab-order texts and text-object records given as typed rich text. Each
// is answered with a value, a refusal or nothing, read no byte beyond its
// block and leaves no block behind.
#include <gtest/gtest.h>
#include <algorithm>
#include "fillin/fmap.h"
#include "fillin/ibbuild.h"
#include "fillin/ibvalue.h"
#include "fillin/prec.h"
#include "fillin/valconv.h"
#include "fillin/valnum.h"
#include "fillin/valobj.h"
#include "model/objtree.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/support/msgrecorder.h"

using namespace fistest;
using namespace ibtest;

namespace {
// Feeds the fill-in readers with bytes that the real builders made and that were then spoiled.
// Each test prepares clean samples, and every round damages a fresh copy, hands it to a reader and
// checks the answer against the few outcomes allowed. The random sequences start from constant
// seeds, so a failing round comes back on the next run, and the checks inside the rounds print the
// bytes in hex. Turning a block into bytes here also frees the block, which the leak counts
// closing each test rely on.
Bytes bytesOf(GmHandle h)
{
    Bytes b = blockBytes(h);
    gmFree(h);
    return b;
}

// A damaged copy: one to three plain damages, or cut short.
Bytes damaged(const Bytes& clean, Rng& rng)
{
    // Mixes small numbers with extremes such as 0x7FFF and 0x7FFFFFFF, the largest signed 16-bit
    // and 32-bit values.
    static const int32_t kValues[] = {0, 1, 5, 6, 7, 8, 44, 91, 94, 300, 553, 0x7FFF, -1, 0x7FFFFFFF};
    Bytes b = clean;
    const int n = 1 + static_cast<int>(rng.below(3));
    // Stops once a cut has left nothing, because there is then no position to pick.
    for (int j = 0; j < n && !b.empty(); ++j) {
        const size_t at = rng.below(static_cast<uint32_t>(b.size()));
        // When the chosen damage is not applied, the copy is cut to a random length below its
        // present one, possibly to 0.
        if (!damagePlain(b, at, kValues[rng.below(sizeof kValues / sizeof kValues[0])], rng.below(5), rng))
            b.resize(rng.below(static_cast<uint32_t>(b.size())));
    }
    return b;
}
}  // namespace

TEST(IbDamaged, ValueBlocksReadAsANumberTextOrNothing)
{
    MsgRecorder rec;
    LeakCheck leaks;
    const std::vector<Bytes> clean = {
        bytesOf(valNewShort(nullptr, 12)), bytesOf(valNewLong(nullptr, -70000)), bytesOf(valNewFloat(nullptr, 1.5f)),
        bytesOf(valNewDouble(nullptr, 2.25)), bytesOf(valNewDecimal("123.456")), bytesOf(textValue("some text")),
    };
    Rng rng(0x1B620062u);
    // 600 rounds over six samples give each sample 100 damaged copies.
    for (int round = 0; round < 600; ++round) {
        const Bytes b = damaged(clean[round % clean.size()], rng);
        GuardedBytes guarded;
        const unsigned char* at = guarded.place(b);
        double v = 0;
        const int r = valGetDoubleLocked(at, static_cast<uint32_t>(b.size()), &v);
        EXPECT_TRUE(r >= 0 && r <= 2) << hexOf(b);
        // An answer of 0 means no number was read, and the result must then be 0 too.
        if (!r) EXPECT_EQ(0, v) << hexOf(b);
        // The shift binds before the or: 2 << 8 is 512, and with 3 the format is 515.
        GmHandle text = valAsTextLocked(at, static_cast<uint32_t>(b.size()), 3 | 2 << 8);
        if (text) EXPECT_EQ(kValText, valKind(text)) << hexOf(b);
        gmFree(text);
        // The same bytes held in a block, converted for each box kind.
        GmHandle block = gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
        // One block serves all six conversions, so a conversion must leave its source in place;
        // the block is freed only after the loop.
        for (int16_t type : {3, 4, 5, 6, 7, 14}) {
            InputBoxRec box = {};
            box.kind = kObtEntry;
            box.dataType = type;
            box.maxChars = -1;
            box.flags = kIbfSingleLine;
            box.rect[2] = 2880;
            box.rect[3] = 720;
            int error = 0;
            GmHandle out = ibConvertValue(nullptr, &box, block, 3 | 2 << 8, &error);
            // A refusal gives null and is accepted. Type 14 is left out of the fit check because
            // its result is an object, not a plain value.
            if (out) EXPECT_TRUE(valFitsType(type, valKind(out)) || type == 14) << type << " " << hexOf(b);
            // For the same reason it is released as an object tree, the others as single blocks.
            if (type == 14) obFreeTree(out);
            else gmFree(out);
        }
        gmFree(block);
    }
    EXPECT_EQ(0u, rec.count());
    EXPECT_EQ(0, leaks.delta());
}

TEST(IbDamaged, FieldMapsFindANameOrNone)
{
    LeakCheck leaks;
    GmHandle b = boxes({{3, "Customer", nullptr}, {4, "Qty", nullptr}, {7, "Price", nullptr}});
    const Bytes clean = bytesOf(fmapBuild(b, 3));
    // The clean bytes are a copy of the map, so the boxes are no longer needed.
    ibFreeList(b, 3);
    Rng rng(0x1B620063u);
    for (int round = 0; round < 500; ++round) {
        const Bytes d = damaged(clean, rng);
        GmHandle map = gmFromBytes(d.data(), static_cast<int32_t>(d.size()));
        const int16_t count = fmapEntryCount(map);
        int16_t type = -1;
        int32_t format = -1;
        const int16_t i = fmapFindName(map, "price", &type, &format);
        // Damage may hide the name or leave it readable, so either outcome passes, but an index
        // must lie inside the count the damaged map itself reports: with 3 entries, -1 or 0 to 2.
        EXPECT_TRUE(i == -1 || (i >= 0 && i < count)) << hexOf(d);
        // The type starts at -1, so a failed search has to reset it to 0.
        if (i < 0) EXPECT_EQ(0, type) << hexOf(d);
        gmFree(map);
    }
    EXPECT_EQ(0, leaks.delta());
}

TEST(IbDamaged, TabOrderTextsOnlyReorderTheObjects)
{
    LeakCheck leaks;
    std::vector<GmHandle> objs;
    // Alpha appears twice, so one name in the text can stand for two objects.
    for (const char* name : {"Alpha", "beta", "Gamma", "delta", "Alpha"}) objs.push_back(field(name, 3, at(720, 720)));
    // Mixes case, line ends, blank lines and a 41-character item that names no object.
    const std::string clean = "gamma\nALPHA\r\n\nbeta\nan item longer than thirty-two characters\ndelta";
    Rng rng(0x1B620064u);
    for (int round = 0; round < 400; ++round) {
        const Bytes b = damaged(Bytes(clean.begin(), clean.end()), rng);
        // Every round starts from a new block of handles in the original order.
        GmHandle block = gmFromBytes(objs.data(), static_cast<int32_t>(objs.size() * sizeof(GmHandle)));
        GuardedBytes guarded;
        const unsigned char* text = guarded.place(b);
        // The text has no terminating zero; its length alone marks the end.
        ibApplyTabOrder(block, static_cast<int16_t>(objs.size()), reinterpret_cast<const char*>(text),
                        static_cast<int32_t>(b.size()));
        std::vector<GmHandle> now(objs.size());
        {
            GmLock<GmHandle> a(block);
            std::copy(a.get(), a.get() + objs.size(), now.begin());
        }
        std::vector<GmHandle> want = objs;
        // Sorting both lists takes the order out of the comparison. What remains shows a handle
        // that was lost, doubled or made up.
        std::sort(now.begin(), now.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(want, now) << hexOf(b);
        gmFree(block);
    }
    // The blocks held only handles, so the objects themselves are freed once, after the last
    // round.
    for (GmHandle o : objs) obFreeTree(o);
    EXPECT_EQ(0, leaks.delta());
}

TEST(IbDamaged, TextObjectRecordsTypedIntoARichTextBox)
{
    MsgRecorder rec;
    LeakCheck leaks;
    GmHandle text = textValue("Hello world");
    const PageRect r = {720, 720, 5040, 1440};
    GmHandle obj = valToTextObject(text, &r, nullptr, nullptr);
    gmFree(text);
    Bytes clean;
    {
        GmLock<unsigned char> p(obj);
        int32_t n = 0;
        // The record's first four bytes hold its own size, which tells how much to copy.
        memcpy(&n, p.get(), 4);
        clean.assign(p.get(), p.get() + n);
    }
    obFreeTree(obj);
    InputBoxRec box = {};
    box.kind = kObtEntry;
    box.dataType = 14;
    box.rect[0] = 720;
    box.rect[1] = 720;
    box.rect[2] = 5040;
    box.rect[3] = 1440;
    // The undamaged record must be accepted as a text object; otherwise the rounds below would
    // prove little.
    EXPECT_EQ(1, ibSetValueText(nullptr, &box, reinterpret_cast<const char*>(clean.data()),
                                static_cast<int32_t>(clean.size())));
    EXPECT_EQ(kObtText, obGetType(box.value));
    ibFreeValue(&box);
    Rng rng(0x1B620065u);
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        Bytes b = damaged(clean, rng);
        // Writes the true length back, so a cut copy is not refused merely for a wrong size: one
        // of 40 bytes says 40. Below four bytes there is no room for the field.
        if (b.size() >= 4) put32(b, 0, static_cast<int32_t>(b.size()));
        GuardedBytes guarded;
        const char* at = reinterpret_cast<const char*>(guarded.place(b));
        const int16_t result = ibSetValueText(nullptr, &box, at, static_cast<int32_t>(b.size()));
        EXPECT_TRUE(result == 1 || result == 2 || result == -1) << hexOf(b);
        if (result == -1) ++refused;
        // Whatever the answer, a value left in the box must be a sound object tree.
        if (box.value) EXPECT_TRUE(obIsWellFormed(box.value)) << hexOf(b);
        // Empties the box, so no round inherits the value of the one before.
        ibFreeValue(&box);
    }
    // At least one refusal shows that the damage does reach the record's checks.
    EXPECT_GT(refused, 0);
    EXPECT_EQ(0, leaks.delta());
}
