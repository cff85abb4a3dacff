/*
 * Keeps the calls a canvas makes on its chart interface as counters and lists, which a test reads
 * afterwards.
 */
#pragma once
// An object that follows a canvas and records what the canvas told it.
#include <string>
#include <vector>

#include "basekit/scriptchart.h"

namespace charttests {

class ScriptChartRecorder : public IScriptChart {
 public:
  explicit ScriptChartRecorder(std::vector<std::string>* pLog = nullptr, const char* lpszName = "")
      : log_(pLog), name_(lpszName) {}
  virtual ~ScriptChartRecorder() = default;

  int ready = 0, destroyed = 0, openCalls = 0;
  IExportChart* given = nullptr;
  std::vector<int> bars;  // the series numbers of OnBarAppended
  std::vector<CANVAS_SIGNAL_NOTICE> signals;

  void OnBarAppended(int nDataNo) override { bars.push_back(nDataNo); }
  void SetExportChart(int nKind, IExportChart* pExport) override {
    // Sums the kinds instead of counting calls: kinds 1 and 2 leave 3.
    ready += nKind;
    given = pExport;
  }
  void OnChartClosed() override {
    ++destroyed;
    if (log_) log_->push_back(name_);
  }
  void OnRiseIncompleteSignal(CPtrArray*) override { ++openCalls; }
  void OnRiseSignal(const SPOT_CHART_SIGNAL* pSignal) override { signals.push_back(*pSignal); }

 private:
  // Not owned and may be null; when several recorders share it, it shows the order in which they
  // closed.
  std::vector<std::string>* log_;
  std::string name_;
};

}  // namespace charttests
