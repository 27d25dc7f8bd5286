// Writing and reading tree files.
#include "store/navfile.h"
#include <cstring>
#include <vector>
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include "foundation/flsafe.h"
#include "foundation/msg.h"
#include "model/qzfhdr.h"
#include "store/navnode.h"

// Flattens a linked node tree into a run of records and builds it up again. Writing gathers all
// records in memory, then puts header and records into a temporary file that replaces the target.
// Reading checks the header, then rebuilds the links from the stored flags, recursing for children
// and looping for siblings.
const char kNavFileType[] = "QZPROJECT";

namespace {
// Pre-order: a node, its child subtree, then its next sibling's subtree.
void appendRecords(GmHandle tree, std::vector<uint8_t>* out)
{
    std::vector<GmHandle> todo;
    if (tree) todo.push_back(tree);
    while (!todo.empty()) {
        GmHandle n = todo.back();
        todo.pop_back();
        GmHandle child = navGetFirstChild(n), next = navGetNextSibling(n);
        NavNode h;
        // The flags are set in a copy, so the live node keeps its real links. Only length bytes go
        // out, because the block can be larger than the record.
        memcpy(&h, n->bytes, sizeof h);
        const size_t at = out->size();
        out->insert(out->end(), n->bytes, n->bytes + h.length);
        h.parent = h.prevSibling = 0;
        h.firstChild = child ? 1 : 0;
        h.nextSibling = next ? 1 : 0;
        memcpy(out->data() + at, &h, sizeof h);
        // The sibling is pushed first so that the child is popped first: P with child A and
        // sibling Q comes out as P, A, Q, the order chain reads.
        if (next) todo.push_back(next);
        if (child) todo.push_back(child);
    }
}

struct Reader {
    HANDLE file;
    int32_t left;
    bool failed = false;

    // One record as a new node; null after reporting.
    GmHandle record()
    {
        GmHandle b = flReadPacketEx(file, &left, true);
        if (!b) return nullptr;
        const int32_t n = gmPrefixSize(b);
        if (!navRecordIsSound(b->bytes, n)) {
            gmFree(b);
            msgErrorId(nullptr, kFlTextReadError);
            return nullptr;
        }
        return b;
    }

    // A chain of siblings with their children; null on failure, with
    // everything read for it freed.
    GmHandle chain(GmHandle parent, int depth)
    {
        // Each generation costs one level of recursion. The top level counts as 1, so depth 64 is
        // read and 65 is refused; siblings cost nothing.
        if (depth > kNavMaxDepth) {
            msgErrorId(nullptr, kFlTextReadError);
            return nullptr;
        }
        GmHandle first = nullptr, prev = nullptr;
        for (;;) {
            GmHandle node = record();
            if (!node) break;
            NavNode h;
            memcpy(&h, node->bytes, sizeof h);
            // The stored links are mere flags, and a 1 followed as a handle would crash
            // navFreeTree. They are all replaced here, while h keeps the flags.
            navSetParent(node, parent);
            navSetFirstChild(node, nullptr);
            navSetNextSibling(node, nullptr);
            if (prev) navLinkSiblings(prev, node);
            else {
                navSetPrevSibling(node, nullptr);
                first = node;
            }
            prev = node;
            if (h.firstChild) {
                GmHandle child = chain(node, depth + 1);
                // The failed chain has freed its own nodes and this node's first child is still
                // null, so the cleanup below frees nothing twice.
                if (!child) break;
                navSetFirstChild(node, child);
            }
            if (!h.nextSibling) return first;
        }
        navFreeTree(first);
        return nullptr;
    }
};
}  // namespace

bool navTreeBytes(GmHandle tree, GmHandle* out, int32_t* n)
{
    std::vector<uint8_t> bytes;
    appendRecords(tree, &bytes);
    *n = static_cast<int32_t>(bytes.size());
    *out = bytes.empty() ? nullptr : gmFromBytes(bytes.data(), *n);
    // An empty tree succeeds with a null block; false means the block could not be made.
    return bytes.empty() || *out;
}

int navWriteTreeFile(const char* path, GmHandle tree, bool confirm)
{
    if (!path || !*path) return 0;
    if (flIsReadOnly(path)) {
        flReportError(nullptr, path, kFlErrReadOnly);
        return 0;
    }
    if (confirm && !flConfirmOverwrite(nullptr, path)) return 0;
    std::vector<uint8_t> bytes;
    appendRecords(tree, &bytes);
    char temp[kFlPathMax];
    if (!flTempFileBeside(temp, path)) {
        flReportError(nullptr, path, kFlErrCannotSave);
        return 0;
    }
    HANDLE h = flCreateEx(temp, false, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DeleteFileA(temp);
        return 0;
    }
    bool ok = qzfWriteHdr(h, kNavFileType) == sizeof(FileHeader);
    if (ok && !bytes.empty()) ok = flWrite(h, bytes.data(), bytes.size()) == bytes.size();
    // Closed before the rename or delete, which an open handle can block.
    flClose(h);
    if (ok && !flReplaceWith(temp, path)) {
        flReportError(nullptr, path, kFlErrCannotSave);
        DeleteFileA(temp);
        return 0;
    }
    if (!ok) {
        flReportError(nullptr, path, kFlErrWrite);
        DeleteFileA(temp);
        return 0;
    }
    return 1;
}

GmHandle navReadTreeFile(const char* path, bool report)
{
    uint32_t size = 0;
    HANDLE h = flOpenReadEx(path, &size, report);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    Reader r{h, static_cast<int32_t>(size)};
    GmHandle tree = nullptr;
    if (qzfCheckHdr(h, &r.left, nullptr, kNavFileType, "", true) == kQzfHdrOk) tree = r.chain(nullptr, 1);
    flClose(h);
    return tree;
}
