#pragma once
// The interface through which the chart frame and the report windows query a canvas; its
// operations come with the report windows' queries.
class IExportChart {
 protected:
  ~IExportChart() = default;
};
