// An amount of money written in words, and the numeral command that
// replaces the command buffer's number by it.
#include <cmath>
#include <cstdio>
#include <string>
#include "fillin/fisstate.h"
#include "fillin/valnum.h"
#include "foundation/valtext.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdfieldcmds.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdlines.h"

namespace {
const char* const kOnes[20] = {"",        "one",     "two",       "three",    "four",
                               "five",    "six",     "seven",     "eight",    "nine",
                               "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                               "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char* const kTens[10] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

// 0 <= n < 1000; zero has no words.
std::string below1000(int n)
{
    std::string t;
    if (n < 0 || n >= 1000) return t;
    if (n >= 100) t = std::string(kOnes[n / 100]) + " hundred";
    const int rest = n % 100;
    if (rest == 0) return t;
    if (!t.empty()) t += ' ';
    if (rest < 20) t += kOnes[rest];
    else if (rest % 10 == 0) t += kTens[rest / 10];
    else t += std::string(kTens[rest / 10]) + "-" + kOnes[rest % 10];
    return t;
}

std::string groupWords(double n);

// Appends the groups of the whole number n (billions, millions, thousands,
// the rest), each preceded by a blank; the billions only when text holds
// something already.
void appendWhole(std::string& text, double n)
{
    if (n >= 1e9) {
        const double g = std::floor(n / 1e9);
        if (!text.empty()) text += ' ';
        text += groupWords(g) + " billion";
        n = std::fmod(n, 1e9);
    }
    const double scales[2] = {1e6, 1e3};
    const char* names[2] = {"million", "thousand"};
    for (int i = 0; i < 2; ++i) {
        if (n >= scales[i]) {
            const int g = static_cast<int>(std::floor(n / scales[i]));
            text += " " + below1000(g) + " " + names[i];
            n = std::fmod(n, scales[i]);
        }
    }
    text += " " + below1000(static_cast<int>(n));
}

// Words of a group value; values of a thousand and more (amounts from a
// thousand billion on) are written with the same group words, so that no
// amount is cut or read outside the word tables.
std::string groupWords(double n)
{
    if (n < 1000) return below1000(static_cast<int>(n));
    std::string t;
    appendWhole(t, n);
    const size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    return t.substr(a, t.find_last_not_of(' ') - a + 1);
}
}  // namespace

bool rcmdAmountWords(double amount, std::string* out)
{
    if (!std::isfinite(amount)) return false;
    // The amount is rounded to cents first (half away from zero), so that
    // 1.999 reads "Two and 00/100" and the cents never reach 100.
    double whole = 0;
    int cents = 0;
    const double size = std::fabs(amount);
    if (size < 1e15) {
        const long long total = static_cast<long long>(std::floor(size * 100 + 0.5));
        whole = static_cast<double>(total / 100);
        cents = static_cast<int>(total % 100);
    } else {
        whole = std::floor(size);
    }
    std::string text;
    if (amount < 0 && (whole > 0 || cents > 0)) text = "Minus";
    appendWhole(text, whole);
    char tail[32];
    snprintf(tail, sizeof tail, " and %02d/100", cents);
    text += tail;
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    if (out) *out = text;
    return true;
}

int16_t rcmdNumeral(const RcmdCall& c)
{
    GmHandle value = fisGetCmdBuffer(c.page, nullptr);
    const int16_t kind = valKind(value);
    const bool number = (kind >= kValShort && kind <= kValState) || kind == kValDecimal || kind == kValDecimal2;
    double amount = 0;
    std::string text;
    if (!number || !valGetDouble(value, &amount) || !rcmdAmountWords(amount, &text)) return kRcmdFailed;
    rcmdSetBufferText(c.page, text.c_str());
    return kRcmdDone;
}
