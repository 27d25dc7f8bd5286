// "mergetotf": the form's current values merged into a text file.
#include <windows.h>
#include <cstdio>
#include <string>
#include "foundation/gm.h"
#include "foundation/msg.h"
#include "formlogic/tkn.h"
#include "rtcommands/rcmdargs.h"
#include "rtcommands/rcmdhandlers.h"
#include "rtcommands/rcmdlines.h"
#include "rtcommands/rcmdmerge.h"
#include "rtdatabase/rcddb.h"
#include "rtdatabase/rcdstore.h"
#include "rtdatabase/rcdtext.h"

namespace {
// Runs the mergetotf command around the merge engine: it splits the argument into template and
// output, makes full paths, takes an image of the form's values and lets the merge ask that image
// for each field. The image and the form id live until the merge has returned. Some early exits
// count as done without a message, while others go through failed, which shows the error.
const char kMergeError[] = "Error merging into text file.";
const char kMergeDone[] = "Output file:\r\n%s\r\nCreated.";

// Takes over the handle. The inner block ends the lock before the handle is freed.
std::string takeText(GmHandle h)
{
    std::string s;
    {
        GmLock<char> t(h);
        if (t) s = t.get();
    }
    gmFree(h);
    return s;
}

// Answers an empty text for an empty name or when no path comes back, so callers test just the
// result.
std::string fullName(HWND page, const std::string& name)
{
    return name.empty() ? std::string() : takeText(dbuGetDbPath(page, name.c_str()));
}

int16_t failed(HWND page)
{
    msgError(page, kMergeError);
    return kRcmdFailed;
}
}  // namespace

int16_t rcmdMergeCommand(const RcmdCall& c)
{
    const std::string arg = rcmdTrimArg(c.arg);
    if (arg.empty()) return failed(c.page);
    std::string templateName = arg, outputName;
    // "[in.txt] out.txt" names both files. Without a leading bracket the whole argument is the
    // template, blanks included.
    if (arg[0] == '[') {
        const size_t close = arg.find(']');
        if (close == std::string::npos) return failed(c.page);
        templateName = rcmdTrimArg(arg.substr(1, close - 1).c_str());
        outputName = rcmdTrimArg(arg.c_str() + close + 1);
    }
    const std::string templatePath = fullName(c.page, templateName);
    if (templatePath.empty()) return failed(c.page);
    // The default output is derived from the full template path, so it lands in the template's
    // folder.
    const std::string outputPath = outputName.empty() ? mrgOutputPath(templatePath) : fullName(c.page, outputName);
    if (outputPath.empty()) return kRcmdDone;
    GmHandle image = rcdMakeImage(c.page);
    if (!image) return kRcmdDone;
    GmHandle formId = rcdFormIdOf(c.page);
    // The lambda holds image and formId by reference, so both must stay alive until mrgMergeFile
    // returns. An empty value with found set is still a hit and does not print "Not Found".
    const MergeLookup lookup = [&](const std::string& name, std::string* value) {
        bool found = false;
        GmHandle text = rcdNamedValueText(image, formId, name.c_str(), &found);
        *value = takeText(text);
        return found;
    };
    const bool ok = mrgMergeFile(templatePath.c_str(), outputPath.c_str(), lookup);
    gmFree(formId);
    gmFree(image);
    if (!ok) return failed(c.page);
    // The fixed text takes 24 characters, which leaves room for a path of 275; snprintf cuts a
    // longer one.
    char message[MAX_PATH + 40];
    snprintf(message, sizeof message, kMergeDone, outputPath.c_str());
    msgMessage(c.page, message, MB_OK | MB_ICONINFORMATION);
    return kRcmdDone;
}
