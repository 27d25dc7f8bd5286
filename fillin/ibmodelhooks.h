// Installs the input boxes' caption layout into the model's invalidation
// (obSetCaptionHooks).
#pragma once

void ibRegisterModelHooks();
