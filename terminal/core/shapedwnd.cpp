#include "core/shapedwnd.h"
