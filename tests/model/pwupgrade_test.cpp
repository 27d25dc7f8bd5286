// Passwords of older files on their way through an open and a save: what was
// stored reversibly leaves the file, and the form stays protected.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "foundation/app.h"
#include "foundation/pwd.h"
#include "foundation/scr.h"
#include "model/fopen.h"
#include "model/pwform.h"
#include "tests/model/pfiletest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
// The answer the user types into the password dialog.
std::string g_typed;
int g_upgradeAsked = 0;

int typeAnswer(HWND, const void* verifier, int32_t n, int)
{
    ++g_upgradeAsked;
    return pwdCheck(verifier, n, g_typed.c_str()) ? 1 : 0;
}

// The text as an older version stored it: whole words scrambled, an odd last
// character as it is, then the NUL.
std::string legacyStored(const std::string& text, uint16_t word)
{
    std::string s = text;
    scrXorWords(&s[0], static_cast<int32_t>(text.size() & ~1u), word);
    s.push_back('\0');
    return s;
}

class OlderPasswords : public WarmTest {
protected:
    void SetUp() override
    {
        WarmTest::SetUp();
        old_ = frmSetPasswordAsker(typeAnswer);
        g_upgradeAsked = 0;
    }
    void TearDown() override
    {
        frmSetPasswordAsker(old_);
        appSetRuntime(0);
    }
    FrmPwAskFn old_ = nullptr;
};
}  // namespace

TEST_F(OlderPasswords, OpenedAndSavedTheFormKeepsOnlyVerifiers)
{
    ScratchDir dir;
    const std::string path = dir.file("old.qz");
    const std::string formPw = legacyStored("Abcdef", kPwdLegacyFormWord);
    const std::string key = legacyStored("Gate7", kPwdLegacyAccessWord);
    {
        GmHandle form = frmNew();
        frmAddPage(form, pageWith({newRect("Box", 100)}));
        form = frmSetRes(form, kFrmResPassword, formPw.data(), static_cast<int32_t>(formPw.size()));
        std::string rec(kFrmUserKeyHead, '\0');
        rec[0] = kFrmUserKeyHead;
        rec[8] = 1;
        rec += key;
        form = frmSetRes(form, kFrmResUserKey, rec.data(), static_cast<int32_t>(rec.size()));
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(qzfSaveForm(nullptr, path.c_str(), form, false, false));
        frmFree(form);
    }
    ASSERT_EQ(countOf(readBytes(path), formPw), 1) << "the fixture holds the older layout";

    MsgRecorder boxes;
    bool changed = false;
    GmHandle page = nullptr;
    g_typed = "ABCDEF";
    GmHandle form = qzfOpenFormChecked(nullptr, path.c_str(), 0, &page, nullptr, &changed);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(g_upgradeAsked, 1);
    EXPECT_TRUE(changed) << "the caller marks the document modified";
    EXPECT_EQ(frmGetResLen(form, kFrmResPassword), 60);
    EXPECT_EQ(frmGetResLen(form, kFrmResUserKey), kFrmUserKeyHead + 60);
    ASSERT_TRUE(qzfSaveForm(nullptr, path.c_str(), form, false, true));
    frmFree(form);

    // Nothing in the file gives either text back, plain or scrambled.
    const Bytes saved = readBytes(path);
    for (const std::string& text : {formPw.substr(0, 6), key.substr(0, 4), std::string("Abcdef"),
                                    std::string("abcdef"), std::string("Gate7"), std::string("gate7")})
        EXPECT_EQ(countOf(saved, text), 0) << text;

    // Opened again: still asked, in any letter case, and a wrong answer refused.
    struct Case { const char* typed; bool opens; } cases[] = {
        {"abcdef", true}, {"aBcDeF", true}, {"abcde", false}, {"wrong", false}};
    for (const Case& c : cases) {
        g_typed = c.typed;
        g_upgradeAsked = 0;
        changed = true;
        GmHandle again = qzfOpenFormChecked(nullptr, path.c_str(), 0, nullptr, nullptr, &changed);
        EXPECT_EQ(again != nullptr, c.opens) << c.typed;
        EXPECT_EQ(g_upgradeAsked, 1) << c.typed;
        EXPECT_FALSE(changed) << "a form with verifiers is not changed by opening";
        frmFree(again);
    }
    // The runtime asks for the access key, through its verifier.
    appSetRuntime(1);
    for (const Case& c : {Case{"GATE7", true}, Case{"Abcdef", false}}) {
        g_typed = c.typed;
        GmHandle again = qzfOpenFormChecked(nullptr, path.c_str(), 0, nullptr, nullptr);
        EXPECT_EQ(again != nullptr, c.opens) << c.typed;
        frmFree(again);
    }
}

TEST_F(OlderPasswords, AFormWithoutPasswordIsNotChangedByOpening)
{
    ScratchDir dir;
    const std::string path = dir.file("plain.qz");
    GmHandle form = frmNew();
    frmAddPage(form, pageWith({newRect("Box", 100)}));
    ASSERT_TRUE(qzfSaveForm(nullptr, path.c_str(), form, false, false));
    frmFree(form);
    bool changed = true;
    form = qzfOpenFormChecked(nullptr, path.c_str(), 0, nullptr, nullptr, &changed);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(changed);
    EXPECT_EQ(g_upgradeAsked, 0);
    frmFree(form);
}
