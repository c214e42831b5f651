// What the sanitizers leave alone in the tests: a leak inside ncurses when
// newterm fails on an unknown terminal type (the library keeps the screen it
// began and offers no way to free it).
#include "harness/sanitizers.h"

#if defined(KESTRAFON_SANITIZED)
extern "C" const char* __lsan_default_suppressions() { return "leak:new_prescr\n"; }
#endif
