// Validation rule records and the boxes that show them.
#include "formlogic/fval.h"
#include <cstring>
#include <vector>

// Packs a condition and a message into one rule record, unpacks it again, and moves both texts to
// and from the dialog's boxes. fvalBuild feeds fvalMake from the boxes, and fvalShow fills them
// through fvalRead, which checks the stored lengths before it uses them.
static_assert(kFvalHead == 14, "the rule's texts start at 14");
static_assert(kFvalCondLen == 10 && kFvalMsgLen == 12, "lengths at 10 and 12");

GmHandle fvalMake(const char* condition, const char* message)
{
    const size_t a = condition ? strlen(condition) : 0, b = message ? strlen(message) : 0;
    if (a == 0 || a > kFvalTextMax || b > kFvalTextMax) return nullptr;
    // A condition of 5 and a message of 3 characters give size 22, with the message at offset 19.
    const int32_t size = kFvalHead + static_cast<int32_t>(a + b);
    GmHandle h = gmReAlloc(nullptr, size);
    if (!h) return nullptr;
    GmLock<unsigned char> p(h);
    // Zeroes bytes 4 to 9, which none of the copies below write.
    memset(p.get(), 0, static_cast<size_t>(size));
    const int16_t la = static_cast<int16_t>(a), lb = static_cast<int16_t>(b);
    memcpy(p.get() + kFvalSize, &size, 4);
    memcpy(p.get() + kFvalCondLen, &la, 2);
    memcpy(p.get() + kFvalMsgLen, &lb, 2);
    memcpy(p.get() + kFvalHead, condition, a);
    if (b) memcpy(p.get() + kFvalHead + a, message, b);
    return h;
}

bool fvalRead(const void* rule, int32_t bytes, std::string* condition, std::string* message)
{
    if (condition) condition->clear();
    if (message) message->clear();
    if (!rule || bytes < kFvalHead) return false;
    const unsigned char* p = static_cast<const unsigned char*>(rule);
    int32_t size;
    int16_t a, b;
    memcpy(&size, p + kFvalSize, 4);
    memcpy(&a, p + kFvalCondLen, 2);
    memcpy(&b, p + kFvalMsgLen, 2);
    // Both lengths are capped before they are added, so the last test cannot overflow. A record
    // shorter than bytes is accepted.
    if (size < kFvalHead || size > bytes || a < 0 || b < 0 || a > kFvalTextMax || b > kFvalTextMax ||
        kFvalHead + a + b > size)
        return false;
    const char* text = reinterpret_cast<const char*>(p + kFvalHead);
    if (condition) condition->assign(text, static_cast<size_t>(a));
    if (message) message->assign(text + a, static_cast<size_t>(b));
    return true;
}

GmHandle fvalBuild(HWND dlg)
{
    // Room for one character over the limit plus the NUL: a text that is too long arrives as 4097
    // characters and is refused by fvalMake instead of being cut unnoticed.
    std::vector<char> a(kFvalTextMax + 2), b(kFvalTextMax + 2);
    GetDlgItemTextA(dlg, kFvalCondition, a.data(), static_cast<int>(a.size()));
    GetDlgItemTextA(dlg, kFvalMessage, b.data(), static_cast<int>(b.size()));
    return fvalMake(a.data(), b.data());
}

void fvalShow(HWND dlg, const void* rule, int32_t bytes)
{
    std::string condition, message;
    fvalRead(rule, bytes, &condition, &message);
    SetDlgItemTextA(dlg, kFvalCondition, condition.c_str());
    SetDlgItemTextA(dlg, kFvalMessage, message.c_str());
}

void fvalClear(HWND dlg)
{
    SetDlgItemTextA(dlg, kFvalCondition, "");
    SetDlgItemTextA(dlg, kFvalMessage, "");
}
