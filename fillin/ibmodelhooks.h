// Installs the input boxes' caption layout into the model's invalidation
// (obSetCaptionHooks) and their count into the stamping of pages
// (fisSetFieldCounter).
#pragma once

void ibRegisterModelHooks();
