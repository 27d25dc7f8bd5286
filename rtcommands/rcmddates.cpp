// Date and time commands: picking a date, converting and stamping dates in
// fields or the command buffer, and the latest or earliest of several.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/fisstate.h"
#include "fillin/valnum.h"
#include "formlogic/fldvaluetype.h"
#include "foundation/dt.h"
#include "foundation/dtdlg.h"
#include "foundation/valtext.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdbuffer.h"
#include "rtcommands/rcmdfield.h"
#include "rtcommands/rcmdfieldcmds.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdlines.h"
#include "workspace/wspage.h"

namespace {
// Works out dates and times for scripts and puts them in a field or, when no target is named, in
// the page's command buffer. rcmdDateCommand picks the handler by command id, and related commands
// share one that looks at the id again. Most handlers split the argument into words, sort out
// style number and field names, read dates through rcmdReadBoxDate and only then write. Months
// count from 0 inside, so they shift by one where a script gives or gets a month number.
enum : int16_t {
    kIdTimeStamp = 20317,
    kIdDateStamp = 20318,
    kIdSelDate = 20361,
    kIdWeekday = 20365,
    kIdWeekdayShort = 20366,
    kIdWeekdayNumber = 20367,
    kIdDaysInMonth = 20368,
    kIdConvertDate = 20369,
    kIdSysDay = 20380,
    kIdSysMonth = 20381,
    kIdSysYear = 20382,
    kIdSysDate = 20383,
    kIdSysTime = 20385,
    kIdSunday = 20386,
    kIdDateMax = 20630,
    kIdDateMin = 20631,
};
// The style number used when a script gives none; rcmdDateStyleCode turns it into the code that
// the date functions take.
const int32_t kDefaultStyleNumber = 9;

// Takes an optional sign and one to nine digits; the largest, 999999999, fits in 32 bits. On
// failure out keeps its value, and callers rely on that to hold on to their defaults.
bool isIntegerText(const std::string& s, int32_t* out)
{
    if (s.empty()) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i == s.size() || s.size() - i > 9) return false;
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    if (out) *out = static_cast<int32_t>(strtol(s.c_str(), nullptr, 10));
    return true;
}

// The block and the text pass to fisSetCmdBuffer and are not freed here. Without withText the
// buffer gets the date alone.
void bufferDate(HWND w, const DateRec& d, bool withText, int16_t style)
{
    GmHandle block = dtToValueBlock(&d);
    GmHandle text = withText ? dtValueBlockText(block, style) : nullptr;
    fisSetCmdBuffer(w, block, text);
}

// The buffer takes a 16-bit number, which is ample for the days, months and years passed here.
void bufferNumber(HWND w, int32_t n) { rcmdSetBufferShort(w, static_cast<int16_t>(n)); }

// seldate [-n] [field] | n | field [n]
int16_t selectDate(const RcmdCall& c)
{
    int32_t number = kDefaultStyleNumber;
    std::string field;
    std::vector<std::string> w = rcmdSplitWords(c.arg);
    // A leading minus marks a style number: "-5 due" gives style 5 and field due. Without it a
    // lone word is a number if it reads as one and a field otherwise, and "due 5" puts the field
    // first. Two words without a number in second place are a syntax error.
    if (!w.empty() && w[0][0] == '-' && isIntegerText(w[0].substr(1), &number)) {
        if (w.size() > 1) field = w[1];
    } else if (w.size() == 1) {
        if (!isIntegerText(w[0], &number)) field = w[0];
    } else if (w.size() == 2 && isIntegerText(w[1], &number)) {
        field = w[0];
    } else if (!w.empty()) {
        rcmdReportError(c.page, "Command seldate syntax error", nullptr);
        return kRcmdFailed;
    }
    const int16_t style = rcmdDateStyleCode(number);
    DateRec date;
    // The dialog starts at today unless the field below holds a readable date.
    dtTodayRec(&date);
    int16_t page = -1;
    InputBoxRec box;
    if (!field.empty()) {
        if (!rcmdFindBox(c.page, field.c_str(), nullptr, &page, &box, nullptr)) {
            rcmdReportError(c.page, "seldate error.  Could not find ", c.arg);
            return kRcmdFailed;
        }
        int16_t y, m, d;
        // DateRec is filled in the order day, month, year, the reverse of the arguments above.
        if (rcmdReadBoxDate(c.page, page, box, style, &y, &m, &d)) date = DateRec{d, m, y};
    }
    const int ok = dtSelectDate(c.page, &date, nullptr);
    // The page may be closed while the dialog is open, so its window is checked before anything is
    // stored in it.
    if (!IsWindow(c.page)) return ok ? kRcmdDone : kRcmdFailed;
    // The same codes as for OK and Cancel in a msg box, so ifok and ifcancel can test the choice.
    fisSetDialogAnswer(c.page, ok ? 1 : -1);
    if (!ok) return kRcmdFailed;
    if (field.empty()) bufferDate(c.page, date, false, style);
    else rcmdWriteBoxDate(c.page, page, box, style, date.year, date.month, date.day);
    return kRcmdDone;
}

// cvttowkday, cvttowkdaya, cvttowkdayn datefield targetfield
int16_t weekday(const RcmdCall& c)
{
    std::vector<std::string> w = rcmdSplitWords(c.arg);
    if (w.size() != 2) return kRcmdFailed;
    // Source and target must both lie on the current page; a field found on another page ends the
    // command.
    const int16_t current = wsGetCurPageIndex(c.page);
    int16_t page, targetPage;
    InputBoxRec box, target;
    if (!rcmdFindBox(c.page, w[0].c_str(), nullptr, &page, &box, nullptr) || page != current) return kRcmdFailed;
    if (!rcmdFindBox(c.page, w[1].c_str(), nullptr, &targetPage, &target, nullptr) || targetPage != current)
        return kRcmdFailed;
    int16_t y, m, d;
    if (!rcmdReadBoxDate(c.page, page, box, 25, &y, &m, &d)) return kRcmdFailed;
    const int16_t day = dtWeekday(y, m, d);
    char text[kDtNameMax] = "";
    if (c.id == kIdWeekday) dtDayName(text, day);
    else if (c.id == kIdWeekdayShort) dtDayNameShort(text, day);
    else snprintf(text, sizeof text, "%d", day);
    // The length includes the terminator, as it does for the other text values stored here.
    rcmdStoreNoting(c.page, targetPage, target, valNewText(text, static_cast<int32_t>(strlen(text) + 1)));
    return kRcmdDone;
}

// cvtdate datefield targetfield n
int16_t convertDate(const RcmdCall& c)
{
    std::vector<std::string> w = rcmdSplitWords(c.arg);
    int32_t number = 0;
    // The style number is required here and must be readable; there is no default to fall back on.
    if (w.size() != 3 || !isIntegerText(w[2], &number)) return kRcmdFailed;
    const int16_t current = wsGetCurPageIndex(c.page);
    int16_t page, targetPage;
    InputBoxRec box, target;
    if (!rcmdFindBox(c.page, w[0].c_str(), nullptr, &page, &box, nullptr) || page != current) return kRcmdFailed;
    if (!rcmdFindBox(c.page, w[1].c_str(), nullptr, &targetPage, &target, nullptr) || targetPage != current)
        return kRcmdFailed;
    int16_t y, m, d;
    if (!rcmdReadBoxDate(c.page, page, box, 25, &y, &m, &d)) return kRcmdFailed;
    // The target is written only after both fields are found and the date is read, so a failure
    // leaves it as it was.
    char text[kDtTextMax] = "";
    dtFormatDate(text, rcmdDateStyleCode(number), y, m, d);
    rcmdStoreNoting(c.page, targetPage, target, valNewText(text, static_cast<int32_t>(strlen(text) + 1)));
    return kRcmdDone;
}

int16_t daysInMonth(const RcmdCall& c)
{
    int32_t n[2] = {0, 0};
    int error = 0;
    const int read = rcmdIntegers(c.arg, 2, n, &error);
    // The month is required and runs from 1 to 12; the year may be left out.
    if (read < 1 || n[0] < 1 || n[0] > 12) return kRcmdFailed;
    // The script's month is shifted to count from 0: "2 2024" asks for month 1 of 2024 and puts 29
    // in the buffer.
    bufferNumber(c.page, dtDaysInMonth(read > 1 ? n[1] : 0, n[0] - 1));
    return kRcmdDone;
}

// getSunday [datefield [targetfield]]
int16_t sunday(const RcmdCall& c)
{
    std::vector<std::string> w = rcmdSplitWords(c.arg);
    DateRec date = {};
    if (w.empty()) {
        // With no field named, the date comes from the command buffer, and a buffer that holds no
        // date is a failure.
        if (!dtFromValueBlock(fisGetCmdBuffer(c.page, nullptr), &date)) return kRcmdFailed;
    } else {
        int16_t page;
        InputBoxRec box;
        if (!rcmdFindBox(c.page, w[0].c_str(), nullptr, &page, &box, nullptr)) return kRcmdFailed;
        if (!rcmdReadBoxDate(c.page, page, box, 25, &date.year, &date.month, &date.day)) return kRcmdFailed;
    }
    // With Sunday counted as 0, the weekday is the number of days to go back: Wednesday the 15th
    // steps back 3 days to the 12th, and a Sunday stays as it is.
    dtAddDays(&date.year, &date.month, &date.day, -dtWeekday(date.year, date.month, date.day));
    // One field name is the source only, and the result goes to the buffer; a second name is the
    // target.
    if (w.size() >= 2) {
        int16_t page;
        InputBoxRec target;
        if (!rcmdFindBox(c.page, w[1].c_str(), nullptr, &page, &target, nullptr)) return kRcmdFailed;
        rcmdWriteBoxDate(c.page, page, target, 25, date.year, date.month, date.day);
    } else {
        bufferDate(c.page, date, false, 25);
    }
    return kRcmdDone;
}

int16_t today(const RcmdCall& c)
{
    int16_t y, m, d;
    dtGetToday(&y, &m, &d);
    // Months count from 0, so January's 0 becomes 1 for the script.
    bufferNumber(c.page, c.id == kIdSysDay ? d : c.id == kIdSysMonth ? m + 1 : y);
    return kRcmdDone;
}

// getsysdate [[-]n] [field]
int16_t systemDate(const RcmdCall& c)
{
    std::vector<std::string> w = rcmdSplitWords(c.arg);
    int32_t number = kDefaultStyleNumber;
    std::string field;
    // With two words the first is the style, with or without a minus, and the second the field. A
    // first word that is no number leaves the default style.
    if (w.size() >= 2) {
        const std::string n = w[0][0] == '-' ? w[0].substr(1) : w[0];
        isIntegerText(n, &number);
        field = w[1];
    } else if (w.size() == 1) {
        // A lone word is a field only if it begins with neither a minus nor a digit. "3rd" is
        // therefore read as a number, fails, and leaves the default style with the buffer as
        // target.
        if (w[0][0] == '-') isIntegerText(w[0].substr(1), &number);
        else if (w[0][0] < '0' || w[0][0] > '9') field = w[0];
        else isIntegerText(w[0], &number);
    }
    char text[kDtTextMax] = "";
    dtFormatNowStamp(text, rcmdDateStyleCode(number));
    if (field.empty()) {
        rcmdSetBufferText(c.page, text);
        return kRcmdDone;
    }
    int16_t page;
    InputBoxRec box;
    if (!rcmdFindBox(c.page, field.c_str(), nullptr, &page, &box, nullptr)) {
        rcmdReportError(c.page, "Command getsysdate error.", "Could not find the target field.");
        return kRcmdDone;
    }
    rcmdStoreNoting(c.page, page, box, valNewText(text, static_cast<int32_t>(strlen(text) + 1)));
    return kRcmdDone;
}

int16_t systemTime(const RcmdCall& c)
{
    int32_t style = 9;
    std::vector<std::string> w = rcmdSplitWords(c.arg);
    if (!w.empty()) isIntegerText(w[0], &style);
    char text[kDtTextMax] = "";
    // The number goes to the formatter as it stands, without the mapping that date styles get.
    dtFormatNowTime(text, static_cast<int16_t>(style));
    rcmdSetBufferText(c.page, text);
    return kRcmdDone;
}

// datestamp, timestamp: [-n] [field] | n | field [code]
int16_t stamp(const RcmdCall& c)
{
    const bool date = c.id == kIdDateStamp;
    // Each of the two commands has its own format code, kept unless the argument changes it below.
    int16_t code = date ? 25 : 22;
    int32_t number = 0;
    bool codeGiven = false;
    std::string field;
    std::vector<std::string> w = rcmdSplitWords(c.arg);
    // "-n" and a lone n set number, which is a style still to be mapped, while a number after the
    // field name is a finished format code. "-12 due" thus goes through rcmdDateStyleCode, and
    // "due 12" uses 12 directly.
    if (!w.empty() && w[0][0] == '-' && isIntegerText(w[0].substr(1), &number)) {
        if (w.size() > 1) field = w[1];
    } else if (w.size() == 1) {
        if (!isIntegerText(w[0], &number)) field = w[0];
    } else if (w.size() >= 2) {
        field = w[0];
        int32_t given = 0;
        if (isIntegerText(w[1], &given)) {
            code = static_cast<int16_t>(given);
            codeGiven = true;
        }
    }
    // Only datestamp maps a style number; timestamp reads one but keeps its code. Zero stands for
    // no number given, and a code after the field name has priority.
    if (date && !codeGiven && number != 0) code = rcmdDateStyleCode(number);
    char text[kDtTextMax] = "";
    dtFormatNowStamp(text, code);
    if (field.empty()) {
        rcmdSetBufferText(c.page, text);
        return kRcmdDone;
    }
    // Checked before the name goes into a command line; longer names are refused with a message.
    if (field.size() > 31) {
        rcmdReportError(c.page, "Syntax error in date-time stamp command.", nullptr);
        return kRcmdFailed;
    }
    // The field is filled by a repl command sent through the dispatcher, whose result becomes this
    // command's result. For field due the line is "repl due " and the stamp.
    std::string line = "repl " + field + " " + text;
    return rcmdDispatch(c.page, c.source, &line[0], c.base);
}

// datemax, datemin [-n] field ...
int16_t extremeDate(const RcmdCall& c)
{
    const bool latest = c.id == kIdDateMax;
    const char* name = latest ? "datemax" : "datemin";
    std::vector<std::string> w = rcmdSplitWords(c.arg);
    int32_t number = kDefaultStyleNumber;
    size_t first = 0;
    // The fields begin after the style word if there is one, and at the first word otherwise.
    if (!w.empty() && w[0][0] == '-' && isIntegerText(w[0].substr(1), &number)) first = 1;
    const int16_t style = rcmdDateStyleCode(number);
    DateRec best = {};
    bool any = false;
    for (size_t i = first; i < w.size(); ++i) {
        int16_t page;
        InputBoxRec box;
        if (!rcmdFindBox(c.page, w[i].c_str(), nullptr, &page, &box, nullptr)) {
            const std::string text = std::string(name) + " command error. Unknown field name.";
            rcmdReportError(c.page, text.c_str(), nullptr);
            return kRcmdFailed;
        }
        // A field that is empty or holds only spaces is passed over, so it can neither win nor
        // cause an error.
        if (rcmdBoxValueString(c.page, page, box).find_first_not_of(' ') == std::string::npos) continue;
        DateRec d = {};
        // A field with other text stops the whole command, and the buffer keeps what it had.
        if (!rcmdReadBoxDate(c.page, page, box, style, &d.year, &d.month, &d.day)) {
            char text[160];
            snprintf(text, sizeof text, "Error in %s command. Field %s not in date format", name, w[i].c_str());
            rcmdReportError(c.page, text, nullptr);
            return kRcmdFailed;
        }
        // On equal dates the later field's date wins.
        const int order = dtCompare(&d, &best);
        // The first date is taken whatever the comparison says, because best is still all zeros
        // then and would win every datemin. After that, 3 May followed by 7 May leaves 7 May for
        // datemax and 3 May for datemin.
        if (!any || (latest ? order >= 0 : order <= 0)) best = d;
        any = true;
    }
    if (any) {
        // The date goes in with its text in the chosen style, unlike in seldate and getSunday,
        // which store the date alone.
        bufferDate(c.page, best, true, style);
    } else {
        // No field held a date: an all-zero date record, as a plain block
        // (the date block reader takes only valid dates).
        DateValueBlock b = {static_cast<int32_t>(sizeof(DateValueBlock)), kDtValueType, 0, 0, 0};
        fisSetCmdBuffer(c.page, gmFromBytes(&b, sizeof b), nullptr);
    }
    return kRcmdDone;
}
}  // namespace

// The weekday, today, stamp and datemax groups each share a handler that reads c.id again, so a
// new id in a group needs a case here and a branch there.
int16_t rcmdDateCommand(const RcmdCall& c)
{
    switch (c.id) {
    case kIdSelDate: return selectDate(c);
    case kIdWeekday:
    case kIdWeekdayShort:
    case kIdWeekdayNumber: return weekday(c);
    case kIdConvertDate: return convertDate(c);
    case kIdDaysInMonth: return daysInMonth(c);
    case kIdSunday: return sunday(c);
    case kIdSysDay:
    case kIdSysMonth:
    case kIdSysYear: return today(c);
    case kIdSysDate: return systemDate(c);
    case kIdSysTime: return systemTime(c);
    case kIdDateStamp:
    case kIdTimeStamp: return stamp(c);
    case kIdDateMax:
    case kIdDateMin: return extremeDate(c);
    default: return kRcmdFailed;
    }
}
