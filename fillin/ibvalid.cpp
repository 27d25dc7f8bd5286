// Validation rules of entry and list fields.
//
// A validation property block:
//   +0  int32 total length     +4  int16 kind 115     +6  int16 rule count
//   +8  the rules, each:
//       +0 int32 rule length   +4 six zero bytes
//       +10 int16 rule-text length   +12 int16 message length
//       +14 the rule text, then the message (neither needs a NUL)
#include "fillin/ibvalid.h"
#include <cstring>
#include "fillin/ibaccess.h"
#include "fillin/ibeqerr.h"
#include "fillin/valnum.h"
#include "foundation/msg.h"
#include "formlogic/expr.h"
#include "formlogic/fldrec.h"
#include "model/objtypes.h"

namespace {
// Decides whether a field's entry may stand. ibValidate copies the rules out of the box's own
// text, through ibSplitRuleText, or else out of the property block, through ibReadRules, and then
// runs them in order with runRule. The first rule that does not pass ends the run with a message.
// The two sources differ in one outcome: missing data lets the entry through under property rules
// but refuses it under own text.
const int16_t kRulesKind = 115;
// The fixed part of a rule: 4 + 6 + 2 + 2 bytes.
const uint32_t kRuleHead = 14;
const char kFailed[] = "Failed to validate.  Error in your data entry";

// Copies the bytes because a rule may start at an odd or unaligned offset: after a first rule of
// 22 bytes the next starts at 30.
int32_t rd32(const unsigned char* p)
{
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}
int16_t rd16(const unsigned char* p)
{
    int16_t v;
    memcpy(&v, p, 2);
    return v;
}

enum Outcome { kPass, kFail, kNoData, kNotLogical };

// Runs one rule as an equation of box n. The empty code is tested before the sign, so it is not
// reported as an illogical rule. The result must round to exactly 1: 1.2 passes, 0 and 2 fail.
Outcome runRule(HWND w, int16_t n, const IbRule& r)
{
    double v = 0;
    const int code = ibEvalEquation(w, n, r.rule.c_str(), &v);
    if (code == kExprEmpty) return kNoData;
    if (code < 0) return kNotLogical;
    int64_t whole = 0;
    return valRoundHalfAway(v, &whole) && whole == 1 ? kPass : kFail;
}

void showFailure(HWND w, const IbRule& r) { msgError(w, r.message.empty() ? kFailed : r.message.c_str()); }

bool blank(const std::string& s) { return s.find_first_not_of(" \t\r") == std::string::npos; }

bool checkProperty(HWND w, int16_t n, const std::vector<IbRule>& rules)
{
    for (const IbRule& r : rules) {
        // A rule without text has nothing to check.
        if (blank(r.rule)) continue;
        switch (runRule(w, n, r)) {
        case kPass: break;
        // Missing data ends the whole check with success; the rules after this one are not run.
        case kNoData: msgErrorId(w, kIbMsgNoValidationData); return true;
        case kFail: showFailure(w, r); return false;
        default: msgErrorId(w, kIbMsgNotLogical); return false;
        }
    }
    return true;
}

// Works as checkProperty does, except that kNoData answers false. An empty list passes in both.
bool checkOwnText(HWND w, int16_t n, const std::vector<IbRule>& rules)
{
    for (const IbRule& r : rules) {
        if (blank(r.rule)) continue;
        switch (runRule(w, n, r)) {
        case kPass: break;
        case kNoData: msgErrorId(w, kIbMsgNoValidationData); return false;
        case kFail: showFailure(w, r); return false;
        default: msgErrorId(w, kIbMsgNotLogical); return false;
        }
    }
    return true;
}

// The text ends at its NUL or at the block's size, so a block without a NUL is not read past its
// end.
std::string validTextOf(GmHandle h)
{
    GmLock<char> t(h);
    return t ? std::string(t.get(), strnlen(t.get(), gmSize(h))) : std::string();
}
}  // namespace

std::vector<IbRule> ibReadRules(const unsigned char* p, uint32_t size)
{
    std::vector<IbRule> out;
    if (!p || size < 8) return out;
    const int32_t stated = rd32(p);
    if (stated < 8 || rd16(p + 4) != kRulesKind) return out;
    // The smaller of the two sizes bounds the reading: a stated length above size cannot lead past
    // the buffer, and bytes behind a shorter one are ignored.
    const uint32_t total = static_cast<uint32_t>(stated) < size ? static_cast<uint32_t>(stated) : size;
    const int16_t count = rd16(p + 6);
    uint32_t at = 8;
    for (int16_t i = 0; i < count && at + kRuleHead <= total; ++i) {
        const int32_t length = rd32(p + at);
        const int16_t a = rd16(p + at + 10), b = rd16(p + at + 12);
        // The loop condition has assured at + 14 <= total, so total - at cannot wrap. A rule of
        // length 30 may hold texts of 10 and 6 bytes; 12 and 6 would need 32 and end the list.
        if (length < static_cast<int32_t>(kRuleHead) || a < 0 || b < 0 ||
            kRuleHead + static_cast<uint32_t>(a) + static_cast<uint32_t>(b) > static_cast<uint32_t>(length) ||
            static_cast<uint32_t>(length) > total - at)
            break;
        const char* chars = reinterpret_cast<const char*>(p + at + kRuleHead);
        IbRule r;
        r.rule.assign(chars, strnlen(chars, static_cast<size_t>(a)));
        // The message starts at the stated rule-text length, even when a NUL has ended the rule
        // text sooner.
        r.message.assign(chars + a, strnlen(chars + a, static_cast<size_t>(b)));
        out.push_back(r);
        // Moves by the stated length, not by the text lengths, so padding after the message is
        // skipped.
        at += static_cast<uint32_t>(length);
    }
    return out;
}

std::vector<IbRule> ibSplitRuleText(const char* text)
{
    std::vector<IbRule> out;
    const std::string all = text ? text : "";
    size_t start = 0;
    // The last line needs no line feed; after a final one the empty rest is skipped below.
    while (start <= all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        // Files written on Windows end their lines with CR LF: the CR is no
        // part of the message.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) {
            IbRule r;
            // The first "::" splits the line: "A>0::Too low::retry" gives the rule "A>0" and the
            // message "Too low::retry". Without one the whole line is the rule and the message
            // stays empty.
            const size_t cut = line.find("::");
            r.rule = line.substr(0, cut);
            if (cut != std::string::npos) r.message = line.substr(cut + 2);
            out.push_back(r);
        }
        start = end + 1;
    }
    return out;
}

bool ibValidate(HWND w, int16_t n)
{
    const InputBoxRec* b = ibLockBox(w, n);
    if (!b) return true;
    const bool checks = (b->propMask & kIbPropValidation) && (b->kind == kObtEntry || b->kind == kObtListField);
    // The handle and the text are taken while the list is locked, as b must not be used after
    // ibUnlockList.
    const GmHandle object = b->object;
    const std::string own = checks && b->clickCommands ? validTextOf(b->clickCommands) : std::string();
    ibUnlockList(w);
    if (!checks) return true;
    // The rules are copied before any runs: a rule's message box runs
    // messages, and the box list may change meanwhile.
    if (!own.empty()) return checkOwnText(w, n, ibSplitRuleText(own.c_str()));
    GmHandle block = object ? fldGetPropDup(object, kFpValidation) : nullptr;
    if (!block) return true;
    std::vector<IbRule> rules;
    {
        GmLock<unsigned char> p(block);
        if (p) rules = ibReadRules(p.get(), gmSize(block));
    }
    gmFree(block);
    return checkProperty(w, n, rules);
}
