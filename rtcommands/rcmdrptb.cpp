// The report-table commands: each names a report table of the current page
// by a field reference, moves the focus to its box and runs the table's
// operation with arguments read from other fields of the page.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibenter.h"
#include "fillin/valnum.h"
#include "foundation/valtext.h"
#include "model/objtypes.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdfield.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtdatabase/rptbbox.h"
#include "rtdatabase/rptbdata.h"
#include "rtdatabase/rptbfill.h"
#include "rtdatabase/rptbsearch.h"
#include "rtdatabase/rptbsort.h"
#include "fillin/ibdraw.h"
#include "foundation/dt.h"
#include "workspace/wspage.h"

namespace {
// The commands that answer 1 even when the table cannot be reached.
bool takesNoArguments(const std::string& w)
{
    // What these words share is the answer given when the table is out of reach. getcolsum is here
    // although colSum reads a column name from the second part.
    static const char* const kWords[] = {"rptbsearch", "rptbrefsrh", "rptbtxsrh", "rptbdatesrh",
                                         "rptbgetall", "rptbgib",    "rptbginb",  "getcolsum"};
    for (const char* k : kWords)
        if (w == k) return true;
    return false;
}

// The named field's value on the current page: its text and, when it holds
// one, its number.
struct FieldValue {
    // True once the box is locked on the current page, even if it holds no value, so callers can
    // tell a missing field from an empty one.
    bool found = false;
    bool hasNumber = false;
    // Meaningful only while hasNumber is true; otherwise a caller cannot tell the starting 0 from
    // a real zero.
    double number = 0;
    std::string text;
};

// Copies the value out while the box list is locked, so the result stays usable after the unlock.
// A field on another page counts as not found, because ibLockBox is given only a box index and no
// page.
FieldValue readFieldValue(HWND page, const std::string& name)
{
    FieldValue v;
    int16_t p = -1, n = -1;
    if (!rcmdFindFieldBox(page, name.c_str(), &p, &n) || p != wsGetCurPageIndex(page)) return v;
    InputBoxRec* b = ibLockBox(page, n);
    if (!b) return v;
    v.found = true;
    if (b->value) {
        const int16_t kind = valKind(b->value);
        // Text and number exclude each other: a value of this kind fills only text, so digits
        // typed as text never set hasNumber, and any other kind leaves text empty.
        if (kind == 300) {
            char buf[1024] = "";
            valCopyText(b->value, buf, sizeof buf);
            v.text = buf;
        } else {
            v.hasNumber = valGetDouble(b->value, &v.number) != 0;
        }
    }
    ibUnlockList(page);
    return v;
}

void reportText(HWND page, const char* text, const char* detail) { rcmdReportError(page, text, detail); }

void tableSyntaxError(HWND page, const std::string& word)
{
    char text[80];
    snprintf(text, sizeof text, "Syntax error in %s command.", word.c_str());
    reportText(page, text, nullptr);
}

void paramError(HWND page, const std::string& word, const char* detail)
{
    char text[80];
    snprintf(text, sizeof text, "%s parameter error.", word.c_str());
    reportText(page, text, detail);
}

// Sort by the named column of the current box's data; 0, -2 or -4.
int sortCurrent(HWND page, const std::string& field, bool ascending)
{
    // The answers: -2 when there is no current box or it cannot be locked, -4 when it holds no
    // report data, lacks the column or the sort fails. sortCommand passes them on to rcmdArgError.
    const int16_t n = fisCurBox(page);
    InputBoxRec* b = n >= 0 ? ibLockBox(page, n) : nullptr;
    if (!b) return -2;
    // Only the handle is taken under the lock; the column check and the sort run with the list
    // unlocked.
    GmHandle data = b->kind == kObtReport ? b->value : nullptr;
    ibUnlockList(page);
    if (!data || !rptbHasField(data, field.c_str())) return -4;
    if (!rptbSortByField(data, field.c_str(), false, false, ascending)) return -4;
    InvalidateRect(page, nullptr, FALSE);
    return 0;
}

// Works on the current box, which rcmdReportTableCommand has just made the named table. The parts
// are table, column, sign and, for rptbsortst, the column handed to rptbSubtotals: {T, Amount, -}
// sorts T by Amount with ascending false.
int16_t sortCommand(HWND page, const std::string& word, const std::vector<std::string>& parts)
{
    const bool subtotals = word == "rptbsortst";
    // Checked before anything is sorted. It also keeps the later read of parts[3] in range and
    // leaves the dialog branch below to plain rptbsort.
    if (subtotals && parts.size() < 4) {
        rcmdArgError(page, kRcmdSyntaxError, word.c_str());
        return 0;
    }
    bool ascending = true;
    if (parts.size() >= 3) {
        // Only the first character counts, and an empty part becomes 0, which is refused like any
        // other wrong sign.
        const char sign = parts[2].empty() ? 0 : parts[2][0];
        if (sign != '+' && sign != '-') {
            rcmdArgError(page, kRcmdSyntaxError, word.c_str());
            return 0;
        }
        ascending = sign == '+';
    }
    // With no column named the user is asked for the sort. The answer is 1 even when the box holds
    // no report data and nothing is asked.
    if (parts.size() < 2) {
        const int16_t n = fisCurBox(page);
        InputBoxRec* b = n >= 0 ? ibLockBox(page, n) : nullptr;
        GmHandle data = b ? b->value : nullptr;
        if (b) ibUnlockList(page);
        if (rptbIsData(data)) rptbAskSort(page, data);
        return 1;
    }
    int code = sortCurrent(page, parts[1], ascending);
    if (code == 0 && subtotals) {
        // The sort comes first, and the box's data handle is read afresh after it, so the
        // subtotals are built from the sorted table.
        const int16_t n = fisCurBox(page);
        InputBoxRec* b = ibLockBox(page, n);
        GmHandle data = b ? b->value : nullptr;
        if (b) ibUnlockList(page);
        int error = 0;
        GmHandle result = rptbSubtotals(data, parts[1].c_str(), parts[3].c_str(), &error);
        code = error;
        // The lock was dropped for the calculation, so the box must be locked again. The result
        // goes to the box only if that works and no error was set; otherwise it is freed here.
        if (code == 0 && result && (b = ibLockBox(page, n)) != nullptr) {
            rptbSetBoxData(page, b, result);
            ibInvalidateRec(page, b);
            ibUnlockList(page);
        } else {
            gmFree(result);
        }
    }
    if (code == 0) return 1;
    rcmdArgError(page, code, word.c_str());
    return 0;
}

// Answers 1 on every path; the command buffer is replaced only when rptbGetColSum succeeds, so a
// failed sum leaves its earlier content.
int16_t colSum(HWND page, const std::vector<std::string>& parts)
{
    if (parts.size() < 2) return 1;
    const int16_t n = fisCurBox(page);
    InputBoxRec* b = n >= 0 ? ibLockBox(page, n) : nullptr;
    if (!b) return 1;
    GmHandle table = b->object, data = b->kind == kObtReport ? b->value : nullptr;
    ibUnlockList(page);
    GmHandle number = nullptr, text = nullptr;
    if (rptbGetColSum(page, table, data, parts[1].c_str(), &number, &text)) fisSetCmdBuffer(page, number, text);
    return 1;
}
}  // namespace

namespace {
// rptbtxsudib: a text search for the command buffer's text.
int16_t textFromBuffer(HWND page)
{
    char text[256];
    if (rcmdGetBufferText(page, text, sizeof text) <= 0) return 0;
    RptbArgs a = {};
    // Borrows the local buffer, which must stay in scope until the search call returns.
    a.text = text;
    rptbRunOnCurrentWith(page, kRptbTextFor, &a);
    return 1;
}

// rptbreftxsudif: a refining text search for a field's text.
int16_t refineTextFor(HWND page, const std::string& word, const std::vector<std::string>& parts)
{
    if (parts.size() < 2) {
        rptbRunOnCurrent(page, kRptbRefine);
        return 1;
    }
    const FieldValue f = readFieldValue(page, parts[1]);
    if (!f.found) {
        paramError(page, word, nullptr);
        return 0;
    }
    // A field that exists but has no text, a number field included, answers 6 without a report,
    // unlike the reported 0 for a missing field.
    if (f.text.empty()) return 6;
    if (parts.size() < 3) return 1;
    RptbArgs a = {};
    // The third part is passed as written, not looked up as a field; the field's text goes in
    // second.
    a.text = parts[2].c_str();
    a.second = f.text.c_str();
    rptbRunOnCurrentWith(page, kRptbRefineText, &a);
    return 1;
}

// rptbtxsudif: a text search for one field's text, or two.
int16_t textForFields(HWND page, const std::string& word, const std::vector<std::string>& parts)
{
    if (parts.size() < 2) {
        tableSyntaxError(page, word);
        return 0;
    }
    const FieldValue f = readFieldValue(page, parts[1]);
    if (!f.found || f.text.empty()) {
        paramError(page, word, nullptr);
        return 0;
    }
    // The second field is optional: if it is missing or has no text, second stays null and the
    // search still runs.
    const FieldValue g = parts.size() >= 3 ? readFieldValue(page, parts[2]) : FieldValue();
    RptbArgs a = {};
    a.text = f.text.c_str();
    a.second = g.text.empty() ? nullptr : g.text.c_str();
    rptbRunOnCurrentWith(page, kRptbTextFor2, &a);
    return 1;
}

// rptbdrsudif: a date-range search between two fields' dates.
int16_t dateRangeOfFields(HWND page, const std::string& word, const std::vector<std::string>& parts)
{
    if (parts.size() < 3) {
        tableSyntaxError(page, word);
        return 0;
    }
    const FieldValue a = readFieldValue(page, parts[1]), b = readFieldValue(page, parts[2]);
    RptbArgs args = {};
    // One style serves both dates. It is 0 when the fourth part is absent or does not start with a
    // number.
    args.style = parts.size() >= 4 ? static_cast<int16_t>(atoi(parts[3].c_str())) : 0;
    if (!a.found || !b.found || !dtParseRec(&args.from, a.text.c_str(), args.style) ||
        !dtParseRec(&args.to, b.text.c_str(), args.style)) {
        paramError(page, word, nullptr);
        return 0;
    }
    rptbRunOnCurrentWith(page, kRptbDateRange, &args);
    return 1;
}

// rptbnrsudif: a number-range search between two fields' numbers.
int16_t numberRangeOfFields(HWND page, const std::string& word, const std::vector<std::string>& parts)
{
    if (parts.size() < 3) {
        tableSyntaxError(page, word);
        return 0;
    }
    const FieldValue a = readFieldValue(page, parts[1]), b = readFieldValue(page, parts[2]);
    if (!a.hasNumber || !b.hasNumber) {
        paramError(page, word, nullptr);
        return 0;
    }
    // Equal limits pass: 5 and 5 runs the search, 7 and 5 is refused.
    if (a.number > b.number) {
        paramError(page, word, "The first field value must be smaller than the second");
        return 0;
    }
    RptbArgs args = {};
    args.minimum = a.number;
    args.maximum = b.number;
    rptbRunOnCurrentWith(page, kRptbNumberRange, &args);
    return 1;
}
}  // namespace

// The first part names the table. Moving the focus there is what lets the handlers find it through
// the current box, so ibGoTo must succeed before any of them runs.
int16_t rcmdReportTableCommand(const RcmdCall& c)
{
    const std::string word = c.word ? c.word : "";
    const std::string arg = rcmdTrimArg(c.arg);
    if (arg.empty() || !c.page) return 0;
    const std::vector<std::string> parts = rcmdSplitWords(arg.c_str());
    if (parts.empty()) return 0;
    int16_t pageIndex = -1;
    InputBoxRec box;
    memset(&box, 0, sizeof box);
    // The lookup's result is not checked; an index still at -1 fails the isTable test instead.
    box.index = -1;
    rcmdGetFieldRef(c.page, parts[0].c_str(), &pageIndex, &box);
    const bool isTable = box.index >= 0 && pageIndex == wsGetCurPageIndex(c.page) && box.kind == kObtReport && box.object;
    if (!isTable || !ibGoTo(c.page, box.index)) return takesNoArguments(word) ? 1 : 0;

    // Branches without their own return, and a word that matches none, end in the final 1.
    if (word == "rptbgetall") rptbRunOnCurrent(c.page, kRptbGetAll);
    else if (word == "rptbgib") rptbRunOnCurrent(c.page, kRptbKeyBlank);
    else if (word == "rptbginb") rptbRunOnCurrent(c.page, kRptbKeyFilled);
    else if (word == "rptbsearch") rptbRunOnCurrent(c.page, kRptbNewSearch);
    else if (word == "rptbrefsrh") rptbRunOnCurrent(c.page, kRptbRefine);
    else if (word == "rptbtxsrh") rptbRunOnCurrent(c.page, kRptbTextSearch);
    else if (word == "rptbdatesrh") rptbRunOnCurrent(c.page, kRptbDateSearch);
    else if (word == "getcolsum") return colSum(c.page, parts);
    else if (word == "rptbsort" || word == "rptbsortst") return sortCommand(c.page, word, parts);
    else if (word == "rptbtxsudib") return textFromBuffer(c.page);
    else if (word == "rptbreftxsudif") return refineTextFor(c.page, word, parts);
    else if (word == "rptbtxsudif") return textForFields(c.page, word, parts);
    else if (word == "rptbdrsudif") return dateRangeOfFields(c.page, word, parts);
    else if (word == "rptbnrsudif") return numberRangeOfFields(c.page, word, parts);
    return 1;
}
