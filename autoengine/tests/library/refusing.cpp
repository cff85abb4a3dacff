// A user library whose entry refuses.
#include "autoengine/userlibrary.h"
#include "platform/export.h"

extern "C" PLATFORM_EXPORT IUserLibrary* CreateQVLibrary(_IQVImportLibrary*) { return nullptr; }
