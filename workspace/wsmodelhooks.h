// Installs what the model's workspace-keyed functions need from the
// workspace (wsSetModelHooks): its form, its current page and relinking.
#pragma once

void wsRegisterModelHooks();
