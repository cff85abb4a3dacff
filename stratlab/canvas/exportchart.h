#pragma once
// The read interface a canvas gives the components that checked in to it: bar values of its
// series (numbered from 1, the main series first), its formulas' plot values, its strategy's
// open contracts and signal sequence. Reads answer kExportNoValue, -1, 0 or an empty text
// when there is nothing to read; they never change the canvas.
#include "platform/afxstr.h"

class CPtrArray;
class CCanvasUpdateListener;
struct CANVAS_SIGNAL_NOTICE;

// What a read without a value answers (bits 0x43EE240000000000).
constexpr double kExportNoValue = 1.7374887362395374e19;

class IExportChart {
 public:
  virtual double GetClose(int nSeries, int nBarsAgo) = 0;
  virtual double GetHigh(int nSeries, int nBarsAgo) = 0;
  virtual double GetIndicatorValue(const char* lpszName, int nPlot, int nBarsAgo) = 0;
  virtual CString GetFullCode(int nSeries) = 0;
  virtual double GetLow(int nSeries, int nBarsAgo) = 0;
  // The bar's doubles at offsets 48 and 56.
  virtual double GetValue48(int nSeries, int nBarsAgo) = 0;
  virtual double GetOpen(int nSeries, int nBarsAgo) = 0;
  virtual double GetValue56(int nSeries, int nBarsAgo) = 0;
  virtual double GetPaintBarValue(const char* lpszName, int nPlot, int nBarsAgo) = 0;
  // The bar's date (yyyymmdd) and time; -1 without a bar.
  virtual int GetDate(int nSeries, int nBarsAgo) = 0;
  virtual double GetShowMeValue(const char* lpszName, int nPlot, int nBarsAgo) = 0;
  virtual int GetTime(int nSeries, int nBarsAgo) = 0;
  virtual double GetVolume(int nSeries, int nBarsAgo) = 0;
  // Removes the listener's first registration; one not registered changes nothing.
  virtual void CheckOut(CCanvasUpdateListener* pListener) = 0;
  virtual int GetOpenContract() = 0;
  // The main strategy's signal sequence into the array; unchanged without a strategy.
  virtual void CopySignalSequence(CPtrArray* pSignals) = 0;

 protected:
  ~IExportChart() = default;
};

// An object that follows a canvas's real-time strategy: its state when it registers, each
// signal and the open signals. Every method does nothing unless overridden, so that a
// component of another library checks in with this header alone.
class CCanvasUpdateListener {
 public:
  virtual ~CCanvasUpdateListener() = default;
  // At registration when the canvas can export and after each load of new data (nKind 1).
  virtual void OnDataReady(int, IExportChart*) {}
  // The canvas window goes; its interface must not be used afterwards.
  virtual void OnCanvasDestroyed() {}
  virtual void OnRealTimeState(int, void*) {}
  virtual void OnSignal(const CANVAS_SIGNAL_NOTICE&) {}
  virtual void OnOpenSignals(CPtrArray*) {}
};
