#pragma once
// The grid library: the grid control, its cell record, data sources, cell types and
// child windows.
#include "tablekit/ugdefine.h"
#include "tablekit/ugcell.h"
#include "tablekit/ugdtasrc.h"
#include "tablekit/ugcelltype.h"
#include "tablekit/ugmultiselect.h"
#include "tablekit/uggrid.h"
#include "tablekit/ugparts.h"
#include "tablekit/ugctrl.h"
#if __has_include("tablekit/celltypes.h")
#include "tablekit/celltypes.h"
#endif
#if __has_include("tablekit/layer.h")
#include "tablekit/layer.h"
#endif
#if __has_include("tablekit/editcells.h")
#include "tablekit/editcells.h"
#endif
#if __has_include("tablekit/ctlcells.h")
#include "tablekit/ctlcells.h"
#endif
#if __has_include("tablekit/export.h")
#include "tablekit/export.h"
#endif
#if __has_include("tablekit/commongrids.h")
#include "tablekit/commongrids.h"
#endif
