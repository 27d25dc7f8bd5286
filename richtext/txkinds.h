// The rows of the text types (text, simple text, 3-D text) in the model's
// table of kind operations (model/obkind.h).
#pragma once

void txRegisterKinds();
