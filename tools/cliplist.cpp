// cliplist: lists the formats on the clipboard and the size of each, for
// tests that look at what another process put there.
//   cliplist [file]      one line per format, in the clipboard's order:
//                        <id> <name> <bytes>
//                        written to the file when one is given, else to
//                        standard output; exit 0, or 1 when the clipboard
//                        cannot be opened (another program holds it)
// Names: the registered name, or the standard name ("CF_TEXT", ...).
// Bytes: a global block's size; a bitmap's pixel bytes; a metafile's bits
// (CF_METAFILEPICT: the metafile it names); a palette's entries times 4.
#include <windows.h>
#include <cstdio>
#include <string>

namespace {
struct Named {
    UINT id;
    const char* name;
};
const Named kStandard[] = {
    {CF_TEXT, "CF_TEXT"},           {CF_BITMAP, "CF_BITMAP"},     {CF_METAFILEPICT, "CF_METAFILEPICT"},
    {CF_SYLK, "CF_SYLK"},           {CF_DIF, "CF_DIF"},           {CF_TIFF, "CF_TIFF"},
    {CF_OEMTEXT, "CF_OEMTEXT"},     {CF_DIB, "CF_DIB"},           {CF_PALETTE, "CF_PALETTE"},
    {CF_PENDATA, "CF_PENDATA"},     {CF_RIFF, "CF_RIFF"},         {CF_WAVE, "CF_WAVE"},
    {CF_UNICODETEXT, "CF_UNICODETEXT"}, {CF_ENHMETAFILE, "CF_ENHMETAFILE"}, {CF_HDROP, "CF_HDROP"},
    {CF_LOCALE, "CF_LOCALE"},       {CF_DIBV5, "CF_DIBV5"},
};

std::string nameOf(UINT id)
{
    for (const Named& n : kStandard)
        if (n.id == id) return n.name;
    char buf[256];
    const int n = GetClipboardFormatNameA(id, buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "#" + std::to_string(id);
}

unsigned long bytesOf(UINT id)
{
    HANDLE h = GetClipboardData(id);
    if (!h) return 0;
    switch (id) {
    case CF_BITMAP: {
        BITMAP bm = {};
        if (!GetObjectA(h, sizeof bm, &bm)) return 0;
        return static_cast<unsigned long>(bm.bmWidthBytes) * static_cast<unsigned long>(bm.bmHeight) * bm.bmPlanes;
    }
    case CF_ENHMETAFILE: return GetEnhMetaFileBits(static_cast<HENHMETAFILE>(h), 0, nullptr);
    case CF_METAFILEPICT: {
        const METAFILEPICT* p = static_cast<const METAFILEPICT*>(GlobalLock(h));
        const unsigned long n = p && p->hMF ? GetMetaFileBitsEx(p->hMF, 0, nullptr) : 0;
        if (p) GlobalUnlock(h);
        return n;
    }
    case CF_PALETTE: {
        WORD entries = 0;
        return GetObjectA(h, sizeof entries, &entries) ? 4ul * entries : 0;
    }
    default: return static_cast<unsigned long>(GlobalSize(h));
    }
}
}  // namespace

int main(int argc, char** argv)
{
    if (!OpenClipboard(nullptr)) {
        fprintf(stderr, "cliplist: the clipboard cannot be opened\n");
        return 1;
    }
    std::string out;
    for (UINT id = EnumClipboardFormats(0); id; id = EnumClipboardFormats(id))
        out += std::to_string(id) + " " + nameOf(id) + " " + std::to_string(bytesOf(id)) + "\n";
    CloseClipboard();
    FILE* f = argc > 1 ? fopen(argv[1], "wb") : stdout;
    if (!f) return 1;
    fputs(out.c_str(), f);
    if (f != stdout) fclose(f);
    return 0;
}
