// Charts under failing memory and with damaged records: every builder and
// setter answers none (or 0) with the record as it was, nothing leaks, and
// a damaged record is sized, drawn, resized, edited and saved without a
// fault.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "graphics/grfdata.h"
#include "graphics/grfdraw.h"
#include "graphics/grfitem.h"
#include "graphics/grfnew.h"
#include "graphics/grfset.h"
#include "model/obdisp.h"
#include "model/obdraw.h"
#include "model/qzfobj.h"
#include "foundation/map.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
const PageRect kRect = {0, 0, 7200, 4320};

// The first four bytes of a record hold its length. Only that many bytes are copied, because the
// block may be larger and what lies behind the record is not part of the comparison.
Bytes recBytes(GmHandle h)
{
    GmLock<unsigned char> p(h);
    int32_t len;
    memcpy(&len, p.get(), 4);
    return Bytes(p.get(), p.get() + len);
}

// Gives each kind a text in its own form: number pairs for XY, single numbers for TS, and a value
// with optional colour and label for bars and slices. Any other kind gets the pie text. The caller
// frees the result.
GmHandle chart(int16_t kind)
{
    switch (kind) {
    case kGrfXY: return grfCreateFromText(&kRect, kind, "1 2\n3 4", "Title", "Y", "X");
    case kGrfTS: return grfCreateFromText(&kRect, kind, "1\n3\n2", "Title", "Y", "X");
    case kGrfBar: return grfCreateFromText(&kRect, kind, "5 red A\n\n10 blue B", "Title", "Y", "X");
    default: return grfCreateFromText(&kRect, kind, "1 red North\n1\n2", "Title", "Y", "X");
    }
}

// Runs the change on a fresh chart with the k-th allocation failing, for
// k = 1, 2, ... until it runs through without a failure. A change that
// answers false must leave the record byte for byte as it was.
void sweep(const char* what, int16_t kind, const std::function<bool(GmHandle)>& change)
{
    // If a change makes three allocations, k = 1, 2 and 3 each hit one of them, and k = 4 runs
    // through and returns.
    for (int k = 1; k < 200; ++k) {
        LeakCheck leaks;
        GmHandle h = chart(kind);
        ASSERT_NE(h, nullptr);
        const Bytes before = recBytes(h);
        MsgRecorder boxes;
        // Armed only once the chart and its copy exist, so k counts the allocations of the change
        // alone. It is switched off again before the checks, which need working memory.
        gmFailAfter(k);
        const bool done = change(h);
        gmFailAfter(0);
        // A change may also answer true although an allocation failed on the way. Its bytes may
        // then differ, but the record must still pass the checks below.
        if (!done) {
            EXPECT_EQ(recBytes(h), before) << what << " failing at " << k;
        }
        {
            GmLock<ObjRec> r(h);
            EXPECT_TRUE(grfCheckRec(r.get())) << what << " failing at " << k;
            EXPECT_LE(static_cast<uint32_t>(r->length), gmSize(h));
        }
        gmFree(h);
        EXPECT_EQ(leaks.delta(), 0) << what << " failing at " << k;
        // A failed allocation shows a message box, so no box means that k went past the last
        // allocation. Only then is the change required to succeed.
        if (boxes.count() == 0) {
            EXPECT_TRUE(done) << what;
            return;
        }
        EXPECT_EQ(boxes.last().text, "Memory allocation failed");
    }
    ADD_FAILURE() << what << " never ran through";
}
}  // namespace

TEST(GrfFailing, SettersLeaveTheRecordAsItWas)
{
    const char* longText = "a much longer title than before";
    for (int16_t kind : {kGrfXY, kGrfBar, kGrfTS, kGrfPie}) {
        sweep("title", kind, [&](GmHandle h) { return grfSetTopTitle(h, longText) != nullptr; });
        sweep("empty title", kind, [&](GmHandle h) { return grfSetLeftTitle(h, "") != nullptr; });
        sweep("right title", kind, [&](GmHandle h) { return grfSetRightTitle(h, "R") != nullptr; });
        // A pie counts as done whatever the call answers; otherwise a refusal in the pass without
        // a failure would be reported as an error.
        sweep("plot range", kind, [&](GmHandle h) { return grfSetPlotRange(h, 0, 1, 0, 1) || kind == kGrfPie; });
    }
    sweep("pie data", kGrfPie, [](GmHandle h) { return grfPieSetData(h, "4 red A\n\n5 green B\n6") == 1; });
    sweep("bar data", kGrfBar, [](GmHandle h) { return grfBarSetData(h, "-4 red A\n5 green B\n6") == 1; });
    sweep("xy range", kGrfXY, [](GmHandle h) { return grfXYDataRange(h) == 1; });
    sweep("ts range", kGrfTS, [](GmHandle h) { return grfTSDataRange(h) == 1; });
    sweep("bar range", kGrfBar, [](GmHandle h) { return grfBarDataRange(h) == 1; });
    ChartSeriesStyle style;
    grfInitSeriesStyle(&style);
    for (int16_t n : {0, 3}) {
        sweep("xy series", kGrfXY, [&](GmHandle h) {
            // Built inside the change, so its allocations are swept too. If this one fails, the
            // chart has not been touched yet, which meets the rule for answering false.
            GmHandle item = grfNewXYText("5 6\n7 8\n9 10", &style);
            if (!item) return false;
            GmHandle r = grfPlotPutSeries(h, item, n);
            // The item still belongs to the caller whether or not the chart took it, and keeping
            // it would show up as a leak.
            gmFree(item);
            return r != nullptr;
        });
        sweep("ts series", kGrfTS, [&](GmHandle h) {
            const double v[] = {1, 2, 3, 4};
            GmHandle item = grfNewTSValues(v, 4, &style);
            if (!item) return false;
            GmHandle r = grfPlotPutSeries(h, item, n);
            gmFree(item);
            return r != nullptr;
        });
    }
    sweep("series removed", kGrfXY, [](GmHandle h) { return grfPlotPutSeries(h, nullptr, 0) != nullptr; });
}

TEST(GrfFailing, BuildersAnswerNoneOrAWholeResult)
{
    ChartSeriesStyle style;
    grfInitSeriesStyle(&style);
    const double pairs[] = {1, 2, 3, 4};
    // The lambdas hold style and pairs by reference, so both must outlive this list. The same four
    // numbers serve as two pairs or as four single values.
    const std::vector<std::pair<const char*, std::function<GmHandle()>>> builders = {
        {"xy text", [&] { return grfNewXYText("1 2\n3 4", &style); }},
        {"ts text", [&] { return grfNewTSText("1\n2", &style); }},
        {"xy pairs", [&] { return grfNewXYPairs(pairs, 2, &style); }},
        {"ts values", [&] { return grfNewTSValues(pairs, 4, &style); }},
        {"slices", [] { return grfBuildSlices("1 red A\n\n2\n3 blue"); }},
        {"bars", [] { return grfBuildBars("1 red A\n\n-2\n3 blue"); }},
        {"parsed", [] { int32_t n; return grfParseNumbers("1 2\n3 4", 2, &n); }},
    };
    for (const auto& b : builders) {
        for (int k = 1; k < 100; ++k) {
            LeakCheck leaks;
            MsgRecorder boxes;
            gmFailAfter(k);
            GmHandle h = b.second();
            gmFailAfter(0);
            // The box, not the handle, tells whether an allocation failed, so a builder that
            // returns a partial result after a failure is caught.
            const bool failed = boxes.count() > 0;
            if (failed) {
                EXPECT_EQ(h, nullptr) << b.first << " failing at " << k;
            }
            gmFree(h);
            EXPECT_EQ(leaks.delta(), 0) << b.first;
            if (!failed) break;
        }
    }
}

TEST(GrfFailing, CreatorsAnswerACheckedRecordOrNone)
{
    for (int16_t kind : {kGrfXY, kGrfBar, kGrfTS, kGrfPie}) {
        for (int k = 1; k < 200; ++k) {
            LeakCheck leaks;
            MsgRecorder boxes;
            gmFailAfter(k);
            GmHandle h = chart(kind);
            gmFailAfter(0);
            // Unlike a builder, a creator may still answer with a handle after a failure, so the
            // handle is checked whenever there is one. The lock ends with this block, before the
            // record is freed.
            if (h) {
                GmLock<ObjRec> r(h);
                // The record built so far: a bare header, or a chart that passes its check.
                EXPECT_TRUE(r->length == kObHeaderSize || grfCheckRec(r.get())) << kind << " failing at " << k;
            }
            gmFree(h);
            EXPECT_EQ(leaks.delta(), 0) << kind << " failing at " << k;
            if (boxes.count() == 0) break;
        }
    }
}

namespace {
// Members are initialised in the order of their declaration, and each needs the ones before it:
// the bitmap needs the DC, the selection needs both. Reordering them would use unset handles.
struct Canvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(dc, 64, 64);
    HGDIOBJ old = SelectObject(dc, bm);
    Canvas()
    {
        dcInitMapping(nullptr);
        dcSetZoomOnDC(dc, 25);
    }
    ~Canvas()
    {
        // The old bitmap goes back first, because GDI does not delete a bitmap that is still
        // selected into a DC.
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
        dcExitMapping();
    }
};

// A two-byte write takes only the low half of a value: 100000 lands as 34464 and INT32_MIN as 0.
const int32_t kValues[] = {0, 1, 4, 6, 7, 8, 36, 37, 98, 204, 208, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF,
                           INT32_MIN, -1, -8, 100000};

// A chart with words of its type data overwritten, then every operation.
std::string damageAndUse(int16_t kind, Rng& rng, HDC dc)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    // Findings are gathered as text, so that the caller can report them with the seed and copy;
    // empty means none.
    std::string fault;
    GmHandle h = chart(kind);
    {
        GmLock<unsigned char> p(h);
        int32_t len;
        memcpy(&len, p.get(), 4);
        const int32_t data = len - kObHeaderSize;
        const int hits = 1 + static_cast<int>(rng.below(3));
        for (int i = 0; i < hits; ++i) {
            // At most data - 5 past the header, so even a four-byte write ends inside the record.
            // The header is not hit, so the length is right when the calls below begin.
            const int32_t at = kObHeaderSize + static_cast<int32_t>(rng.below(static_cast<uint32_t>(data - 4)));
            const int32_t v = kValues[rng.below(sizeof kValues / sizeof kValues[0])];
            switch (rng.below(3)) {
            case 0: p.get()[at] ^= static_cast<uint8_t>(1u << rng.below(8)); break;
            case 1: memcpy(p.get() + at, &v, 2); break;
            default: memcpy(p.get() + at, &v, 4); break;
            }
        }
    }
    // Runs between steps to name the one that broke the length. Its lock ends on return, so the
    // next step finds the record unlocked.
    auto check = [&](const char* step) {
        GmLock<ObjRec> r(h);
        if (r->length < kObHeaderSize || static_cast<uint32_t>(r->length) > gmSize(h))
            fault += std::string(" ") + step + " broke the length";
    };
    obGetRecSize(h, 0);
    check("sized");
    obDraw(dc, h);
    check("drawn");
    PageRect wide = {0, 0, 14400, 4320};
    grfSetRect(h, &wide);
    check("resized");
    obDraw(dc, h);
    grfSetTopTitle(h, "New title");
    check("titled");
    // Both setters run on every kind, so at least one of them meets a chart that is not its own.
    grfPieSetData(h, "1 red\n2");
    grfBarSetData(h, "1 red\n-2");
    check("data");
    grfXYDataRange(h);
    grfTSDataRange(h);
    grfBarDataRange(h);
    double range[4];
    grfGetDataRange(h, range);
    grfGetTSDataRange(h, range);
    // The getters hand out handles that the caller owns, so they are freed at once although their
    // content is not looked at.
    gmFree(grfGetSeries(h, 0));
    gmFree(grfGetSeriesText(h, 0));
    gmFree(grfPieGetText(h, kGrfTagData));
    gmFree(grfBarGetText(h, kGrfTagData));
    GmHandle item = grfNewXYText("1 2", nullptr);
    grfPlotPutSeries(h, item, 0);
    gmFree(item);
    check("series");
    obGetRecSize(h, 0);
    // The saved form is a separate handle, and h stays in use: it is drawn once more after saving.
    GmHandle saved = qzfObjToFile(h);
    gmFree(saved);
    obDraw(dc, h);
    check("saved");
    gmFree(h);
    if (leaks.delta() != 0) fault += " leaked " + std::to_string(leaks.delta());
    return fault;
}
}  // namespace

TEST(GrfDamaged, DamagedRecordsAreUsedWithoutAFault)
{
    Canvas canvas;
    // Four seeds with 150 charts each make 600 runs. The generator runs on from copy to copy, so
    // repeating copy k means starting its seed again from copy 0.
    for (uint32_t seed : {1u, 79u, 2024u, 31337u}) {
        Rng rng(seed);
        for (int k = 0; k < 150; ++k) {
            // Relies on the four kind codes being consecutive, starting at kGrfXY.
            const int16_t kind = static_cast<int16_t>(kGrfXY + rng.below(4));
            const std::string fault = damageAndUse(kind, rng, canvas.dc);
            if (!fault.empty()) {
                ADD_FAILURE() << "seed " << seed << ", copy " << k << ", kind " << kind << ":" << fault;
                return;
            }
        }
    }
}

TEST(GrfDamaged, WalksRefuseEachBrokenLength)
{
    // Each case overwrites width bytes at one place. The offsets are tied to the record layout and
    // to the texts in chart(), so a change to either can move them.
    struct Case {
        const char* what;
        int16_t kind;
        int32_t offset;   // in the type data
        int32_t value;
        int width;
    } cases[] = {
        {"fixed length short", kGrfXY, 0, 100, 4},
        {"fixed length past the record", kGrfXY, 0, 100000, 4},
        {"record code", kGrfPie, 4, 231, 2},
        {"tag count", kGrfBar, 186, 7, 2},
        {"tag bytes", kGrfBar, 188, 5, 2},
        {"list length past the end", kGrfXY, 192, 4000, 4},
        {"list length below its head", kGrfPie, 86, 4, 4},
        {"tag entry length", kGrfTS, 208 + 4, 300, 2},
    };
    for (const Case& c : cases) {
        LeakCheck leaks;
        GmHandle h = chart(c.kind);
        {
            GmLock<ObjRec> r(h);
            // The chart passes before the damage, so the refusal that follows comes from the one
            // changed value.
            ASSERT_TRUE(grfCheckRec(r.get()));
            memcpy(grfTypeData(r.get()) + c.offset, &c.value, c.width);
            EXPECT_FALSE(grfCheckRec(r.get())) << c.what;
            // Titles and items are refused together, wherever the damage sits: a bad list length
            // also hides the title.
            EXPECT_EQ(grfTagText(r.get(), kGrfTagTop), nullptr) << c.what;
            EXPECT_EQ(grfSeriesItem(r.get(), 0), nullptr) << c.what;
            const int32_t length = r->length;
            EXPECT_EQ(grfGetSize(r.get()), length) << c.what;   // a damaged chart keeps its length
        }
        EXPECT_EQ(grfSetTopTitle(h, "x"), nullptr) << c.what;
        gmFree(h);
        EXPECT_EQ(leaks.delta(), 0);
    }
    // An item whose label has lost its NUL, and a list count one too many.
    for (int step = 0; step < 2; ++step) {
        GmHandle h = chart(kGrfPie);
        {
            GmLock<ObjRec> r(h);
            // The list opens with an 8-byte head that has the item count at byte 6. The first item
            // follows, beginning with its own length.
            unsigned char* list = reinterpret_cast<unsigned char*>(grfSeriesList(r.get()));
            ASSERT_NE(list, nullptr);
            if (step == 0) {
                int32_t len;
                memcpy(&len, list + 8, 4);
                // The label starts 38 bytes into the item. Filling from there to the end of the
                // item leaves no NUL, so reading the label as a string would run past the item.
                memset(list + 8 + 38, 'x', len - 38);
            } else {
                list[6] = static_cast<unsigned char>(list[6] + 1);
            }
            EXPECT_FALSE(grfCheckRec(r.get())) << step;
        }
        gmFree(h);
    }
}
