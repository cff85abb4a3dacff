#pragma once
// (filled in by its owner)
#include "platform/winuser.h"
