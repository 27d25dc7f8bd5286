// Text value blocks.
#include "foundation/valtext.h"
#include <cstring>
#include "foundation/plist.h"

GmHandle valNewText(const void* text, int32_t n)
{
    if (!text || n < 1 || n > 0x7FFFFFFF - 8) return nullptr;
    const int32_t head = static_cast<int32_t>(sizeof(TypedBlock));
    GmHandle h = gmReAlloc(nullptr, head + n);
    if (!h) return nullptr;
    GmLock<unsigned char> p(h);
    memcpy(p.get() + head, text, static_cast<size_t>(n));
    p.get()[head + n - 1] = 0;
    TypedBlock tb;
    // The length covers the string up to its first NUL, which may come
    // before the last byte.
    tb.length = head + static_cast<int32_t>(strlen(reinterpret_cast<char*>(p.get()) + head)) + 1;
    tb.type = kValText;
    memcpy(p.get(), &tb, sizeof tb);
    return h;
}
