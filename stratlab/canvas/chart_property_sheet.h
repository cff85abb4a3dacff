#pragma once
// Reader of a series record. Until the settings file is read it answers the defaults of a
// missing file.
#include "canvas/chart_property.h"
#include "stratlab/module.h"

class STRATLAB_API CChartPropertySheet {
 public:
  // A whole record for a chart of the mode (-1: the last mode used, an ordinary chart by
  // default); mode 3 always draws a close line.
  static void ReadProperty(CHART_PROPERTY& property, int nChartType);
  // Today's local date and the same day one year before, yyyymmdd.
  static int Today();
  static int OneYearBefore(int nDate);
};
