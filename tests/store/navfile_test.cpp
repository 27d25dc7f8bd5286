// Tree files: the written layout, saving from and loading into a tree view,
// the view state and the refusals of the reader.
#include "store/navfile.h"
#include "tests/store/navtest_util.h"

namespace {
// The records after the header: {type, first child, next sibling, name}.
struct Rec {
    // The type is a 16-bit word in the file, widened here for easy comparison.
    int type;
    // Flags, not positions: 1 says that a first child or a next sibling follows in the file, 0
    // that there is none.
    int32_t child, next;
    std::string name;
};
// Starts behind the 40-byte header and steps from record to record by the length in each one's
// first four bytes. It stops when fewer than 42 bytes, the smallest record, are left. Lengths are
// taken as they stand, so pass only well-formed files.
std::vector<Rec> records(const Bytes& b)
{
    std::vector<Rec> out;
    size_t at = 40;
    while (at + 42 <= b.size()) {
        const int32_t len = get32(b, at);
        int16_t type;
        // Records can have odd lengths, so the word may be unaligned and is copied out rather than
        // read through a pointer.
        memcpy(&type, &b[at + 4], 2);
        GmHandle n = gmFromBytes(&b[at], len);
        out.push_back({type, get32(b, at + 10), get32(b, at + 18), nodeText(n, kNavKeyName)});
        gmFree(n);
        at += len;
    }
    return out;
}

// Takes the place of WriteFile through FlOsHooks, so its signature must match. It reports zero
// bytes written and fails.
BOOL WINAPI failWrite(HANDLE, LPCVOID, DWORD, LPDWORD done, LPOVERLAPPED)
{
    if (done) *done = 0;
    return FALSE;
}

// Exactly 40 bytes: 16 for the first two texts, 12 for the padded QZPROJECT and 12 zeros. The
// offsets used in these tests count on that size.
Bytes fileHeader() { return Bytes{'Q', 'u', 'v', 'a', 'n', 'e', 0, 0, '3', '.', '0', 0, 0, 0, 0, 0,
                              'Q', 'Z', 'P', 'R', 'O', 'J', 'E', 'C', 'T', 0, 0, 0,
                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }

// Makes one record as it stands in a file. A node's bytes in memory have the same layout,
// beginning with their length, so they are copied and only the child flag at 10 and the sibling
// flag at 18 are patched.
Bytes nodeBytes(int type, const char* name, int32_t child, int32_t next)
{
    GmHandle n = namedNode(static_cast<int16_t>(type), name);
    int32_t len;
    memcpy(&len, n->bytes, 4);
    Bytes b(n->bytes, n->bytes + len);
    gmFree(n);
    put32(b, 10, child);
    put32(b, 18, next);
    return b;
}
}  // namespace

TEST(NavFile, OneProjectTwoGroupsAndAnItemInPreOrder)
{
    LeakCheck leaks;
    OlbDir dir;
    TreeWindow w;
    ASSERT_NE(nullptr, navInsertTree(w.view(), sampleTree(), nullptr, true));
    EXPECT_EQ("P\n  G1\n  G2\n    I\n", treeOutline(w.view()));
    const std::string path = dir.file("t.ppj");
    EXPECT_EQ(1, navSaveTree(w.view(), path.c_str(), false));
    const Bytes b = fileBytes(path);
    // Ten bytes are compared, so the terminator after the nine letters is checked too.
    EXPECT_EQ(0, memcmp(&b[16], "QZPROJECT", 10));
    const std::vector<Rec> r = records(b);
    ASSERT_EQ(4u, r.size());
    // Pre-order with flags is enough to rebuild the tree: G1 has child 0 and next 1, so the record
    // after it is its sibling G2; G2 has child 1, so the record after that is its child I.
    const Rec want[] = {{1050, 1, 0, "P"}, {1051, 0, 1, "G1"}, {1051, 1, 0, "G2"}, {1052, 0, 0, "I"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(want[i].type, r[i].type) << i;
        EXPECT_EQ(want[i].child, r[i].child) << i;
        EXPECT_EQ(want[i].next, r[i].next) << i;
        EXPECT_EQ(want[i].name, r[i].name) << i;
    }
    // Header plus four records, 264 bytes. A G1 or G2 record is one byte longer than P's because
    // its name has one more character.
    EXPECT_EQ(40u + 52 + 53 + 53 + 66, b.size());
}

TEST(NavFile, AnEmptyViewWritesTheHeaderButSaveTreeFileWritesNothing)
{
    OlbDir dir;
    TreeWindow w;
    const std::string path = dir.file("empty.dat");
    // An empty view is refused before a file is created, whereas navSaveTree below writes the bare
    // 40-byte header.
    EXPECT_EQ(0, navSaveTreeFile(w.view(), path.c_str(), false));
    EXPECT_FALSE(flExists(path.c_str()));
    EXPECT_EQ(1, navSaveTree(w.view(), path.c_str(), false));
    EXPECT_EQ(40u, fileBytes(path).size());
    EXPECT_EQ(0, navSaveTreeFile(nullptr, path.c_str(), false));
    EXPECT_EQ(0, navSaveTreeFile(w.view(), "", false));
}

TEST(NavFile, AHeaderOnlyFileEndsUnexpectedly)
{
    OlbDir dir;
    TreeWindow w;
    MsgRecorder rec;
    const std::string path = dir.file("h.dat");
    putFile(path, fileHeader());
    // The header is good but the project record that must follow is absent, which gives one
    // message and an empty view.
    EXPECT_EQ(0, navLoadTree(w.view(), path.c_str(), true, false));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Unexpected end of file", rec.last().text);
    EXPECT_EQ(nullptr, TreeView_GetRoot(w.view()));
}

TEST(NavFile, AGroupAtTheTopLevelPlacesNothing)
{
    LeakCheck leaks;
    OlbDir dir;
    TreeWindow w;
    const std::string path = dir.file("g.dat");
    Bytes b = fileHeader();
    // Both records are well formed and the group's child flag matches the item after it. Only the
    // missing project on top keeps them out of the view, and LeakCheck sees that the nodes read
    // are freed.
    const Bytes g = nodeBytes(kNavGroup, "G", 1, 0), i = nodeBytes(kNavItem, "I", 0, 0);
    b.insert(b.end(), g.begin(), g.end());
    b.insert(b.end(), i.begin(), i.end());
    putFile(path, b);
    EXPECT_EQ(0, navLoadTree(w.view(), path.c_str(), true, false));
    EXPECT_EQ(nullptr, TreeView_GetRoot(w.view()));
}

TEST(NavFile, ExpandedAndSelectedComeBackAfterApplyingTheViewState)
{
    LeakCheck leaks;
    OlbDir dir;
    const std::string path = dir.file("state.ppj");
    {
        TreeWindow w;
        HTREEITEM p = navInsertTree(w.view(), sampleTree(), nullptr, false);
        TreeView_Expand(w.view(), p, TVE_EXPAND);
        // The first child of P is G1, so its next sibling is G2.
        HTREEITEM g2 = TreeView_GetNextSibling(w.view(), TreeView_GetChild(w.view(), p));
        TreeView_Expand(w.view(), g2, TVE_EXPAND);
        TreeView_SelectItem(w.view(), TreeView_GetChild(w.view(), g2));
        ASSERT_EQ(1, navSaveTreeFile(w.view(), path.c_str(), false));
        const Bytes b = fileBytes(path);
        // The view state is the word at offset 38 of a record: 0x20 is TVIS_EXPANDED and 0x02 is
        // TVIS_SELECTED. The sums skip the header, then P with 52 bytes, then G1 and G2 with 53
        // each.
        EXPECT_EQ(0x20, get32(b, 40 + 38));
        EXPECT_EQ(0x20, get32(b, 40 + 52 + 53 + 38));
        EXPECT_EQ(0x02, get32(b, 40 + 52 + 53 + 53 + 38));
    }
    TreeWindow w;
    ASSERT_EQ(1, navLoadTree(w.view(), path.c_str(), true, false));
    HTREEITEM p = TreeView_GetRoot(w.view());
    // Loading alone leaves the project collapsed; the stored state takes effect only with
    // navApplyViewState.
    EXPECT_FALSE(TreeView_GetItemState(w.view(), p, TVIS_EXPANDED) & TVIS_EXPANDED);
    navApplyViewState(w.view());
    EXPECT_TRUE(TreeView_GetItemState(w.view(), p, TVIS_EXPANDED) & TVIS_EXPANDED);
    HTREEITEM sel = TreeView_GetSelection(w.view());
    EXPECT_EQ("I", itemLabel(w.view(), sel));
}

TEST(NavFile, ShortOrOverrunningRecordsAreReadErrorsAndNothingIsPlaced)
{
    LeakCheck leaks;
    OlbDir dir;
    struct Case {
        // Offset within the group's record, not within the file.
        size_t at;
        int32_t value;
        const char* text;
    };
    // The second record is the group: a length under 42 (the file then
    // holds the group's remaining bytes as garbage), an entry running past
    // the record, a key count that does not match.
    const Case cases[] = {{0, 30, "Read error"}, {42, 200, "Read error"}, {26, 3, "Read error"}};
    for (const Case& c : cases) {
        TreeWindow w;
        MsgRecorder rec;
        // The child flag makes the reader go on to the damaged group. By then the project has been
        // read, so the failure must free it as well.
        const Bytes p = nodeBytes(kNavProject, "P", 1, 0);
        Bytes g = nodeBytes(kNavGroup, "G", 0, 0);
        put32(g, c.at, c.value);
        Bytes b = fileHeader();
        b.insert(b.end(), p.begin(), p.end());
        b.insert(b.end(), g.begin(), g.end());
        putFile(dir.file("bad.dat"), b);
        EXPECT_EQ(0, navLoadTree(w.view(), dir.file("bad.dat").c_str(), true, false)) << c.at;
        ASSERT_EQ(1u, rec.count()) << c.at;
        EXPECT_EQ(c.text, rec.last().text) << c.at;
        EXPECT_EQ(nullptr, TreeView_GetRoot(w.view()));
    }
}

TEST(NavFile, LongChainsReadAndDeepTreesStopAt64)
{
    LeakCheck leaks;
    OlbDir dir;
    {
        // A project with 5000 groups in one chain.
        Bytes b = fileHeader();
        const Bytes p = nodeBytes(kNavProject, "P", 1, 0);
        b.insert(b.end(), p.begin(), p.end());
        for (int i = 0; i < 5000; ++i) {
            // Each group but the last announces a sibling; the 0 on number 5000 ends the chain.
            const Bytes g = nodeBytes(kNavGroup, "G", 0, i + 1 < 5000 ? 1 : 0);
            b.insert(b.end(), g.begin(), g.end());
        }
        putFile(dir.file("long.dat"), b);
        // The tree is read without a view, so the caller owns it and must free it with
        // navFreeTree.
        GmHandle tree = navReadTreeFile(dir.file("long.dat").c_str(), true);
        ASSERT_NE(nullptr, tree);
        int n = 0;
        for (GmHandle g = navGetFirstChild(tree); g; g = navGetNextSibling(g)) ++n;
        EXPECT_EQ(5000, n);
        navFreeTree(tree);
    }
    // Each node is the only child of the one before, so the record count equals the depth: 64
    // still loads, while 65 and 3000 give null and one message.
    for (int depth : {64, 65, 3000}) {
        MsgRecorder rec;
        Bytes b = fileHeader();
        for (int i = 0; i < depth; ++i) {
            const Bytes g = nodeBytes(i ? kNavGroup : kNavProject, "D", i + 1 < depth ? 1 : 0, 0);
            b.insert(b.end(), g.begin(), g.end());
        }
        putFile(dir.file("deep.dat"), b);
        GmHandle tree = navReadTreeFile(dir.file("deep.dat").c_str(), true);
        EXPECT_EQ(depth <= 64, tree != nullptr) << depth;
        EXPECT_EQ(depth <= 64 ? 0u : 1u, rec.count()) << depth;
        // Also reached with null for the refused depths.
        navFreeTree(tree);
    }
}

TEST(NavFile, AFailedSaveKeepsTheOldFileAndReadOnlyIsRefused)
{
    LeakCheck leaks;
    OlbDir dir;
    TreeWindow w;
    navInsertTree(w.view(), sampleTree(), nullptr, false);
    const std::string path = dir.file("keep.ppj");
    putFile(path, fileHeader());
    {
        MsgRecorder rec;
        // Only writeFile is swapped, in a copy. The original set is put back before the file is
        // read again.
        FlOsHooks hooks = flGetOsHooks();
        FlOsHooks failing = hooks;
        failing.writeFile = failWrite;
        flSetOsHooks(&failing);
        EXPECT_EQ(0, navSaveTree(w.view(), path.c_str(), false));
        flSetOsHooks(&hooks);
        EXPECT_EQ(fileHeader(), fileBytes(path));
        EXPECT_GE(rec.count(), 1u);
        // The old file is the only one in the folder, so the failed save left no partial or
        // temporary file behind.
        EXPECT_EQ(1u, dir.files().size());
    }
    {
        MsgRecorder rec;
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
        EXPECT_EQ(0, navSaveTree(w.view(), path.c_str(), false));
        // Cleared again at once, since Windows does not delete a read-only file and the later
        // saves need it writable.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ASSERT_EQ(1u, rec.count());
        EXPECT_NE(std::string::npos, rec.last().text.find("is read-only."));
        EXPECT_EQ(fileHeader(), fileBytes(path));
    }
    {
        // Declining the overwrite question writes nothing.
        MsgRecorder rec;
        // The answer must be queued before the save, whose last argument true asks for the
        // question.
        rec.answer(IDCANCEL);
        EXPECT_EQ(0, navSaveTree(w.view(), path.c_str(), true));
        EXPECT_EQ(fileHeader(), fileBytes(path));
    }
}

TEST(NavFile, AMissingFileIsReportedOnlyWhenAsked)
{
    OlbDir dir;
    TreeWindow w;
    MsgRecorder rec;
    // The third argument decides whether a failure is shown; the result is 0 either way.
    EXPECT_EQ(0, navLoadTree(w.view(), dir.file("none.dat").c_str(), false, false));
    EXPECT_EQ(0u, rec.count());
    EXPECT_EQ(0, navLoadTree(w.view(), dir.file("none.dat").c_str(), true, false));
    EXPECT_EQ(1u, rec.count());
}
