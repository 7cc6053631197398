// Linked into the sanitizer build of the game on Linux: what the system's libraries lose on the
// game's paths where no session bus or no accessibility bus can be reached. Those libraries have
// no frame pointers, so LeakSanitizer's stacks stop at the allocator's caller or before it.
#include <sanitizer/lsan_interface.h>

// libdbus, when SDL asks for a session bus that is not there, loses the block it grew for saying
// so. Its frame is the one the stack still names.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
// A run that only met those says nothing more than the game would (the tests read its stderr).
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options() {
  return "print_suppressions=0";
}

// The at-spi2-atk bridge's start, called through here (-Wl,--wrap=atk_bridge_adaptor_init): where
// it finds no accessibility bus it gives up and loses blocks of GLib's on the way, whose stacks
// end in GLib's allocator. What the bridge allocates while it starts is kept out of the leak
// check; everything the game allocates, before and after, stays in it.
extern "C" int __real_atk_bridge_adaptor_init(int* argc, char*** argv);

extern "C" int __wrap_atk_bridge_adaptor_init(int* argc, char*** argv) {
  __lsan::ScopedDisabler looking_away;
  return __real_atk_bridge_adaptor_init(argc, argv);
}
