// formrunner: the runtime of user screens. A screen's form is loaded into a screen manager,
// its script runs on the process's JavaScript runtime with the screen, the main API and its
// controls as named items. Each family has a header of its own here.
#pragma once
#include "formrunner/export.h"
#include "formrunner/binding.h"
#include "formrunner/scripthost.h"
#include "formrunner/tr.h"
#include "formrunner/baseform.h"
#include "formrunner/screen.h"
#include "formrunner/controls.h"
