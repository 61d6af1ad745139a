// Linked into the OpenGL and window test programs of the sanitizer build
// (CORVANTA_SANITIZE): libraries stay loaded until the program ends. The
// leak check runs at exit, and an allocation made by a library unloaded
// before it (Mesa's driver, loaded and dropped by these programs) would be
// reported with frames that name no module, which no suppression can
// match. dlclose answers without unloading (this definition takes the
// place of the C library's for every module of the program).
extern "C" int dlclose(void*)
{
    return 0;
}
