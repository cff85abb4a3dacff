#pragma once
// What the chart host tests share: the program's application object, the demo symbol master
// loaded from the demo instruments, a stand-in main frame that answers the session, code-list
// and automatic-trader messages, host windows made over the real chart of labctl, and a
// chart object stand-in whose every method answers S_OK unless a test says otherwise.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "labctl/tivatlchart.h"
#include "plotwindows/charthost.h"
#include "standin_frame.h"

namespace hosttest {

// The application object, the symbol master and the main frame, made once.
void StartProgram();
testframe::CStandInMainFrame& Frame();
// Requests 1033 the frame saw: the on byte of each.
std::vector<int>& AutoTradeNotices();

// A top-level window that holds host windows.
CWnd& Screen();

// A host window of the given class over the screen's client area; false when it was not made.
bool MakeHost(CTivChartBase& host, CRect rect = CRect(0, 0, 900, 560));

// A chart object that answers S_OK to every method; a test gives it the answers it needs.
class FakeChart : public ITivATLChart {
 public:
  STDMETHOD(QueryInterface)(REFIID, void** ppv) override {
    *ppv = this;
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
#define HOSTTEST_FAKE_METHOD(dispid, name, params) \
  STDMETHOD(name) params override { return S_OK; }
  LABCTL_TIVATLCHART_METHODS(HOSTTEST_FAKE_METHOD)
#undef HOSTTEST_FAKE_METHOD
};

// A host without replacements whose chart object a test may swap.
class BareHost : public CTivChartBase {
 public:
  // Puts chart in place of the real one (kept and given back by the destructor).
  void UseChart(ITivATLChart* pChart) {
    if (m_pReal == nullptr) m_pReal = m_pChart;
    m_pChart = pChart;
  }
  void UseRealChart() {
    if (m_pReal != nullptr) m_pChart = m_pReal;
    m_pReal = nullptr;
  }
  ~BareHost() override { UseRealChart(); }

 private:
  ITivATLChart* m_pReal = nullptr;
};

}  // namespace hosttest
