#pragma once
// The automation base: every family of the library.
#include "autoshared/document.h"
#include "autoshared/ini.h"
#include "autoshared/messages.h"
#include "autoshared/objects.h"
#include "autoshared/storage.h"
