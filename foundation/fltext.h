// Reading a text file line by line the way the C runtime's text mode does:
// CR LF reads as LF, a Ctrl-Z byte ends the text, and each read takes at
// most n - 1 characters of a line (a longer line goes on at the next read).
// The whole file is read at once through the file layer; nothing reports.
#pragma once
#include <cstdint>
#include <string>

class FlTextLines {
public:
    explicit FlTextLines(const char* path);
    FlTextLines(const FlTextLines&) = delete;
    FlTextLines& operator=(const FlTextLines&) = delete;
    // False when the file could not be opened or read.
    bool ok() const { return ok_; }
    // Copies the next piece into out (n bytes, NUL written), the line's LF
    // included when it fits; false at the end of the text.
    bool next(char* out, int32_t n);
    void rewind() { pos_ = 0; }
    bool atEnd() const { return pos_ >= text_.size(); }
private:
    std::string text_;
    size_t pos_ = 0;
    bool ok_ = false;
};
