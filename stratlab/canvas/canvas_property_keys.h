#pragma once
// The canvas settings file's keys of the information and background parts, which the sheet
// reads and the pages write.
#include "stratlab/canvas/canvas_property.h"
#include "stratlab/canvas/profile_keys.h"

inline constexpr char kCanvasPropertyFile[] = ".\\TivCanvas.ini";
inline constexpr char kCanvasPropertySection[] = "CANVAS_PROPERTY";

// In the order they are written; CloseOpt follows them, its missing value after the library's
// use, and InfoReserved is never in the file.
#define INFO_KEY(field, missing) PROFILE_INT_KEY{#field, offsetof(CANVASPROP_INFO, field), missing, false}
inline constexpr PROFILE_INT_KEY kCanvasInfoKeys[] = {
    INFO_KEY(IsHLPoint, 1),   INFO_KEY(IsHLPercent, 1), INFO_KEY(IsCurrent, 1),     INFO_KEY(IsDebi, 1),
    INFO_KEY(IsDungrak, 0),   INFO_KEY(SubTitleKind, 1), INFO_KEY(YAxisMode, 1),    INFO_KEY(XAxisMode, 0),
    INFO_KEY(XAxisPeriod, 0), INFO_KEY(XAxisHide, 0),   INFO_KEY(ShowLimitZone, 0), INFO_KEY(ShowDataTip, 0),
};
#undef INFO_KEY

#define BACKGROUND_KEY(field, missing, isLong) \
  PROFILE_INT_KEY { #field, offsetof(CANVASPROP_BACKGROUND, field), missing, isLong }
inline constexpr PROFILE_INT_KEY kCanvasBackgroundKeys[] = {
    BACKGROUND_KEY(BackGroundColor, 0xFFFFFF, false),
    BACKGROUND_KEY(GridType, 3, false),
    BACKGROUND_KEY(GridStyle, 2, false),
    BACKGROUND_KEY(GridColor, 0xC0C0C0, false),
    BACKGROUND_KEY(DayChangeLine, 1, false),
    BACKGROUND_KEY(BackGroundColorSystem, 0xFFFFFF, false),
    BACKGROUND_KEY(BackPreCloseLine, 0, false),
    BACKGROUND_KEY(BackPreCloseColor, 0x00FF00, false),
    BACKGROUND_KEY(BaseGMT, 0x7FFFFFFF, true),
    BACKGROUND_KEY(UpColor, 0x0202DF, false),
    BACKGROUND_KEY(DNColor, 0xCE0000, false),
    BACKGROUND_KEY(NNColor, 0x008000, false),
};
#undef BACKGROUND_KEY
