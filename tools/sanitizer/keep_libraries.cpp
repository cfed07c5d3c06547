// dlclose that keeps the library loaded. A library unloaded before exit (the OpenGL driver that
// SDL and EGL open and close) takes its globals with it, so the blocks they held would be
// reported as leaks from a module that no longer has symbols. Linked only into the ORVEL_SANITIZE
// build.

extern "C" int dlclose(void*) { return 0; }
