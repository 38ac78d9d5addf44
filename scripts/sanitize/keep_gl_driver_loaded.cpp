// Linked into every program of the sanitizer build, nowhere else.
//
// Mesa unloads its software GL driver when the display closes, before the leak check at exit
// runs; what the driver keeps for the life of the process then points into nothing, cannot be
// told apart from our own memory, and its suppression cannot match. One reference taken at
// start and never given back keeps the driver mapped to the end.
#include <dlfcn.h>

namespace {
__attribute__((constructor)) void keepGlDriverLoaded()
{
    dlopen(VARUNO_GL_DRIVER, RTLD_LAZY | RTLD_NODELETE);
}
}
