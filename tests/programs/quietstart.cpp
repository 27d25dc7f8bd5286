// Before any program test: the tip of the day at start-up is switched off
// in both programs for this Wine prefix, so no start waits on its dialog.
#include <gtest/gtest.h>
#include "tests/programs/progsettings.h"

namespace {
class QuietStart : public testing::Environment {
public:
    void SetUp() override { progtest::quietStart(); }
};

testing::Environment* const g_quiet = testing::AddGlobalTestEnvironment(new QuietStart);
}  // namespace
