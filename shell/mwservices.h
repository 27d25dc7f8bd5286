// Fills the tables through which the lower floors reach what is built above
// them: the operations of every object kind, the page view's model, caption,
// editing and fill-in tables, and library entries named by pictures. Both
// programs call it first thing; each program then installs its own bodies
// (mwInstallDesignHooks, rmwInstallHooks).
#pragma once

void mwInstallServices();
