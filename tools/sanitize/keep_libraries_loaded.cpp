// Linked into the sanitizer builds of the programs that open a GL context.
//
// The GL driver is a library loaded at run time and unloaded again when the context goes.
// Its globals still point at blocks it allocated; once it is unmapped those blocks look
// leaked to LeakSanitizer, and its frames can no longer be named. Keeping every library
// mapped until the process ends lets the leak check see the driver as it is, so the check
// stays on for our own code.
extern "C" __attribute__((visibility("default"), used)) int dlclose(void*) { return 0; }
