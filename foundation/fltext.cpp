/*
 * Loads a whole text file in the constructor, translates it in memory and closes the file, so that
 * next, rewind and atEnd only work on a position in the finished text.
 */
#include "foundation/fltext.h"
#include "foundation/flfile.h"

FlTextLines::FlTextLines(const char* path)
{
    if (!path || !*path) return;
    uint32_t size = 0;
    HANDLE h = flOpenReadEx(path, &size, false);
    if (h == INVALID_HANDLE_VALUE) return;
    std::string raw;
    bool read = true;
    try {
        raw.resize(size);
    } catch (...) {
        // Running out of memory counts as a failed read, so the handle is still closed below.
        read = false;
    }
    if (read && size) read = flRead(h, &raw[0], size) == size;
    flClose(h);
    if (!read) return;
    // Text mode: the text ends at a Ctrl-Z and CR LF becomes LF.
    text_.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == 26) break;
        if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        text_.push_back(c);
    }
    ok_ = true;
}

bool FlTextLines::next(char* out, int32_t n)
{
    if (!out || n <= 0) return false;
    out[0] = '\0';
    // With n of 1 no character fits, so the position stays put.
    if (pos_ >= text_.size() || n == 1) return false;
    int32_t k = 0;
    while (k < n - 1 && pos_ < text_.size()) {
        char c = text_[pos_++];
        out[k++] = c;
        if (c == '\n') break;
    }
    out[k] = '\0';
    return true;
}
