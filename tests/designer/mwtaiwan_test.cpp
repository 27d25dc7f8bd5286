// The Traditional Chinese main menu: its texts as the menu resource holds
// them (UTF-16), every item translated, the same access keys, "..." and key
// names as the English menu, and the frame's language switch showing it.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "foundation/cfg.h"
#include "designer/mwframe.h"

namespace {
// Reads the Chinese and English menu resources out of the running module and compares their items.
// A menu is flattened depth first into a list, so entries at the same index of two menus belong
// together, and small string helpers split an item's text into label, access key and key name. The
// first two tests need only the resources. The last one puts the menu on a real window, switches
// it to Chinese and back to English, and reads the texts from the live menu bar.
HMENU loadMenu(const wchar_t* name) { return LoadMenuW(GetModuleHandleW(nullptr), name); }

// The flag decides what item means: a position in this menu, or a command id, which Windows also
// looks for in the submenus. An item that isn't found gives an empty string, and a text stops at
// 255 characters.
std::wstring menuTextAt(HMENU menu, UINT item, UINT flag)
{
    wchar_t text[256] = L"";
    GetMenuStringW(menu, item, text, 256, flag);
    return text;
}

// One item of a menu tree with its text, walked depth first.
struct WideItem {
    std::wstring text;
    UINT id;
    bool popup;
};

void walk(HMENU menu, std::vector<WideItem>& out)
{
    const int n = GetMenuItemCount(menu);
    // GetMenuItemCount returns -1 on failure, so a bad handle adds nothing.
    for (int i = 0; i < n; ++i) {
        HMENU sub = GetSubMenu(menu, i);
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        GetMenuItemInfoW(menu, i, TRUE, &info);
        // Separators carry no text and would fail the translation check, so they stay out of the
        // list and its count.
        if (info.fType & MFT_SEPARATOR) continue;
        // A popup goes in before its own items. It has no command id (GetMenuItemID would return
        // -1 as a UINT), so it is stored with 0 and told apart by the flag.
        out.push_back({menuTextAt(menu, i, MF_BYPOSITION), sub ? 0u : GetMenuItemID(menu, i), sub != nullptr});
        if (sub) walk(sub, out);
    }
}

std::vector<WideItem> itemsOf(const wchar_t* name)
{
    std::vector<WideItem> items;
    HMENU menu = loadMenu(name);
    if (!menu) return items;
    walk(menu, items);
    // This frees the submenus too; the list keeps its own copies of the texts.
    DestroyMenu(menu);
    return items;
}

bool hasNonAscii(const std::wstring& s)
{
    for (wchar_t c : s)
        if (c > 0x7F) return true;
    return false;
}

// The access key after "&", upper case; 0 when there is none.
wchar_t accessKey(const std::wstring& s)
{
    size_t at = s.find(L'&');
    // The npos test must come first: npos + 1 wraps to 0 and would pass as a valid index. A "&"
    // that ends the text names no key.
    if (at == std::wstring::npos || at + 1 >= s.size()) return 0;
    wchar_t c = s[at + 1];
    // Only a to z are folded, so "&f" and "&F" count as the same key; a digit comes back
    // unchanged.
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

std::wstring keyName(const std::wstring& s)
{
    size_t tab = s.find(L'\t');
    // With a tab, "Copy\tCtrl+C" gives "Ctrl+C".
    return tab == std::wstring::npos ? std::wstring() : s.substr(tab + 1);
}

// Without a tab, find returns npos and substr keeps the whole text.
std::wstring wideLabel(const std::wstring& s) { return s.substr(0, s.find(L'\t')); }

bool endsWithDots(const std::wstring& s)
{
    std::wstring l = wideLabel(s);
    // The dots are looked for before the tab, so "Open...\tCtrl+O" counts. The size test keeps the
    // subtraction from wrapping on short labels.
    return l.size() >= 3 && l.compare(l.size() - 3, 3, L"...") == 0;
}

std::string narrow(const std::wstring& s)
{
    char out[512] = "";
    WideCharToMultiByte(CP_UTF8, 0, s.c_str(), -1, out, sizeof out, nullptr, nullptr);
    return out;
}
}  // namespace

TEST(TaiwanMenu, ItemsHoldTheTraditionalChineseTexts)
{
    HMENU menu = loadMenu(L"QZ_TAIWAN");
    ASSERT_NE(nullptr, menu);
    struct Case {
        UINT item;
        UINT flag;
        // Otherwise the position on the bar of the popup that must hold the command.
        int popup;   // -1: the menu bar itself
        const wchar_t* text;
    } cases[] = {
        {0, MF_BYPOSITION, -1, L"\u6a94\u6848(&F)"},                             // 檔案
        {100, MF_BYCOMMAND, 0, L"\u958b\u65b0\u6a94\u6848(&N)\tCtrl+N"},          // 開新檔案
        {101, MF_BYCOMMAND, 0, L"\u958b\u555f\u820a\u6a94(&O)...\tCtrl+O"},       // 開啟舊檔
        {103, MF_BYCOMMAND, 0, L"\u53e6\u5b58\u65b0\u6a94(&A)..."},               // 另存新檔
        {109, MF_BYCOMMAND, 0, L"\u7d50\u675f(&X)"},                              // 結束
        {1, MF_BYPOSITION, -1, L"\u7de8\u8f2f(&E)"},                             // 編輯
        {202, MF_BYCOMMAND, 1, L"\u8907\u88fd(&C)\tCtrl+C"},                      // 複製
        {460, MF_BYCOMMAND, 5, L"\u5b57\u578b(&F)...\tF9"},                       // 字型
        {8, MF_BYPOSITION, -1, L"\u8868\u683c(&B)"},                            // 表格
        {671, MF_BYCOMMAND, 8, L"\u9023\u7d50(&J)"},                            // 連結
        {1920, MF_BYCOMMAND, 10, L"\u7e41\u9ad4\u4e2d\u6587\u4ecb\u9762"},         // 繁體中文介面
        {12, MF_BYPOSITION, -1, L"\u8aaa\u660e(&H)"},                            // 說明
        {185, MF_BYCOMMAND, 2, L"100%"},
    };
    for (const Case& c : cases) {
        // Searching one popup rather than the whole bar also pins where a command sits: id 202
        // found outside popup 1 would read as empty and fail.
        HMENU in = c.popup < 0 ? menu : GetSubMenu(menu, c.popup);
        EXPECT_EQ(c.text, menuTextAt(in, c.item, c.flag)) << c.item;
    }
    DestroyMenu(menu);
}

TEST(TaiwanMenu, EveryItemIsTranslatedWithTheSameKeysAndDots)
{
    const std::vector<WideItem> en = itemsOf(L"QZEDIT");
    const std::vector<WideItem> tw = itemsOf(L"QZ_TAIWAN");
    // The loop indexes both lists with one counter, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(en.size(), tw.size());
    // Popups are counted as well. The fixed number also keeps two menus that failed to load, both
    // empty, from passing as equal.
    ASSERT_EQ(281u, en.size());
    // The zoom percentages are the same in every language.
    const UINT symbols[] = {181, 182, 2251, 2250, 185, 187, 183, 186, 184, 188};
    int kept = 0;
    for (size_t i = 0; i < en.size(); ++i) {
        const WideItem& e = en[i];
        const WideItem& t = tw[i];
        // One item too many or out of place shifts all pairs after it, so the first mismatch ends
        // the test.
        ASSERT_EQ(e.id, t.id) << i;
        ASSERT_EQ(e.popup, t.popup) << i;
        bool symbol = false;
        for (UINT id : symbols) symbol = symbol || (!t.popup && id == t.id);
        if (symbol) {
            EXPECT_EQ(e.text, t.text) << t.id;
            ++kept;
            continue;
        }
        const std::string where = narrow(e.text) + " / " + narrow(t.text);
        EXPECT_TRUE(hasNonAscii(t.text)) << where;
        EXPECT_EQ(accessKey(e.text), accessKey(t.text)) << where;
        EXPECT_EQ(keyName(e.text), keyName(t.text)) << where;
        EXPECT_EQ(endsWithDots(e.text), endsWithDots(t.text)) << where;
        // The access key follows the text in brackets: "...(&F)".
        if (accessKey(t.text)) {
            std::wstring l = wideLabel(t.text);
            // l is a copy without the key name; cutting the dots turns "X(&O)..." into "X(&O)",
            // whose last four characters are then checked.
            if (endsWithDots(t.text)) l.resize(l.size() - 3);
            // A shorter label would make size() - 4 wrap, and substr would throw.
            ASSERT_GE(l.size(), 4u) << where;
            EXPECT_EQ(L"(&", l.substr(l.size() - 4, 2)) << where;
            EXPECT_EQ(L')', l.back()) << where;
        }
    }
    // One for each id in symbols; an id that vanished from the menu would leave this at 9.
    EXPECT_EQ(10, kept);
}

TEST(TaiwanMenu, LanguageSwitchShowsTheChineseMenu)
{
    // The process id keeps the names of two test processes running at the same time apart.
    const std::string title = "Taiwan menu test " + std::to_string(GetCurrentProcessId());
    cfgSetKeyNames("Quillvane Pro", title.c_str());
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "qzedit";
    RegisterClassA(&wc);
    HWND w = CreateWindowA("qzedit", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, w);
    // The language is given as the command id of its menu item, 1920 for Chinese and 1922 for
    // English.
    ASSERT_EQ(1, mwSetMenuLanguage(w, 1920));
    HMENU bar = GetMenu(w);
    EXPECT_EQ(L"\u6a94\u6848(&F)", menuTextAt(bar, 0, MF_BYPOSITION));
    // Looked up by command from the bar, so the item is found inside its popup.
    EXPECT_EQ(L"\u82f1\u6587\u4ecb\u9762", menuTextAt(bar, 1922, MF_BYCOMMAND));   // 英文介面
    ASSERT_EQ(1, mwSetMenuLanguage(w, 1922));
    // The bar is fetched again, as the handle read before the switch need not be the one now
    // shown.
    EXPECT_EQ(L"&File", menuTextAt(GetMenu(w), 0, MF_BYPOSITION));
    DestroyWindow(w);
    char key[300];
    if (cfgKeyPath(key, sizeof key)) RegDeleteKeyA(HKEY_CURRENT_USER, key);
}
