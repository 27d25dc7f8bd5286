// The fake printer backend of the foundation tests, built into this suite too.
#include "tests/foundation/fakeprinter.cpp"
