// Damaged list-source and name/value files: valid fixtures with bytes 0, 26
// and 27..30 put in, CRs without LF, over-long lines and cut brackets, at
// places drawn from a fixed pseudo-random sequence. Every reader ends with
// sections or a message, no crash and no leak.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "foundation/ls.h"
#include "foundation/nv.h"
#include "tests/foundation/fltestdir.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// The first two are list sources and the third holds name and value lines. All three go through
// every reader, so each reader also meets text meant for the other kind.
const char* kFixtures[] = {
    "[Colors]\r\nred\r\ngreen\r\n\r\n[Sizes]\r\nsmall\r\n; note\r\nlarge\r\n\r\n",
    "; header comment\r\n[A] x\r\none::first::second\r\ntwo::2\r\n[ B ]\r\n  spaced\r\n",
    "Open::Opens a file::more::most\r\nSave::Saves\r\n;x::y\r\n",
};

// Returns a copy of the text with one to four random edits, applied in turn, so a later edit can
// land inside an earlier one.
Bytes damageText(Rng& rng, const std::string& text)
{
    Bytes b(text.begin(), text.end());
    int edits = 1 + static_cast<int>(rng.below(4));
    for (int e = 0; e < edits; ++e) {
        // An empty buffer has no position to draw, so index 0 is used directly.
        size_t at = b.empty() ? 0 : rng.below(static_cast<uint32_t>(b.size()));
        switch (rng.below(6)) {
        case 0: b.insert(b.begin() + at, 0); break;
        case 1: b.insert(b.begin() + at, 26); break;
        case 2: b.insert(b.begin() + at, static_cast<uint8_t>(27 + rng.below(4))); break;
        case 3: b.insert(b.begin() + at, '\r'); break;
        // Adds 1000 to 2999 copies of one letter, which can carry a line past the 1023 characters
        // the readers take at a time.
        case 4: b.insert(b.begin() + at, 1000 + rng.below(2000), static_cast<uint8_t>('a' + rng.below(26))); break;
        default:
            // Removes the first bracket at or after the chosen place; if none follows, the text
            // stays as it is.
            for (size_t i = at; i < b.size(); ++i)
                if (b[i] == ']' || b[i] == '[') {
                    b.erase(b.begin() + i);
                    break;
                }
        }
    }
    return b;
}
}  // namespace

TEST(ListSourceFuzz, DamagedFilesEndWithSectionsOrAMessage)
{
    FlTestDir dir;
    std::string path = dir.path("fuzz.dat");
    HWND list = CreateWindowA("LISTBOX", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    Rng rng(0x5eed1174);
    for (int round = 0; round < 300; ++round) {
        const std::string fixture = kFixtures[round % 3];
        Bytes b = damageText(rng, fixture);
        putFile(path, b);
        SCOPED_TRACE(hexOf(b).substr(0, 200));
        MsgRecorder rec;
        LeakCheck leaks;
        // Starts below zero, so the check after the call fails if the count is left unset.
        int32_t n = -1;
        GmHandle pre = nullptr;
        GmHandle arr = lsReadAll(nullptr, path.c_str(), &n, '\r', &pre);
        EXPECT_GE(n, 0);
        if (n > 0) {
            EXPECT_NE(arr, nullptr);
            // A count larger than the block could hold would send later code past its end.
            EXPECT_GE(gmSize(arr), static_cast<uint32_t>(n) * sizeof(LsSection));
        }
        lsFreeAll(&arr, &n);
        gmFree(pre);
        for (const char* name : {"Colors", "A", " B ", "Sizes"}) {
            GmHandle items = lsReadSection(nullptr, path.c_str(), name, '\n');
            gmFree(items);
        }
        // The list box outlives the rounds, so it is emptied first; otherwise its count would
        // include items from earlier files.
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        int32_t added = lsFillFromFile(list, path.c_str(), "Colors", true);
        EXPECT_EQ(added, SendMessageA(list, LB_GETCOUNT, 0, 0));
        GmHandle desc = nvFindInFile(path.c_str(), "Open");
        gmFree(desc);
        EXPECT_EQ(rec.count(), 0u);   // the file exists: nothing to report
        // Read after every handle of this round is freed, so a leak is pinned to the file shown in
        // the trace.
        EXPECT_EQ(leaks.delta(), 0);
    }
    DestroyWindow(list);
}
