#pragma once
// The order entry library: every public header of its families.
#include "dealpad/amounts.h"
#include "dealpad/confirm.h"
#include "dealpad/controlset.h"
#include "dealpad/module.h"
#include "dealpad/orderset.h"
#include "dealpad/ordertexts.h"
#include "dealpad/orderwindow.h"
#include "dealpad/presets.h"
#include "dealpad/ordercontrols.h"
#include "dealpad/priceselect.h"
#include "dealpad/pricesteps.h"
