#pragma once
// Shared fixture of the option analysis tests: the application with the terminal's
// language resources, a temporary program folder with code tables of a small instrument
// set, the stand-in main frame and a visible host window.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "instruments.h"
#include "optdesk/analysis.h"
#include "standin_frame.h"
#include "symboltable/symboltable.h"

namespace odtest {

class OptdeskTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Futures cu2702, cu2703 (SHFE) with options on both, and one CFFEX future.
  static instruments::InstrumentSet StandardSet();
  void LoadStandard();
  static CODE_TABLE* Code(const char* code) { return CCodeTableMan::GetCodeRecord(code, 1); }

  testframe::CStandInMainFrame& Frame() { return *frame_; }
  CWnd& Host() { return *host_; }
  // A file of the program folder.
  std::string File(const std::string& relative) const;
  // The text of a key of a settings file, "" when missing.
  static std::string Key(const char* file, const char* section, const char* key);

  static void Pump();
  static void Shot(CWnd* wnd, const char* name);

  std::string temp_;
  std::string dist_;
  testframe::CStandInMainFrame* frame_ = nullptr;
  CWnd* host_ = nullptr;
};

// Black-Scholes on the spot price, computed here: theta per calendar day, vega and rho
// per point of volatility and of rate, as the analysis shows them.
struct BsValues {
  double price, delta, gamma, theta, vega, rho;
};
BsValues BlackScholes(bool call, double S, double K, int days, double rate, double volPercent);

// A condition dialog that runs a script once it is up, inside its modal loop.
class CScriptedConditionDlg : public COptConditionSettingDlg {
 public:
  using Script = std::function<void(CScriptedConditionDlg&)>;
  CScriptedConditionDlg(CWnd* parent, Script script) : COptConditionSettingDlg(parent), script_(std::move(script)) {}
  // The text of a control.
  std::string Text(UINT id);
  void SetText(UINT id, const char* text);
  void Click(UINT id);

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  Script script_;
};

}  // namespace odtest
