// Text-merge configurations and their files.
#include "rtcommands/mtxconf.h"
#include <cstring>
#include "foundation/flsafe.h"
#include "foundation/fnt.h"
#include "rtcommands/txconf.h"

namespace {
// Gives text-merge configurations their layout and passes storage and file work to the shared txc
// routines. The numbers must agree with MtxConf: a 128-byte head whose string list starts at 120.
// The separator test is cleared on reading and again on writing, so no stored value passes through
// either way.
const TxcLayout kMergeLayout = {128, 120, "mtxconf"};
}

GmHandle mtxNewConf()
{
    GmHandle h = txcNew(kMergeLayout);
    if (!h) return nullptr;
    GmLock<MtxConf> c(h);
    fntMakeLogFontPlain(&c->font, "Courier New", 10);
    c->one = 1;
    return h;
}

bool mtxGetStr(GmHandle conf, uint32_t tag, std::string* out) { return txcGetStr(conf, kMergeLayout, tag, out); }

GmHandle mtxSetStr(GmHandle conf, uint32_t tag, const char* text, int32_t length)
{
    return txcSetStr(conf, kMergeLayout, tag, text, length);
}

GmHandle mtxSetText(GmHandle conf, uint32_t tag, const char* text)
{
    // The length includes the terminator: "abc" gives 4. Null or an empty text gives 0, which
    // removes the string.
    return mtxSetStr(conf, tag, text, text && text[0] ? static_cast<int32_t>(strlen(text)) + 1 : 0);
}

GmHandle mtxReadConf(HWND owner, const char* path)
{
    GmHandle h = txcRead(owner, path, kMergeLayout);
    if (h) {
        // No value from a file is ever called as a separator test.
        GmLock<MtxConf> c(h);
        c->separatorTest = 0;
    }
    return h;
}

bool mtxFileBytes(GmHandle conf, std::string* out)
{
    if (!txcFileBytes(conf, kMergeLayout, out)) return false;
    // The configuration starts 40 bytes into the file image, so the field lies at 40 + 100 = 140.
    // Four bytes replace four, keeping the size unchanged.
    const size_t at = 40 + offsetof(MtxConf, separatorTest);
    out->replace(at, 4, 4, '\0');
    return true;
}

int mtxWriteConf(const char* path, GmHandle conf)
{
    std::string bytes;
    if (!path || !path[0] || !mtxFileBytes(conf, &bytes)) return 0;
    return flWriteBytesSafe(nullptr, path, bytes.data(), static_cast<uint32_t>(bytes.size())) ? 1 : 0;
}

// The longest texts have 52 characters, so the buffer must hold at least 53 bytes. A code without
// a text, success included, gives an empty string.
void mtxErrorText(int16_t code, char* buffer)
{
    if (!buffer) return;
    const char* text = "";
    switch (code) {
    case kMtxNoConf: text = "Load configuration file failed"; break;
    case kMtxUnknown: text = "Unrecognized command"; break;
    case kMtxNoData: text = "Data file not found"; break;
    case kMtxNoFormName: text = "Form file name not defined in the configuration file"; break;
    case kMtxNoDataName: text = "Data file name not defined in the configuration file"; break;
    case kMtxNoForm: text = "Load form failed"; break;
    case kMtxNoMemory: text = "Memory allocation failed"; break;
    case kMtxNotDone: text = "Command not processed"; break;
    default: break;
    }
    strcpy(buffer, text);
}

bool mtxIsFatal(int16_t code) { return code == kMtxNoMemory; }
