// Leaks the sanitizer build leaves alone, linked into every program of that
// build: memory that libraries keep for the life of the process by design
// and offer no way to free.
// - ncurses keeps the screen it began when newterm fails on an unknown
//   terminal type;
// - fontconfig keeps its configuration and font caches;
// - the C library keeps the search path of a locale loaded from LOCPATH
//   (newlocale, freed with freelocale, still holds it in argz_add_sep).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:new_prescr\n"
         "leak:libfontconfig.so\n"
         "leak:argz_add_sep\n";
}
