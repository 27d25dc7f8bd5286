// The rows of tables and reports in the model's table of kind operations
// (model/obkind.h), and obkRegisterAll: every kind up to this floor.
#pragma once

void tbRegisterKinds();
// The graphics, text, field and table kinds (grRegisterKinds,
// txRegisterKinds, fldRegisterKinds, tbRegisterKinds).
void obkRegisterAll();
