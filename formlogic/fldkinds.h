// The rows of the field and control types in the model's table of kind
// operations (model/obkind.h).
#pragma once

void fldRegisterKinds();
