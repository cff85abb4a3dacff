#pragma once
// A strategy chart canvas for the chart objects' tests: a few series of bars, formula plots,
// incomplete signals and open contracts read through IExportChart, and the IScriptChart calls a
// canvas makes (check-in, loads, appended bars, signals, its closing).
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "basekit/scriptchart.h"

namespace engine_test {

class TestCanvas : public IExportChart {
 public:
  struct Bar {
    double open, high, low, close, volume, openInterest;
    int64_t dateTime;  // yyyymmdd x 10^10 + hhmmss x 10^4 (four sub-second digits)
  };
  static int64_t Stamp(int date, int hhmmss) { return date * 10000000000LL + hhmmss * 10000LL; }

  virtual ~TestCanvas() { Close(); }

  // The interface joins the list; a canvas with its data gives its interface at once.
  void CheckIn(IScriptChart* chart) {
    listeners.push_back(chart);
    if (loaded) chart->SetExportChart(1, this);
  }
  void Load() {
    loaded = true;
    for (IScriptChart* chart : Listeners()) chart->SetExportChart(1, this);
  }
  void AppendBar(size_t nSeries, const Bar& bar) {
    series[nSeries].push_back(bar);
    for (IScriptChart* chart : Listeners()) chart->OnBarAppended(static_cast<int>(nSeries) + 1);
  }
  void RaiseSignal(const SPOT_CHART_SIGNAL& signal) {
    for (IScriptChart* chart : Listeners()) chart->OnRiseSignal(&signal);
  }
  // The sequence as new records, freed after the calls.
  void RaiseIncompleteSignals() {
    CPtrArray records;
    for (const SEQUENCE_SIGNAL& s : sequence) records.Add(new SEQUENCE_SIGNAL(s));
    for (IScriptChart* chart : Listeners()) chart->OnRiseIncompleteSignal(&records);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) delete static_cast<SEQUENCE_SIGNAL*>(records[i]);
  }
  void Close() {
    std::vector<IScriptChart*> closing = Listeners();
    listeners.clear();
    for (IScriptChart* chart : closing) chart->OnChartClosed();
  }

  double GetClose(int n, int ago) override { return Field(n, ago, &Bar::close); }
  double GetHigh(int n, int ago) override { return Field(n, ago, &Bar::high); }
  double GetIndicatorValue(const char* name, int plot, int ago) override { return Plot(name, plot, ago); }
  CString GetFullCode(int n) override {
    return n >= 1 && n <= static_cast<int>(codes.size()) ? CString(codes[n - 1].c_str()) : CString();
  }
  double GetLow(int n, int ago) override { return Field(n, ago, &Bar::low); }
  double GetValue48(int, int) override { return kExportNoValue; }
  double GetOpen(int n, int ago) override { return Field(n, ago, &Bar::open); }
  double GetValue56(int n, int ago) override { return Field(n, ago, &Bar::openInterest); }
  double GetPaintBarValue(const char* name, int plot, int ago) override { return Plot(std::string("paint:") + name, plot, ago); }
  int GetDate(int n, int ago) override {
    const Bar* bar = Find(n, ago);
    return bar != nullptr ? static_cast<int>(bar->dateTime / 10000000000LL) : -1;
  }
  double GetShowMeValue(const char* name, int plot, int ago) override { return Plot(std::string("showme:") + name, plot, ago); }
  // The remainder as an int, as the canvas answers it (negative after 21:47).
  int GetTime(int n, int ago) override {
    const Bar* bar = Find(n, ago);
    return bar != nullptr ? static_cast<int>(static_cast<uint32_t>(bar->dateTime % 10000000000LL)) : -1;
  }
  double GetVolume(int n, int ago) override { return Field(n, ago, &Bar::volume); }
  void CheckOut(IScriptChart* chart) override {
    ++checkOuts;
    auto at = std::find(listeners.begin(), listeners.end(), chart);
    if (at != listeners.end()) listeners.erase(at);
  }
  int GetOpenContract() override { return openContracts; }
  void CopySignalSequence(CPtrArray* signals) override {
    for (const SEQUENCE_SIGNAL& s : sequence) signals->Add(new SEQUENCE_SIGNAL(s));
  }

  std::vector<std::vector<Bar>> series;
  std::vector<std::string> codes;
  std::map<std::string, std::vector<std::vector<double>>> plots;  // by name: plot 1 first, oldest value first
  std::vector<SEQUENCE_SIGNAL> sequence;
  std::vector<IScriptChart*> listeners;
  int openContracts = 0;
  int checkOuts = 0;
  bool loaded = true;

 private:
  std::vector<IScriptChart*> Listeners() const { return listeners; }
  const Bar* Find(int n, int ago) const {
    if (n < 1 || n > static_cast<int>(series.size()) || ago < 0) return nullptr;
    const std::vector<Bar>& bars = series[n - 1];
    return ago < static_cast<int>(bars.size()) ? &bars[bars.size() - 1 - ago] : nullptr;
  }
  double Field(int n, int ago, double Bar::*field) const {
    const Bar* bar = Find(n, ago);
    return bar != nullptr ? bar->*field : kExportNoValue;
  }
  double Plot(const std::string& name, int plot, int ago) const {
    auto it = plots.find(name);
    if (it == plots.end() || plot < 1 || plot > static_cast<int>(it->second.size()) || ago < 0) return kExportNoValue;
    const std::vector<double>& values = it->second[plot - 1];
    return ago < static_cast<int>(values.size()) ? values[values.size() - 1 - ago] : kExportNoValue;
  }
};

}  // namespace engine_test
