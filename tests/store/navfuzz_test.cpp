// Damaged copies of a saved tree file: bits flipped and values overwritten
// at places drawn from a fixed pseudo-random sequence, and one copy cut at
// every offset. Each is loaded into a view: a tree or a message, never a
// crash, a read past the file or a leak; a failed load places nothing.
// (A damaged type word reads well and is simply not placed.)
#include "store/navfile.h"
#include "tests/store/navtest_util.h"

namespace {
Bytes savedTree()
{
    OlbDir dir;
    TreeWindow w;
    navInsertTree(w.view(), sampleTree(), nullptr, false);
    navSaveTree(w.view(), dir.file("s.dat").c_str(), false);
    return fileBytes(dir.file("s.dat"));
}

void loadOnce(const std::string& path, const Bytes& b, const std::string& what)
{
    putFile(path, b);
    TreeWindow w;
    MsgRecorder rec;
    const int r = navLoadTree(w.view(), path.c_str(), true, false);
    // A record of another type reads well but places nothing, silently.
    if (!r) EXPECT_EQ(nullptr, TreeView_GetRoot(w.view())) << what;
}
}  // namespace

TEST(NavFuzz, SeededDamagesLoadOrReport)
{
    LeakCheck leaks;
    OlbDir dir;
    const Bytes good = savedTree();
    ASSERT_EQ(264u, good.size());
    const int32_t values[] = {0, 1, -1, 41, 42, 43, 0x7FFFFFFF, 1050, 1051, 1052, 8, 7};
    Rng rng(20261215);
    for (int round = 0; round < 400; ++round) {
        Bytes b = good;
        // Damage only after the header: header damage is the header check's.
        const size_t at = 40 + rng.below(static_cast<uint32_t>(b.size() - 40));
        const uint32_t kind = rng.below(4);
        damagePlain(b, at, values[rng.below(12)], kind, rng);
        loadOnce(dir.file("f.dat"), b, "round " + std::to_string(round) + " at " + std::to_string(at));
    }
}

TEST(NavFuzz, EveryCutEitherLoadsOrReports)
{
    LeakCheck leaks;
    OlbDir dir;
    const Bytes good = savedTree();
    for (size_t n = 0; n < good.size(); ++n) {
        Bytes b(good.begin(), good.begin() + n);
        loadOnce(dir.file("c.dat"), b, "cut " + std::to_string(n));
    }
}
