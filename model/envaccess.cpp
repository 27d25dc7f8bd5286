// Accessors of the set-up records. Without records (before loading, after
// saving) getters answer their no-record values and setters do nothing.
#include <cstring>
#include <string>
#include "foundation/app.h"
#include "foundation/cfg.h"
#include "model/envsetup.h"
#include "foundation/fnt.h"
#include "foundation/str.h"
#include "foundation/wnd.h"
#include "model/pg.h"
#include "model/pgdata.h"
#include "model/tag.h"

// Reads and writes the set-up through a few shared handles: g_envRec holds fixed fields followed
// by tagged entries, g_envPage the default page and g_envHome the home file's name. Fixed fields
// go through withEnv and changeEnv, which lock the record for one call; fonts, author and palette
// go through envGetTag and envSetTag. The highlight colour and the start files are kept in the
// configuration instead, so they do not depend on the record. The workspace brush is cached here
// together with the style it was made for.
extern GmHandle g_envRec;
extern GmHandle g_envPage;
extern GmHandle g_envHome;

namespace {
HBRUSH g_wsBrush = nullptr;
int16_t g_wsBrushStyle = 0;

// Runs f on the locked record and returns its result, or none without a record. The type of none
// must be exactly what f returns, hence the casts at the calls. The lock ends on return, so f must
// not hand out a pointer into the record.
template <class F>
auto withEnv(F f, decltype(f(static_cast<EnvRec*>(nullptr))) none) -> decltype(none)
{
    if (!g_envRec) return none;
    GmLock<EnvRec> e(g_envRec);
    return e ? f(e.get()) : none;
}

// The writing counterpart of withEnv: f changes the record in place under the lock, and is not
// called when there is no record.
template <class F>
void changeEnv(F f)
{
    if (!g_envRec) return;
    GmLock<EnvRec> e(g_envRec);
    if (e) f(e.get());
}

int bit(uint16_t mask) { return withEnv([&](EnvRec* e) { return (e->options & mask) ? 1 : 0; }, 0); }
void setBit(uint16_t mask, int on)
{
    changeEnv([&](EnvRec* e) { e->options = static_cast<uint16_t>(on ? e->options | mask : e->options & ~mask); });
}

// Builds the layout the font tags use: the size in points in the first 4 bytes, the face name from
// byte 4, the rest zero.
void defaultFont(void* out40, int32_t points)
{
    memset(out40, 0, kEnvFontRecSize);
    memcpy(out40, &points, 4);
    strcpy(static_cast<char*>(out40) + 4, "Arial");
}

bool tagInto(uint32_t tag, void* out, int32_t n)
{
    GmHandle h = envGetTag(tag);
    // An entry shorter than n counts as absent. On failure out is left untouched, so the callers
    // fill in their own defaults.
    bool ok = h && gmSize(h) >= static_cast<uint32_t>(n);
    if (ok) {
        GmLock<unsigned char> p(h);
        memcpy(out, p.get(), static_cast<size_t>(n));
    }
    gmFree(h);
    return ok;
}

// One table serves both directions: code -20 gives command 181 and back. Rows marked false work
// only from code to command, so 180 and 179 are not turned back into -200 and -300.
const struct { int code; int command; bool toCodeToo; } kZoom[] = {
    {-20, 181, true}, {-21, 182, true}, {150, 2251, true}, {125, 2250, true}, {-1, 185, true},
    {-2, 187, true},  {-3, 183, true},  {-4, 186, true},   {-5, 184, true},   {-6, 188, true},
    {-100, 189, true}, {-101, 176, true}, {-200, 180, false}, {-300, 179, false},
};
}  // namespace

int16_t envGetImageMapTarget()
{
    // The stored byte itself. The page attribute reader answers this very
    // value for any page whose byte is 0, the default page included, so
    // reading the default page through it would ask back here without end.
    PgLock p(g_envPage);
    const uint8_t v = p ? p.data()->importOption : 0;
    // A stored 0, like a missing page, counts as 1.
    return v ? v : 1;
}

void envSetImageMapTarget(int16_t target)
{
    uint8_t v = static_cast<uint8_t>(target);
    if (g_envPage) pgSetAttr(g_envPage, kPgaImportOption, &v);
}

void envGetPageColors(uint8_t* kind, int32_t colors[3])
{
    if (kind) *kind = withEnv([](EnvRec* e) { return e->fillKind; }, static_cast<uint8_t>(0));
    if (!colors) return;
    colors[0] = withEnv([](EnvRec* e) { return e->pageColors[0]; }, 0);
    colors[1] = withEnv([](EnvRec* e) { return e->pageColors[1]; }, 0);
    // Only the first two colours come from the record; the third is white in every case.
    colors[2] = RGB(255, 255, 255);
}

void envGetPageLogFont(LOGFONTA* out)
{
    unsigned char rec[kEnvFontRecSize];
    envGetPageFont(rec);
    int32_t points;
    memcpy(&points, rec, 4);
    char face[32];
    // Copies 31 bytes and adds the null itself, so a face name that fills its field still ends.
    memcpy(face, rec + 4, 31);
    face[31] = 0;
    fntMakeLogFontPlain(out, face, points);
}

uint8_t envGetMaximized() { return withEnv([](EnvRec* e) { return e->maximized; }, static_cast<uint8_t>(0)); }

bool envGetFrameRect(RECT* out)
{
    return withEnv([&](EnvRec* e) {
        SetRect(out, e->frame[0], e->frame[1], e->frame[2], e->frame[3]);
        return true;
    }, false);
}

void envGetFramePlacement(int* x, int* y, int* width, int* height)
{
    RECT r;
    // Without a saved frame the system chooses the size.
    if (!envGetFrameRect(&r)) {
        *x = *y = 0;
        *width = *height = CW_USEDEFAULT;
        return;
    }
    RECT work;
    wndGetWorkArea(&work);
    // Measured before the corner is moved, so that a shifted window keeps its size.
    int w = r.right - r.left, h = r.bottom - r.top;
    *x = r.left > 0 ? r.left : 0;
    *y = r.top > 0 ? r.top : 0;
    // A corner beyond the work area is brought back by the window's own width: with a right edge
    // of 1920, a window 800 wide saved at 2000 opens at 1120. A corner inside is left alone, even
    // if the window reaches over the edge.
    if (*x > work.right) *x = work.right - w;
    if (*y > work.bottom) *y = work.bottom - h;
    *width = w > 0 ? w : CW_USEDEFAULT;
    *height = h > 0 ? h : CW_USEDEFAULT;
}

// Without a record every flag reads as set.
uint16_t envGetToolFlags() { return withEnv([](EnvRec* e) { return e->toolFlags; }, static_cast<uint16_t>(0xFFFF)); }
void envSetToolFlags(uint16_t flags) { changeEnv([&](EnvRec* e) { e->toolFlags = flags; }); }
int16_t envGetLexiconIndex() { return withEnv([](EnvRec* e) { return e->lexicon; }, static_cast<int16_t>(0)); }

int16_t envGetZoomCode() { return withEnv([](EnvRec* e) { return e->zoomCode; }, static_cast<int16_t>(0)); }
void envSetZoomCode(int16_t code) { changeEnv([&](EnvRec* e) { e->zoomCode = code; }); }
int16_t envGetZoom() { return withEnv([](EnvRec* e) { return e->zoom; }, static_cast<int16_t>(100)); }
void envSetZoom(int16_t zoom) { changeEnv([&](EnvRec* e) { e->zoom = zoom; }); }
int16_t envGetScrollStyle() { return withEnv([](EnvRec* e) { return e->scrollStyle; }, static_cast<int16_t>(0)); }
void envSetScrollStyle(int16_t style) { changeEnv([&](EnvRec* e) { e->scrollStyle = style; }); }

int envZoomToCmd(int code)
{
    for (const auto& z : kZoom)
        if (z.code == code) return z.command;
    return 0;
}

int envCmdToZoom(int command)
{
    for (const auto& z : kZoom)
        if (z.command == command && z.toCodeToo) return z.code;
    // Also the answer for the commands of the one-way rows.
    return 100;
}

uint16_t envGetFlags() { return withEnv([](EnvRec* e) { return e->options; }, static_cast<uint16_t>(0)); }
void envSetFlags(uint16_t flags) { changeEnv([&](EnvRec* e) { e->options = flags; }); }
int envGetContinuousCreate() { return bit(0x1); }
void envSetContinuousCreate(int on) { setBit(0x1, on); }
int envGetShowFieldNames() { return bit(0x2); }
// Returns the two bits themselves, not 0 or 1. Bit 0x2 is the one envGetShowFieldNames reads, so
// envSetFieldHilite changes that answer too.
int envGetFieldHilite() { return withEnv([](EnvRec* e) { return e->options & 0x402; }, 0); }
void envSetFieldHilite(uint16_t bits)
{
    changeEnv([&](EnvRec* e) { e->options = static_cast<uint16_t>((e->options & ~0x402) | (bits & 0x402)); });
}
int envGetHiliteHidden() { return bit(0x4); }
void envSetHiliteHidden(int on) { setBit(0x4, on); }
int envGetMasterAuthorOn() { return bit(0x10); }
void envSetMasterAuthorOn(int on) { setBit(0x10, on); }
int envGetTemplateDlgOn() { return bit(0x20); }
void envSetTemplateDlgOn(int on) { setBit(0x20, on); }
// The bit is stored inverted: 0x40 set means off, so cleared options mean on. Without a record the
// answer is off, whereas envGetMoveCrossHair, inverted in the same way, answers on.
int envGetWelcomeOn() { return g_envRec ? !bit(0x40) : 0; }
void envSetWelcomeOn(int on) { setBit(0x40, !on); }
int envGetHiliteGroupChildren() { return bit(0x80); }
void envSetHiliteGroupChildren(int on) { setBit(0x80, on); }
int envGetImageFrameDrop() { return bit(0x100); }
void envSetImageFrameDrop(int on) { setBit(0x100, on); }
int envGetMoveCrossHair() { return g_envRec ? !bit(0x200) : 1; }
void envSetMoveCrossHair(int on) { setBit(0x200, !on); }
int envGetCreateCrossHair() { return bit(0x800); }
void envSetCreateCrossHair(int on) { setBit(0x800, on); }

int16_t envGetWsBkStyle() { return withEnv([](EnvRec* e) { return e->wsStyle; }, static_cast<int16_t>(0)); }
void envSetWsBkStyle(int16_t style)
{
    int16_t old = envGetWsBkStyle();
    changeEnv([&](EnvRec* e) { e->wsStyle = style; });
    // The brush is remade at once, but only when a record took the new style and it differs from
    // the old.
    if (g_envRec && old != style) envMakeWsBkBrush();
}
COLORREF envGetWsBkCustom()
{
    return withEnv([](EnvRec* e) { return static_cast<COLORREF>(e->wsCustom); }, RGB(212, 255, 255));
}
void envSetWsBkCustom(COLORREF c) { changeEnv([&](EnvRec* e) { e->wsCustom = static_cast<int32_t>(c); }); }

COLORREF envWsBkStyleColor(int16_t style)
{
    switch (style) {
    case 1: return RGB(192, 192, 192);
    case 2: return RGB(128, 128, 128);
    case 3: return RGB(0, 0, 255);
    case 4: return RGB(0, 0, 0);
    default: return RGB(255, 255, 255);
    }
}

COLORREF envGetWsBkColor()
{
    int16_t style = envGetWsBkStyle();
    // Style -1 stands for the custom colour; the other styles have fixed ones.
    return style == -1 ? envGetWsBkCustom() : envWsBkStyleColor(style);
}

HBRUSH envMakeWsBkBrush()
{
    // Must come before the style is replaced below, because g_wsBrushStyle still tells whether the
    // old brush has to be deleted.
    envFreeWsBrush();
    int16_t style = envGetWsBkStyle();
    HBRUSH b;
    switch (style) {
    case 1: b = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)); break;
    case 2: b = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)); break;
    // These two styles create a brush of their own. envFreeWsBrush lists the same two, so a
    // further style that creates one must be added there as well, or its brush is not deleted.
    case 3:
    case -1: b = CreateSolidBrush(envGetWsBkColor()); break;
    case 4: b = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)); break;
    case 5: b = GetSysColorBrush(COLOR_WINDOW); break;
    default: b = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)); break;
    }
    g_wsBrush = b;
    // Stored with the brush, so that envGetWsBkBrush can tell when the style has changed since.
    g_wsBrushStyle = style;
    return b;
}

// The brush made for the style in force: another environment (a new or
// read file) may have brought another style since it was made.
HBRUSH envGetWsBkBrush()
{
    return g_wsBrush && g_wsBrushStyle == envGetWsBkStyle() ? g_wsBrush : envMakeWsBkBrush();
}

void envFreeWsBrush()
{
    // Only the styles that made a brush of their own delete it: the others
    // are stock and system brushes.
    if (g_wsBrush && (g_wsBrushStyle == 3 || g_wsBrushStyle == -1)) DeleteObject(g_wsBrush);
    g_wsBrush = nullptr;
}

COLORREF envGetWsFrameColor()
{
    int16_t style = envGetWsBkStyle();
    if (style == 2 || style == 3) return RGB(0, 0, 0);
    if (style == -1) {
        COLORREF c = envGetWsBkCustom();
        // Two thirds of each component: the default custom colour 212, 255, 255 gives 141, 170,
        // 170.
        return RGB(GetRValue(c) * 2 / 3, GetGValue(c) * 2 / 3, GetBValue(c) * 2 / 3);
    }
    return RGB(128, 128, 128);
}

COLORREF envGetHiliteColor()
{
    // The default 8355711 is 0x7F7F7F, a grey of 127 in each component.
    return cfgIntExists("HLBlockColor") ? static_cast<COLORREF>(cfgGetInt("HLBlockColor")) : 8355711;
}
void envSetHiliteColor(COLORREF c) { cfgSetInt("HLBlockColor", static_cast<int32_t>(c)); }

int16_t envGetFontFlags() { return withEnv([](EnvRec* e) { return e->fontFlags; }, static_cast<int16_t>(0)); }
void envSetFontFlags(int16_t flags)
{
    changeEnv([&](EnvRec* e) { e->fontFlags = flags; });
    // The font list takes the flags even when there is no record to keep them.
    fntSetListOptions(flags);
}
int32_t envGetPrefBits() { return withEnv([](EnvRec* e) { return e->prefBits; }, 0); }
void envSetPrefBits(int32_t bits) { changeEnv([&](EnvRec* e) { e->prefBits = bits; }); }
int envGetOldColorUi() { return (envGetPrefBits() & 0x1) ? 1 : 0; }
void envSetOldColorUi(int on) { envSetPrefBits(on ? envGetPrefBits() | 0x1 : envGetPrefBits() & ~0x1); }
int envGetSmoothText() { return (envGetPrefBits() & 0x2) ? 1 : 0; }
void envSetSmoothText(int on) { envSetPrefBits(on ? envGetPrefBits() | 0x2 : envGetPrefBits() & ~0x2); }

GmHandle envGetTag(uint32_t tag)
{
    if (!g_envRec) return nullptr;
    GmLock<unsigned char> p(g_envRec);
    const EnvRec* e = reinterpret_cast<const EnvRec*>(p.get());
    // The mask tells whether the tag is there before the entries, which start right after the
    // fixed fields, are searched.
    if (!(e->tagMask & tag)) return nullptr;
    // The caller frees the block.
    return tagFindDup(p.get() + kEnvRecSize, e->tagCount, tag);
}

void envSetTag(const void* data, int16_t length, uint32_t tag)
{
    if (!g_envRec) return;
    GmHandle h = tagSetInRec(g_envRec, true, offsetof(EnvRec, tagMask), kEnvRecSize, data, length, tag);
    // The handle returned takes the place of g_envRec, so a copy of the old one must not be used
    // after this call. Null leaves the record in force.
    if (h) g_envRec = h;
}

void envGetPageFont(void* out40)
{
    // Without a stored font the page font is Arial at 12 points; the presentation font falls back
    // to 24.
    if (!tagInto(kEnvTagPageFont, out40, kEnvFontRecSize)) defaultFont(out40, 12);
}

void envSetPageFont(const void* rec40)
{
    envSetTag(rec40, rec40 ? kEnvFontRecSize : 0, kEnvTagPageFont);
    // The default page takes the face and size too.
    if (!g_envPage || !rec40) return;
    LOGFONTA lf;
    // Read back through the getter, so the page gets the font now in force in the set-up.
    envGetPageLogFont(&lf);
    PgLock p(g_envPage);
    // The LOGFONTA lies at byte 138 of the page data; a change to that layout must be followed
    // here.
    if (p) memcpy(reinterpret_cast<unsigned char*>(p.data()) + 138, &lf, sizeof lf);
}

void envGetPresFont(void* out40)
{
    if (!tagInto(kEnvTagPresFont, out40, kEnvFontRecSize)) defaultFont(out40, 24);
}
void envSetPresFont(const void* rec40) { envSetTag(rec40, rec40 ? kEnvFontRecSize : 0, kEnvTagPresFont); }

GmHandle envGetMasterAuthor()
{
    GmHandle h = envGetTag(kEnvTagAuthor);
    if (!h) return nullptr;
    std::string text;
    {
        GmLock<char> p(h);
        // The author is stored without a null, so the block's size bounds the text.
        text.assign(p.get(), strnlen(p.get(), gmSize(h)));
    }
    gmFree(h);
    return gmFromStr(text.c_str());
}

void envSetMasterAuthor(const char* text)
{
    // Longer text is cut to what one tag entry holds, which also keeps the length within the
    // entry's limit.
    int16_t n = static_cast<int16_t>(text ? strnlen(text, kTagEntryMaxData) : 0);
    envSetTag(text, n, kEnvTagAuthor);
}

bool envGetPalState(int32_t out[16])
{
    // 16 colours of 4 bytes. When none are stored, out is filled with white and the result is
    // false.
    if (tagInto(kEnvTagPalette, out, 64)) return true;
    for (int i = 0; i < 16; ++i) out[i] = RGB(255, 255, 255);
    return false;
}
void envSetPalState(const int32_t* colors) { envSetTag(colors, colors ? 64 : 0, kEnvTagPalette); }

GmHandle envGetHomeFile()
{
    // The text follows a 4-byte prefix, so a size of 4 or less means there is no name.
    if (!g_envHome || gmPrefixSize(g_envHome) <= 4) return nullptr;
    std::string text;
    {
        GmLock<char> p(g_envHome);
        text.assign(p.get() + 4, strnlen(p.get() + 4, static_cast<size_t>(gmPrefixSize(g_envHome) - 4)));
    }
    return gmFromStr(text.c_str());
}

void envSetHomeFile(const char* name)
{
    // The old block goes first, so name must not point into it. An empty or null name leaves no
    // home file.
    gmFree(g_envHome);
    g_envHome = name && name[0] ? gmPrefixFromStr(name) : nullptr;
}

bool envGoHome()
{
    HWND frame = mwGetFrame();
    // The name is only fetched when there is a frame to send it to, so no block is left over
    // without one.
    GmHandle name = frame ? envGetHomeFile() : nullptr;
    if (!name) return false;
    // The block travels with the message and is not freed here.
    SendMessageA(frame, WM_COMMAND, kEnvCmdOpenFile, reinterpret_cast<LPARAM>(name));
    return true;
}

int envOpenHomeFile(const char* target)
{
    if (!target || !target[0]) return envGoHome() ? 1 : 0;
    HWND frame = mwGetFrame();
    GmHandle name = frame ? envGetHomeFile() : nullptr;
    if (!name) return 0;
    std::string text;
    {
        GmLock<char> p(name);
        text = p.get();
    }
    // Only the joined block is sent, so the name is freed here.
    gmFree(name);
    // File and target travel as one text with a line feed between them: "book" and "page2" become
    // "book", line feed, "page2".
    text += '\n';
    text += target;
    GmHandle block = gmFromStr(text.c_str());
    if (block) SendMessageA(frame, WM_COMMAND, kEnvCmdOpenJump, reinterpret_cast<LPARAM>(block));
    // Only the plain home-file case returns 1; a jump gives 0 even when its message was sent.
    return 0;
}

GmHandle envGetStartFile()
{
    char text[kCfgMaxText];
    // Null when the configuration has no such entry; otherwise the caller gets a new block.
    return cfgGetStr("StartFile", text) ? gmFromStr(text) : nullptr;
}
void envSetStartFile(const char* name) { cfgSetStr("StartFile", name ? name : ""); }
GmHandle envGetStartPrj()
{
    char text[kCfgMaxText];
    return cfgGetStr("StartPrj", text) ? gmFromStr(text) : nullptr;
}
void envSetStartPrj(const char* name) { cfgSetStr("StartPrj", name ? name : ""); }
