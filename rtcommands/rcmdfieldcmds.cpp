// The field value commands: values between fields and the command buffer,
// arithmetic on numeric fields, clearing, and the clipboard.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>
#include "model/objtypes.h"
#include "fillin/ibdraw.h"
#include "fillin/ibtable.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibvalue.h"
#include "fillin/valconv.h"
#include "fillin/valnum.h"
#include "formlogic/fldvaluetype.h"
#include "richtext/txtext.h"
#include "foundation/valtext.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdfield.h"
#include "rtcommands/rcmdfieldcmds.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdhost.h"
#include "rtcommands/rcmdlines.h"
#include "rtcommands/rcmdvalues.h"
#include "workspace/wspage.h"

namespace {
// Carries out the field commands of a script: rcmdFieldCommand picks a handler by the call's id. A
// handler here typically resolves its argument to a page and a copy of the box record, reads the
// box's present value through liveValue, builds a new block and hands it to rcmdStoreNoting, which
// takes it over and does the follow-up work. The command buffer is the state the commands share:
// get and the random number fill it, put and add fall back on it when no value is given, and clear
// without names empties it. An unresolved field gives kRcmdFailed, except in clear, while a
// command that finds nothing to change still answers kRcmdDone.
enum : int16_t {
    kIdNumeral = 20250,
    kIdEditList = 20296,
    kIdAdd = 20300,
    kIdPut = 20301,
    kIdClear = 20302,
    kIdGet = 20304,
    kIdSubtract = 20314,
    kIdAddDate = 20316,
    kIdAddDateEu = 20319,
    kIdCombineText = 20337,
    kIdRemoveBlanks = 20338,
    kIdCopy = 20353,
    kIdLoadList = 20358,
    kIdResetList = 20359,
    kIdCopyToClipboard = 20430,
    kIdGetRandom = 20600,
    kIdFullName = 22300,
    kIdFullAddress = 22301,
};
enum : WPARAM { kCmdEndEdit = 495 };

// The size passed counts the terminating zero, so "abc" makes a block of 4 bytes.
GmHandle textBlock(const std::string& s) { return valNewText(s.c_str(), static_cast<int32_t>(s.size() + 1)); }

// Reads the value from the page's own record, not from a caller's copy. The handle still belongs
// to the box: callers duplicate it or build a new block from it, and must not free it or use it
// after a store.
GmHandle liveValue(HWND w, int16_t page, int16_t index)
{
    InputBoxRec* b = ibLockPageBox(w, page, index);
    GmHandle v = b ? b->value : nullptr;
    if (b) ibUnlockPageBoxes(w, page);
    return v;
}

// Text is refused even when it reads as a number; callers that accept such text convert it
// themselves.
bool numberOf(GmHandle v, double* out) { return valKind(v) != kValText && valKind(v) > 0 && valGetDouble(v, out); }

// put, repl, set
int16_t putValue(const RcmdCall& c)
{
    int16_t page;
    InputBoxRec box;
    const char* rest = nullptr;
    if (!rcmdFindBox(c.page, c.arg, c.word, &page, &box, &rest)) return kRcmdFailed;
    if (fldIsNumericType(box.dataType)) {
        double v = 0, old = 0;
        // A missing number, or one that is not finite, changes nothing.
        if (!rcmdNumberArg(c.page, rest, &v) || !std::isfinite(v)) return kRcmdDone;
        GmHandle now = liveValue(c.page, page, box.index);
        // An equal number is not stored, so the form isn't marked modified for it. An empty box
        // skips this test, which lets put write 0 into it.
        if (now && numberOf(now, &old) && old == v) return kRcmdDone;
        GmHandle block = valNewForType(box.dataType, v);
        if (block) rcmdStoreNoting(c.page, page, box, block);
        return kRcmdDone;
    }
    const std::string text = rcmdTrimArg(rest);
    GmHandle block = nullptr;
    if (!text.empty()) {
        block = textBlock(text);
    } else {
        GmHandle copy = rcmdBufferTextCopy(c.page);
        if (copy) {
            // The lock's scope has to end before the copy is freed below.
            GmLock<char> t(copy);
            block = textBlock(t.get());
        }
        gmFree(copy);
    }
    if (block) rcmdStoreNoting(c.page, page, box, block);
    return kRcmdDone;
}

// Only a block made by the conversion is freed here; when v is already text, t is v itself and
// stays with its owner.
std::string plainOf(GmHandle v)
{
    GmHandle t = valKind(v) == kValText ? v : valAsText(v, 0);
    std::string s;
    if (char* p = valText(t)) {
        s = p;
        gmUnlock(t);
    }
    if (t != v) gmFree(t);
    return s;
}

// add to a rich-text field (values of kind 40): the argument, or a text or
// rich-text buffer, goes on as plain text after the formatted value.
int16_t appendRich(const RcmdCall& c, int16_t page, const InputBoxRec& box, GmHandle now, const char* rest)
{
    std::string add = rcmdTrimArg(rest);
    if (add.empty()) {
        GmHandle buffer = fisGetCmdBuffer(c.page, nullptr);
        if (valKind(buffer) != kValText && valKind(buffer) != kObtText) return kRcmdDone;
        add = plainOf(buffer);
    }
    if (add.empty()) return kRcmdDone;
    GmHandle v = nullptr;
    if (valKind(now) == kObtText) {
        // The append works on a duplicate, so the box keeps its old value until the store. On
        // failure the duplicate is still ours to free.
        GmHandle copy = gmDup(now);
        v = copy ? txAppendText(nullptr, copy, add.c_str(), kTxKindPlain) : nullptr;
        if (!v) gmFree(copy);
    } else {
        // A value that isn't rich text yet is flattened, joined with the addition and converted as
        // a whole; the joined block is only an intermediate and is freed afterwards.
        GmHandle t = textBlock(plainOf(now) + add);
        v = t ? ibValueAsRichText(&box, t, 0) : nullptr;
        gmFree(t);
    }
    if (v) rcmdStoreNoting(c.page, page, box, v);
    return kRcmdDone;
}

// add and subtract (sign -1)
int16_t addValue(const RcmdCall& c, int sign)
{
    int16_t page;
    InputBoxRec box;
    const char* rest = nullptr;
    if (!rcmdFindBox(c.page, c.arg, c.word, &page, &box, &rest)) return kRcmdFailed;
    GmHandle now = liveValue(c.page, page, box.index);
    if (fldIsNumericType(box.dataType)) {
        double v = 0, old = 0;
        // Adding zero stops here too, so an empty box stays empty instead of becoming 0.
        if (!rcmdNumberArg(c.page, rest, &v) || !std::isfinite(v) || v == 0) return kRcmdDone;
        if (now && !numberOf(now, &old)) return kRcmdDone;
        // An empty box counts as 0 because old starts there: subtracting 4 from 10 gives 10 + -1 *
        // 4 = 6, and from an empty box -4.
        GmHandle block = valNewForType(box.dataType, old + sign * v);
        if (block) rcmdStoreNoting(c.page, page, box, block);
        return kRcmdDone;
    }
    // Subtract has no meaning for text, so from here on only add continues.
    if (sign < 0) return kRcmdDone;
    if (fldTypeToValueKind(box.dataType) == kObtText) return appendRich(c, page, box, now, rest);
    std::string add = rcmdTrimArg(rest);
    if (add.empty()) {
        // Without a value the buffer's value is appended when its kind fits
        // the field's: text to text.
        GmHandle buffer = fisGetCmdBuffer(c.page, nullptr);
        if (valKind(buffer) != kValText || (now && valKind(now) != kValText)) return kRcmdDone;
        char* t = valText(buffer);
        add = t ? t : "";
        gmUnlock(buffer);
    }
    if (add.empty()) return kRcmdDone;
    std::string text;
    if (now) {
        char* t = valText(now);
        text = t ? t : "";
        gmUnlock(now);
    }
    // The texts are joined with nothing between them: "Smith" and "son" become "Smithson".
    rcmdStoreNoting(c.page, page, box, textBlock(text + add));
    return kRcmdDone;
}

// Puts a box's value into the command buffer, taking the current box when no field is named. An
// empty box clears the buffer, so no earlier value is left to be mistaken for this one.
int16_t getValue(const RcmdCall& c)
{
    int16_t page = wsGetCurPageIndex(c.page);
    InputBoxRec box = {};
    if (c.arg && !rcmdTrimArg(c.arg).empty()) {
        if (!rcmdFindBox(c.page, c.arg, c.word, &page, &box, nullptr)) return kRcmdFailed;
    } else {
        InputBoxRec* b = ibLockBox(c.page, fisCurBox(c.page));
        if (!b) return kRcmdFailed;
        box = *b;
        ibUnlockList(c.page);
    }
    GmHandle now = liveValue(c.page, page, box.index);
    if (!now) {
        fisClearCmdBuffer(c.page);
        return kRcmdDone;
    }
    // The text is made from a record, so a temporary copy carries the live value. The buffer gets
    // its own duplicate, keeping its lifetime apart from the box's.
    InputBoxRec withValue = box;
    withValue.value = now;
    fisSetCmdBuffer(c.page, gmDup(now), rcmdBoxValueText(&withValue));
    return kRcmdDone;
}

// copy [source,] target: the source's value in the target's data type.
int16_t copyValue(const RcmdCall& c)
{
    if (rcmdTrimArg(c.arg).empty()) {
        rcmdArgError(c.page, kRcmdSyntaxError, c.word);
        return kRcmdFailed;
    }
    int16_t sPage = wsGetCurPageIndex(c.page), tPage;
    InputBoxRec source = {}, target;
    const char* rest = nullptr;
    // The first name is looked up as the target, since it is the only one in the short form. If a
    // second follows, as in "copy total, sum", total moves to source and sum becomes the target;
    // with "copy sum" the source is the current box.
    if (!rcmdFindBox(c.page, c.arg, c.word, &tPage, &target, &rest)) return kRcmdFailed;
    if (rest && !rcmdTrimArg(rest).empty()) {
        source = target;
        sPage = tPage;
        if (!rcmdFindBox(c.page, rest, c.word, &tPage, &target, nullptr)) return kRcmdFailed;
    } else {
        InputBoxRec* b = ibLockBox(c.page, fisCurBox(c.page));
        if (!b) {
            rcmdArgError(c.page, kRcmdFieldNotFound, c.word);
            return kRcmdFailed;
        }
        source = *b;
        ibUnlockList(c.page);
    }
    GmHandle from = liveValue(c.page, sPage, source.index);
    GmHandle block = nullptr;
    // A numeric target takes a number directly and text only after cleaning and parsing; if
    // neither yields a block, an error is reported and the target keeps its value. Other targets
    // receive the source as displayed, in the source's format. An empty source leaves the target
    // alone.
    if (from && fldIsNumericType(target.dataType)) {
        double v = 0;
        if (numberOf(from, &v)) {
            block = valNewForType(target.dataType, v);
        } else if (valKind(from) == kValText) {
            char text[128] = "";
            valCopyText(from, text, sizeof text);
            block = valFromText(valCleanNumberText(text), target.dataType);
        }
        if (!block) {
            rcmdReportError(c.page, "", nullptr);
            return kRcmdFailed;
        }
    } else if (from) {
        block = textBlock(rcmdBoxValueString(c.page, sPage, source));
    }
    if (!block) return kRcmdDone;
    rcmdStoreNoting(c.page, tPage, target, block);
    return kRcmdDone;
}

int16_t clearNamedFields(const RcmdCall& c)
{
    if (rcmdTrimArg(c.arg).empty()) {
        fisClearCmdBuffer(c.page);
        return kRcmdDone;
    }
    std::vector<std::string> names;
    if (!rcmdFieldNames(c.arg, &names)) return kRcmdFailed;
    const int16_t current = wsGetCurPageIndex(c.page);
    for (const std::string& word : names) {
        int16_t page;
        InputBoxRec box;
        // No command word is passed, so a name that isn't found is skipped without a report and
        // the remaining names are still cleared.
        if (!rcmdFindBox(c.page, word.c_str(), nullptr, &page, &box, nullptr)) continue;
        const bool isCurrent = page == current && box.index == fisCurBox(c.page);
        // SendMessage returns only after the page has handled the message, so the request to end
        // the edit is dealt with before the value is freed.
        if (isCurrent && fisGetEditBox(c.page) >= 0) SendMessageA(c.page, WM_COMMAND, kCmdEndEdit, 0);
        // The value is freed through the page's record, because box is a copy and freeing through
        // it would leave the real record holding a dead handle. Whether there was a value must be
        // noted first.
        InputBoxRec* b = ibLockPageBox(c.page, page, box.index);
        if (!b) continue;
        bool had = b->value != nullptr;
        ibFreeValue(b);
        ibUnlockPageBoxes(c.page, page);
        // A cell takes the cells after it in its table along.
        if (box.kind == kObtTable && box.column != kIbTableHead && ibClearCellsAfter(c.page, page, box.index) == 1) {
            had = true;
            if (page == current) ibInvalidateAll(c.page);
        }
        if (!had) continue;
        // Clearing the current box itself asks for no recalculation.
        const bool pending = fisGetRecalcPending(c.page);
        rcmdNoteChange(c.page, page, box);
        if (isCurrent) fisSetRecalcPending(c.page, pending);
    }
    return kRcmdDone;
}

// Leaves a whole number between two limits, both included, in the command buffer. The limits are
// rounded first and may come in either order.
int16_t randomNumber(const RcmdCall& c)
{
    double n[2];
    if (!rcmdNumbers(c.arg, n, 2)) return kRcmdFailed;
    int64_t low = 0, high = 0;
    if (!valRoundHalfAway(n[0], &low) || !valRoundHalfAway(n[1], &high)) return kRcmdFailed;
    if (low > high) std::swap(low, high);
    // Seeding happens once per process; seeding on each call would repeat the same number for
    // calls within one second.
    static bool seeded = false;
    if (!seeded) {
        srand(static_cast<unsigned>(time(nullptr)));
        seeded = true;
    }
    // The quotient is at least 0 and below 1, so limits 1 and 6 give a span of 6, a floor of 0 to
    // 5 and a result of 1 to 6. Dividing by RAND_MAX + 1.0 keeps 7 from ever coming up.
    const double span = static_cast<double>(high - low) + 1;
    const int64_t v = low + static_cast<int64_t>(std::floor(span * (rand() / (RAND_MAX + 1.0))));
    // A result beyond 32 bits goes into the buffer as a double, as it would not fit the long form.
    if (v >= INT32_MIN && v <= INT32_MAX) rcmdSetBufferLong(c.page, static_cast<int32_t>(v));
    else rcmdSetBufferValue(c.page, valNewDouble(nullptr, static_cast<double>(v)));
    return kRcmdDone;
}

// Unlike get, this needs a field name and doesn't fall back on the current box. An empty box makes
// no host call and still counts as done.
int16_t copyToClipboard(const RcmdCall& c)
{
    if (rcmdTrimArg(c.arg).empty()) {
        rcmdArgError(c.page, kRcmdSyntaxError, c.word);
        return kRcmdFailed;
    }
    int16_t page;
    InputBoxRec box;
    if (!rcmdFindBox(c.page, c.arg, c.word, &page, &box, nullptr)) return kRcmdFailed;
    GmHandle v = liveValue(c.page, page, box.index);
    if (v) rcmdHost().copyFieldValue(c.page, v, box.format);
    return kRcmdDone;
}
}  // namespace

// Both date ids reach the same handler, which still has the whole call to tell them apart. An id
// not listed fails.
int16_t rcmdFieldCommand(const RcmdCall& c)
{
    switch (c.id) {
    case kIdGet: return getValue(c);
    case kIdPut: return putValue(c);
    case kIdAdd: return addValue(c, 1);
    case kIdSubtract: return addValue(c, -1);
    case kIdCopy: return copyValue(c);
    case kIdClear: return clearNamedFields(c);
    case kIdRemoveBlanks: return rcmdRemoveBlankLines(c);
    case kIdCombineText: return rcmdCombineText(c);
    case kIdFullName: return rcmdFullName(c);
    case kIdFullAddress: return rcmdFullAddress(c);
    case kIdAddDate:
    case kIdAddDateEu: return rcmdAddDate(c);
    case kIdGetRandom: return randomNumber(c);
    case kIdNumeral: return rcmdNumeral(c);
    case kIdCopyToClipboard: return copyToClipboard(c);
    case kIdLoadList: return rcmdLoadList(c);
    case kIdResetList: return rcmdResetList(c);
    case kIdEditList: return rcmdEditList(c);
    default: return kRcmdFailed;
    }
}
