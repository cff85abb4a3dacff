// The in-process server's entry points: the class object of TivATLChart, the unload check
// and the registration of the library's registry script.
#include "server/module.h"

PLATFORM_INPROC_SERVER_EXPORTS(LabctlServer())
