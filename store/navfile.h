// Tree files ("QZPROJECT"): the common file header, then the nodes in
// pre-order over first-child and next-sibling links. The link fields of a
// written record are presence flags only: first child and next sibling are
// written as 1 when that record follows, every other link as 0.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

extern const char kNavFileType[];   // "QZPROJECT"
enum { kNavMaxDepth = 64 };         // deepest child chain a reader accepts

// The records of a collected tree (null: none) in file order, flags set.
bool navTreeBytes(GmHandle tree, GmHandle* out, int32_t* n);
// Writes header and nodes beside the path and renames the result in; with
// confirm an existing file is only replaced after the user agrees, a
// read-only one is refused (file error 21). 1 when written, else 0 (reported
// or declined) and the old file is left whole.
int navWriteTreeFile(const char* path, GmHandle tree, bool confirm);
// Reads a tree file into nodes (the first top-level node, its siblings
// linked); null on any failure, reported through the file layer's and the
// header check's texts (opening only when report is set).
GmHandle navReadTreeFile(const char* path, bool report);
