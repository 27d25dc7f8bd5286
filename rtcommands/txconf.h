// Configuration blocks of the text merge and the text import: a fixed head
// whose int32 at 0 is the block's length, with a tagged string list behind
// it (its TagListHead inside the head), stored after the common file header.
// Each string is kept with its NUL.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include "foundation/gm.h"

struct TxcLayout {
    int32_t headSize;   // bytes before the string list
    int32_t listHead;   // offset of the TagListHead
    const char* type;   // type word of the file header
};

// A zeroed block of the head's size with its length word set.
GmHandle txcNew(const TxcLayout& layout);
// The text of the tag's string; false (out empty) when the mask lacks it.
bool txcGetStr(GmHandle conf, const TxcLayout& layout, uint32_t tag, std::string* out);
// Replaces the tag's string (length = characters + 1; 0 or an empty text
// removes it). Answers the block, which may have moved; on failure the old
// one unchanged.
GmHandle txcSetStr(GmHandle conf, const TxcLayout& layout, uint32_t tag, const char* text, int32_t length);
// Whether n bytes hold a sound block: its length word is n and at least the
// head, the list fills the rest exactly, its header agrees with its entries
// and every string ends in its NUL.
bool txcValid(const uint8_t* bytes, uint32_t n, const TxcLayout& layout);
// Reads a configuration file: the header must carry the type word (version
// ignored), then one length-prefixed sound block. Failing, the error box
// "Failed reading the configuration file:\r\n %s" and none.
GmHandle txcRead(HWND owner, const char* path, const TxcLayout& layout);
// The file bytes: header (version "1.0", build 0) and the block whole.
bool txcFileBytes(GmHandle conf, const TxcLayout& layout, std::string* out);
// Writes them beside the path and renames them in; false (the old file kept)
// when any write failed.
bool txcWrite(HWND owner, const char* path, GmHandle conf, const TxcLayout& layout);
