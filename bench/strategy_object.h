#pragma once
// The strategy object the strategy benchmarks run: the engine's bases on one series and
// engine window, its executor compiled on first use, and its formula made by the formula
// manager with the text held scrambled.
#include "formulacore/catalogue.h"
#include "formulaui/execution.h"
#include "stratengine/stratengine.h"

// The MA 5/20 cross with market orders that the strategy benchmarks run.
inline constexpr char kCrossStrategy[] =
    "Value1 = MA(Close, 5);\n"
    "Value2 = MA(Close, 20);\n"
    "If CrossUp(Value1, Value2) Then Buy(\"B\", AtMarket);\n"
    "If CrossDown(Value1, Value2) Then Sell(\"S\", AtMarket);";

class BenchStrategy : public CBaseObject, public CFormulaBase, public CSystemBase {
 public:
  CStockBase* series = nullptr;
  CWnd* window = nullptr;
  _FORMULA_BASICINFO& Formula() { return m_SelectFormula; }
  SYSTRADE_INFO& Info() { return m_SysTradeInfo; }
  SYSTRADE_SETUP& Setup() { return m_SysTradeInfo.Setup; }
  void* GetSystemBaseObject() override { return static_cast<CSystemBase*>(this); }
  void* GetFormulaBaseObject() override { return static_cast<CFormulaBase*>(this); }
  CObject* GetStockObject() override { return series; }
  CWnd* GetMainWnd() override { return window; }
  CExecuteLang* GetExecuteLang() override {
    if (m_pExecuteLang == nullptr) {
      m_pExecuteLang = new CExecuteLang;
      m_pExecuteLang->ParseExecute(&m_SelectFormula, 1, nullptr);
    }
    return m_pExecuteLang;
  }
  // A strategy formula of the text, named name.
  void MakeFormula(const char* name, const char* text) {
    m_SelectFormula.name = name;
    m_SelectFormula.kind = KIND_STRATEGY;
    CFormulaManager manager;
    manager.LoadNewFormula(&m_SelectFormula);
    CString body(text);
    CFormulaManager::SecurityTempSet(body, 1);
    CFormulaManager::GetFormulaBody(&m_SelectFormula)->text = body;
  }
};
