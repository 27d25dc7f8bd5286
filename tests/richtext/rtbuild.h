// Rich-text strings built byte by byte for the tests, independent of the
// writers under test.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include "richtext/txcode.h"
#include "richtext/txstate.h"

class Rt {
public:
    Rt& t(const char* text) { s_ += text; return *this; }
    Rt& byte(int b) { s_ += static_cast<char>(b); return *this; }
    // 27, L, kind, payload, L, 28
    Rt& code(int kind, const std::string& payload = std::string())
    {
        int L = 3 + static_cast<int>(payload.size());
        s_ += static_cast<char>(27);
        s_ += static_cast<char>(L);
        s_ += static_cast<char>(kind);
        s_ += payload;
        s_ += static_cast<char>(L);
        s_ += static_cast<char>(28);
        return *this;
    }
    Rt& obj(int type, const std::string& payload = std::string())
    {
        int L = 3 + static_cast<int>(payload.size());
        s_ += static_cast<char>(29);
        s_ += static_cast<char>(L);
        s_ += static_cast<char>(type);
        s_ += payload;
        s_ += static_cast<char>(L);
        s_ += static_cast<char>(30);
        return *this;
    }
    Rt& i16(int kind, int v) { return code(kind, le(v, 2)); }
    Rt& i32(int kind, uint32_t v) { return code(kind, le(v, 4)); }
    Rt& str(int kind, const char* text) { return code(kind, std::string(text) + '\0'); }
    // 27, 11, 100, n, baseline, width, height, 11, 28
    Rt& lineInfo(int n, int w = 0, int h = 0, int blo = 0)
    {
        return code(100, le(n, 2) + le(blo, 2) + le(w, 2) + le(h, 2));
    }
    static std::string le(uint32_t v, int n)
    {
        std::string out;
        for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    }
    const std::string& s() const { return s_; }
    // A writable copy with its NUL and spare room.
    std::string buf(size_t spare = 64) const { std::string b = s_; b.append(spare + 1, '\0'); return b; }
private:
    std::string s_;
};

// The rich text at the start of a buffer, codes and their NULs included.
inline std::string rt(const std::string& buf) { return buf.substr(0, static_cast<size_t>(txstrlen(buf.c_str()))); }
inline std::string zstr(const char* p) { return std::string(p, strlen(p)); }

// A plain state: Arial 12 pt regular, black on white, transparent, single spacing.
inline TxFmtState plainState()
{
    TxFmtState st;
    memset(&st, 0, sizeof st);
    st.font.lfHeight = -240;
    st.font.lfWeight = 400;
    strcpy(st.font.lfFaceName, "Arial");
    st.backColor = 0xFFFFFF;
    st.bkMode = 1;
    st.lineSpacing = 4;
    st.columnCount = 1;
    return st;
}
