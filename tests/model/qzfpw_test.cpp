// Password checks of forms: the asker is replaced, so each test sees what the
// dialog would be asked with (a verifier, never text) and answers it.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/app.h"
#include "model/envdefaults.h"
#include "foundation/pwd.h"
#include "foundation/scr.h"
#include "model/frm.h"
#include "model/pwform.h"
#include "tests/support/msgrecorder.h"

namespace {
struct Asked {
    std::string bytes;   // what the dialog was given
    int retries;
};
// Global because the asker is a plain function pointer; SetUp resets both variables so that no
// question or answer carries over from another test.
std::vector<Asked> g_pwAsked;
int g_pwAnswer = 1;

int fakeAskPw(HWND, const void* verifier, int32_t n, int retries)
{
    // Copied by length, since a verifier is binary and may hold zero bytes, and copied at all so
    // that a test can examine it after the caller has let go of its buffer.
    g_pwAsked.push_back({std::string(static_cast<const char*>(verifier), n), retries});
    return g_pwAnswer;
}

class FormPasswords : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(envGetDefPage(), nullptr);
        old_ = frmSetPasswordAsker(fakeAskPw);
        g_pwAsked.clear();
        g_pwAnswer = 1;
        form_ = frmNew();
        ASSERT_NE(form_, nullptr);
    }
    void TearDown() override
    {
        frmFree(form_);
        frmSetPasswordAsker(old_);
        // The runtime switch outlives the test, so it is put back to 0 for the tests that expect
        // the design program.
        appSetRuntime(0);
    }
    // The verifier the dialog was given accepts the text.
    static bool askedFor(size_t i, const char* text)
    {
        // at() throws if there was no such question, so a missing one fails the test instead of
        // reading past the list.
        const std::string& b = g_pwAsked.at(i).bytes;
        return pwdIsVerifier(b.data(), static_cast<int32_t>(b.size())) &&
               pwdCheck(b.data(), static_cast<int32_t>(b.size()), text);
    }
    // Builds a user key record: its first four bytes hold the length of the head, byte 8 switches
    // the key on, and the key bytes follow the head. The key may be a verifier or a scrambled
    // older text; the record itself does not tell which.
    void setAccessKey(const void* key, int32_t n)
    {
        std::vector<unsigned char> rec(kFrmUserKeyHead + n, 0);
        int32_t len = kFrmUserKeyHead;
        memcpy(&rec[0], &len, 4);
        rec[8] = 1;
        memcpy(&rec[kFrmUserKeyHead], key, n);
        ASSERT_NE(frmSetRes(form_, kFrmResUserKey, rec.data(), static_cast<int32_t>(rec.size())), nullptr);
    }
    GmHandle form_ = nullptr;
    FrmPwAskFn old_ = nullptr;
};
}  // namespace

TEST_F(FormPasswords, FormWithoutPasswordOpensWithoutQuestion)
{
    EXPECT_TRUE(frmAskPassword(nullptr, form_));
    EXPECT_TRUE(frmAskOpenPassword(nullptr, form_));
    EXPECT_TRUE(frmCheckOpen(nullptr, form_, "anything"));
    appSetRuntime(1);
    EXPECT_TRUE(frmCheckOpen(nullptr, form_, ""));
    EXPECT_TRUE(g_pwAsked.empty());
    EXPECT_EQ(frmGetPwValue(form_), 0);
    // Setting a value is refused without a form password, and neither reading nor setting leaves a
    // record behind.
    EXPECT_FALSE(frmSetPwValue(form_, 5));
    EXPECT_EQ(frmGetResLen(form_, kFrmResUserKey), 0) << "no record made for a form without password";
}

TEST_F(FormPasswords, DesignProgramTakesAMatchingTextOrAsks)
{
    ASSERT_NE(frmSetPassword(form_, "Secret"), nullptr);
    // In the first two rows the dialog would answer 0, so their true result can come only from the
    // text. An empty, null or wrong text does not refuse by itself; the dialog's answer then
    // decides.
    const struct { const char* text; int answer; bool result; bool asks; } cases[] = {
        {"sECRET", 0, true, false},   // other letter case: accepted without a question
        {"Secret", 0, true, false},
        {"", 1, true, true},
        {nullptr, 0, false, true},
        {"wrong", 1, true, true},
        {"wrong", 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        g_pwAsked.clear();
        g_pwAnswer = c.answer;
        EXPECT_EQ(frmCheckOpen(nullptr, form_, c.text), c.result);
        ASSERT_EQ(g_pwAsked.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_TRUE(askedFor(0, "secret"));
            EXPECT_EQ(g_pwAsked[0].retries, 2) << "three tries";
            EXPECT_EQ(g_pwAsked[0].bytes.find("Secret"), std::string::npos);
        }
    }
}

TEST_F(FormPasswords, RuntimeAsksForTheAccessKeyOnly)
{
    ASSERT_NE(frmSetPassword(form_, "Secret"), nullptr);
    appSetRuntime(1);
    // A form password but no access key: opens without a question.
    EXPECT_TRUE(frmCheckOpen(nullptr, form_, ""));
    EXPECT_TRUE(g_pwAsked.empty());

    GmHandle v = pwdMakeVerifier("Door");
    {
        // The inner block ends the lock before the verifier is freed; by then its bytes have been
        // copied into the record.
        GmLock<unsigned char> p(v);
        setAccessKey(p.get(), static_cast<int32_t>(sizeof(PwdVerifier)));
    }
    gmFree(v);
    g_pwAnswer = 0;
    EXPECT_FALSE(frmCheckOpen(nullptr, form_, "Secret")) << "the form password given is not used";
    ASSERT_EQ(g_pwAsked.size(), 1u);
    EXPECT_TRUE(askedFor(0, "DOOR"));
    EXPECT_EQ(g_pwAsked[0].retries, 2);
    g_pwAnswer = 1;
    EXPECT_TRUE(frmAskOpenPassword(nullptr, form_));
}

TEST_F(FormPasswords, AccessKeyOfAnOlderFileIsAskedThroughItsVerifier)
{
    ASSERT_NE(frmSetPassword(form_, "Secret"), nullptr);
    // Six bytes are three whole words, so the NUL and the padding byte after "gate" are scrambled
    // along with the letters.
    char stored[6] = "gate";
    scrXorWords(stored, sizeof stored, kPwdLegacyAccessWord);
    setAccessKey(stored, sizeof stored);
    EXPECT_TRUE(frmAskOpenPassword(nullptr, form_));
    ASSERT_EQ(g_pwAsked.size(), 1u);
    EXPECT_TRUE(askedFor(0, "Gate"));
    EXPECT_EQ(g_pwAsked[0].bytes.find("gate"), std::string::npos);
}

TEST_F(FormPasswords, AccessKeyFlagOffMeansNoKey)
{
    ASSERT_NE(frmSetPassword(form_, "Secret"), nullptr);
    unsigned char rec[kFrmUserKeyHead + 4] = {};
    // Byte 8 stays 0, so the key bytes that follow the head must be ignored although they are
    // there.
    rec[0] = kFrmUserKeyHead;
    memcpy(rec + kFrmUserKeyHead, "abc", 4);
    ASSERT_NE(frmSetRes(form_, kFrmResUserKey, rec, sizeof rec), nullptr);
    EXPECT_TRUE(frmAskOpenPassword(nullptr, form_));
    EXPECT_TRUE(g_pwAsked.empty());
}

TEST_F(FormPasswords, ValueInTheUserKeyRecord)
{
    ASSERT_NE(frmSetPassword(form_, "Secret"), nullptr);
    // Reading the value has a side effect: on a form with a password it creates the missing
    // record, which is exactly one head long, and answers 0.
    EXPECT_EQ(frmGetPwValue(form_), 0);
    ASSERT_EQ(frmGetResLen(form_, kFrmResUserKey), kFrmUserKeyHead) << "the empty record is made";
    EXPECT_TRUE(frmSetPwValue(form_, 0x1234));
    EXPECT_EQ(frmGetPwValue(form_), 0x1234);
    unsigned char* p = frmGetRes(form_, kFrmResUserKey);
    ASSERT_NE(p, nullptr);
    int32_t first;
    int16_t value;
    // The value is a 16-bit word at offset 10 of the head. Both fields are copied out before
    // gmUnlock, after which p must not be used.
    memcpy(&first, p, 4);
    memcpy(&value, p + 10, 2);
    gmUnlock(form_);
    EXPECT_EQ(first, kFrmUserKeyHead);
    EXPECT_EQ(value, 0x1234);
    EXPECT_TRUE(frmAskOpenPassword(nullptr, form_)) << "no access key: no question";
    EXPECT_TRUE(g_pwAsked.empty());
}
