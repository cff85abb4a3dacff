#pragma once
// The common controls: shared notification records and custom draw, then each family.
#include "platform/winctl.h"
#include "platform/comctl_common.h"
#include "platform/comctl_basic.h"
#include "platform/comctl_views.h"
#include "platform/prsht.h"
#include "platform/comctl_bars.h"
