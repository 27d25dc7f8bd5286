// The command buffer and the commands' error reports.
#include "rtcommands/rcmdbuffer.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "fillin/fiserror.h"
#include "fillin/fisstate.h"
#include "fillin/valnum.h"
#include "foundation/msg.h"
#include "foundation/valtext.h"
#include "rtcommands/rcmdargs.h"

namespace {
// Keeps one value for a window in the fill-in state and hands it back as text or as a number. The
// setters build a value block, for integers also a companion text, and pass both to
// fisSetCmdBuffer; the readers take the value itself when it is text and otherwise the companion,
// so a stored 42 reads back as "42". A numeric argument and a text in the buffer go through the
// same trimming and parsing. The error functions format a message and enter it for the current
// box.
GmHandle numberText(int32_t v)
{
    char text[16];
    snprintf(text, sizeof text, "%d", static_cast<int>(v));
    return valNewText(text, static_cast<int32_t>(strlen(text) + 1));
}

std::string trimmedBuffer(const char* s)
{
    if (!s) return std::string();
    std::string t(s);
    const size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

// A number from the whole text, 0 when it does not read as one.
int readNumber(const std::string& s, double* out)
{
    if (s.empty()) return 0;
    char* end = nullptr;
    const double v = strtod(s.c_str(), &end);
    // strtod leaves end at the start when it converted nothing, so "abc" is refused here. "12 kg"
    // converts 12 but fails below, because the k remains after the blanks are passed over.
    if (end == s.c_str()) return 0;
    while (*end == ' ') ++end;
    if (*end) return 0;
    *out = v;
    return 1;
}
}  // namespace

void rcmdSetBufferValue(HWND w, GmHandle value) { fisSetCmdBuffer(w, value, nullptr); }

void rcmdSetBufferShort(HWND w, int16_t v) { fisSetCmdBuffer(w, valNewShort(nullptr, v), numberText(v)); }

void rcmdSetBufferLong(HWND w, int32_t v) { fisSetCmdBuffer(w, valNewLong(nullptr, v), numberText(v)); }

void rcmdSetBufferText(HWND w, const char* text)
{
    if (!text || !*text) {
        fisClearCmdBuffer(w);
        return;
    }
    fisSetCmdBuffer(w, valNewText(text, static_cast<int32_t>(strlen(text) + 1)), nullptr);
}

int32_t rcmdGetBufferText(HWND w, char* out, size_t size)
{
    if (out && size) out[0] = '\0';
    if (!out || size == 0) return 0;
    GmHandle second = nullptr;
    GmHandle value = fisGetCmdBuffer(w, &second);
    GmHandle source = valKind(value) == kValText ? value : second;
    if (!valCopyText(source, out, static_cast<int32_t>(size))) return 0;
    return static_cast<int32_t>(strlen(out));
}

GmHandle rcmdBufferTextCopy(HWND w)
{
    GmHandle second = nullptr;
    GmHandle value = fisGetCmdBuffer(w, &second);
    GmHandle source = valKind(value) == kValText ? value : second;
    const int32_t len = valLength(source);
    if (len <= 0) return nullptr;
    // One byte more than the value's length is reserved for the terminator. The resize below cuts
    // at the first NUL, so a length that already counts the terminator, as in rcmdSetBufferText,
    // adds no stray byte.
    std::string text(static_cast<size_t>(len) + 1, '\0');
    if (!valCopyText(source, &text[0], static_cast<int32_t>(text.size()))) return nullptr;
    text.resize(strlen(text.c_str()));
    return text.empty() ? nullptr : gmFromStr(text.c_str());
}

int rcmdNumberArg(HWND w, const char* arg, double* number)
{
    double v = 0;
    const std::string a = trimmedBuffer(arg);
    int ok = 0;
    if (!a.empty()) {
        // An argument that is not blank decides alone: "abc" fails here even when the buffer holds
        // a number.
        ok = readNumber(a, &v);
    } else {
        GmHandle value = fisGetCmdBuffer(w, nullptr);
        const int16_t kind = valKind(value);
        if (kind == kValText) {
            char text[64] = "";
            valCopyText(value, text, sizeof text);
            ok = readNumber(trimmedBuffer(text), &v);
        } else if (kind >= 0 && valGetDouble(value, &v)) {
            ok = 1;
        }
    }
    // Written only on success, so a caller's preset number survives a failure; null is accepted
    // when only the answer matters.
    if (ok && number) *number = v;
    return ok;
}

void rcmdReportError(HWND w, const char* text, const char* commandText)
{
    fisSetError(w, fisCurBox(w), 0, text, commandText);
}

void rcmdArgError(HWND w, int code, const char* command)
{
    const char* format = nullptr;
    switch (code) {
    case kRcmdSyntaxError: format = "%s command syntax error."; break;
    case kRcmdFieldNotFound: format = "Field specified in the %s command not found."; break;
    case kRcmdNotInTable: format = "%s command error. Field name not in RPTB"; break;
    case kRcmdParamError: format = "%s command parameter error."; break;
    default: return;
    }
    char text[160];
    // Each format above takes exactly one %s; the text of a new code must do the same.
    snprintf(text, sizeof text, format, command ? command : "");
    rcmdReportError(w, text, nullptr);
}

void rcmdFileNotFound(HWND w, const char* path)
{
    const char* name = path ? path : "";
    const std::string report = std::string("Could not find file: ") + name;
    rcmdReportError(w, report.c_str(), nullptr);
    const std::string box = std::string("Could not find file: \r\n  ") + name;
    msgWarning(w, box.c_str());
}
