// The trade settings record's defaults, the account list's copies and frees, and the
// settings file .\TivSysTrade.ini.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "basekit/profilewriter.h"
#include "legacykit.h"
#include "stratengine/bases.h"
#include "stratengine/settings.h"
#include "stratengine/tradepage.h"

namespace {

constexpr int kCodeTextBytes = 40;
constexpr size_t kCodeReferenceOffset = offsetof(CODE_INFO, codeTableRef);
constexpr int kRed223 = 131807;     // red 223, green 2, blue 2
constexpr int kBlue206 = 13500416;  // blue 206
constexpr int kBlue128 = 8388608;   // blue 128
constexpr int kRed128 = 128;        // red 128

// value * scale truncated toward zero, kept inside the int range of the file.
int Scaled(double value, double scale) {
  double scaled = std::trunc(value * scale);
  if (!(scaled == scaled)) return 0;
  if (scaled >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (scaled <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(scaled);
}

struct KindDefaults {
  const char* kind;
  double cost;
  int slippageMethod;
};
constexpr KindDefaults kKinds[] = {
    {"SYSSETTING_STOCK", 0.1, 1},        {"SYSSETTING_KOSPI_FUTURE", 0.01, 1},
    {"SYSSETTING_KOSDAQ_FUTURE", 0.01, 1}, {"SYSSETTING_KOSPI_OPTION", 0.3, 1},
    {"SYSSETTING_KOSDAQ_OPTION", 0.3, 1},  {"SYSSETTING_JONG_OPT", 0.3, 1},
    {"SYSSETTING_OTHER", 0.1, 0},
};
const KindDefaults* FindKind(const char* kind) {
  for (const KindDefaults& k : kKinds)
    if (kind && std::strcmp(k.kind, kind) == 0) return &k;
  return nullptr;
}

void Cipher(CString& text, int mode) {
  int length = text.GetLength();
  if (length == 0) return;
  char* bytes = text.GetBuffer(length);
  CZMCLibrary().Encryption(bytes, length, mode);
  text.ReleaseBuffer(length);
}

}  // namespace

void WipeText(CString& text) {
  int length = text.GetLength();
  if (length > 0) {
    volatile char* bytes = text.GetBuffer(length);
    for (int i = 0; i < length; ++i) bytes[i] = 0;
    text.ReleaseBuffer(0);
  }
  text.Empty();
}

namespace {

// The profit chart's integer keys, read and written in this order, with the value of a
// missing key.
struct PROFIT_CHART_KEY {
  const char* key;
  int32_t PROFITCHART_INFO::*field;
  int missing;
};
constexpr PROFIT_CHART_KEY kProfitChartKeys[] = {
    {"ProfitChart_DrawProfit", &PROFITCHART_INFO::DrawProfit, 1},
    {"ProfitChart_ViewEntryExit", &PROFITCHART_INFO::ViewEntryExit, 0},
    {"ProfitChart_DisplaySignal", &PROFITCHART_INFO::DisplaySignal, 1},
    {"ProfitChart_ChartKind", &PROFITCHART_INFO::ChartKind, 0},
    {"ProfitChart_LineStyle", &PROFITCHART_INFO::LineStyle, 0},
    {"ProfitChart_ChartColor", &PROFITCHART_INFO::ChartColor, kRed223},
    {"ProfitChart_LineWeight", &PROFITCHART_INFO::LineWeight, 0},
    {"ProfitChart_ProfitColor", &PROFITCHART_INFO::ProfitColor, kRed223},
    {"ProfitChart_LossColor", &PROFITCHART_INFO::LossColor, kBlue206},
    {"ProfitChart_BaseLine", &PROFITCHART_INFO::BaseLine, 1},
    {"ProfitChart_BaseLineColor", &PROFITCHART_INFO::BaseLineColor, kRed223},
    {"ProfitChart_yStyle", &PROFITCHART_INFO::yStyle, 1},
};
constexpr const char* kProfitChartFile = ".\\SimulationSetup.ini";
constexpr const char* kProfitChartSection = "ProfitChartSetting";

}  // namespace

void GetProfitChartDefault(PROFITCHART_INFO& info) {
  std::memset(&info, 0, sizeof(info));
  legacykit::CProfile file(kProfitChartFile, kProfitChartSection);
  for (const PROFIT_CHART_KEY& k : kProfitChartKeys) info.*k.field = file.GetProfileIntA(k.key, k.missing);
  info.MinValue = legacykit::ConvertStringToDouble(file.GetProfileStringA("ProfitChart_MinValue", "0"), 1);
  info.MaxValue = legacykit::ConvertStringToDouble(file.GetProfileStringA("ProfitChart_MaxValue", "0"), 1);
}

void SaveProfitChartDefault(const PROFITCHART_INFO& info) {
  legacykit::CProfile file(kProfitChartFile, kProfitChartSection);
  for (const PROFIT_CHART_KEY& k : kProfitChartKeys) file.WriteProfileInt(k.key, info.*k.field);
  // Decimal and plain, so the reader's conversion gets the value back.
  file.WriteProfileStringA("ProfitChart_MinValue", legacykit::ConvertDoubleToString(info.MinValue, 1, 0, 10, 0));
  file.WriteProfileStringA("ProfitChart_MaxValue", legacykit::ConvertDoubleToString(info.MaxValue, 1, 0, 10, 0));
}

CSysTradeSettingHost::~CSysTradeSettingHost() = default;

void CSystemSettingMemePage::CopyAccountInfo(const CPtrArray* pSource, CPtrArray* pTarget) {
  if (pSource == nullptr || pTarget == nullptr) return;
  for (INT_PTR i = 0; i < pSource->GetSize(); ++i) {
    const auto* entry = static_cast<const M_ACCOUNT_INFO*>(pSource->GetAt(i));
    if (entry) pTarget->Add(new M_ACCOUNT_INFO(*entry));
  }
}

void CSystemSettingMemePage::RemoveAllAccountInfo(CPtrArray* pList) {
  if (pList == nullptr) return;
  for (INT_PTR i = 0; i < pList->GetSize(); ++i) {
    auto* entry = static_cast<M_ACCOUNT_INFO*>(pList->GetAt(i));
    if (entry == nullptr) continue;
    WipeText(entry->Password);
    delete entry;
  }
  pList->RemoveAll();
}

const char* const CSysTradeSettingFile::kFileName = ".\\TivSysTrade.ini";

CSysTradeSettingFile::CSysTradeSettingFile() {
  std::memset(m_code, 0, sizeof(m_code));
  SetDefaultSysTradeInfo(&m_setup);
}

// The record's account list and extra block pass to whoever keeps a copy.
CSysTradeSettingFile::~CSysTradeSettingFile() = default;

void CSysTradeSettingFile::SetDefaultSysTradeInfo(SYSTRADE_SETUP* p) {
  if (p == nullptr) return;
  p->Excute = 0;
  p->EnterPrice = 0;
  p->ExitPrice = 0;
  for (SYSTRADE_ALERTSOUND& sound : p->AlertSounds) {
    sound.OnOff = 0;
    sound.File.Empty();
  }
  TRADE_INFO& t = p->Trade;
  std::memset(&t, 0, sizeof(t));
  t.FixedContracts = 1;
  t.TradeAmount = 100000000;
  t.TradeDirection = 2;
  t.EntryLimit = 20;
  t.ContractLimit = 100000;
  t.ContractUnit = 1;
  t.EntryCommission = static_cast<double>(0.01f);
  t.ExitCommission = static_cast<double>(0.01f);
  t.StopLoss.Option = kRed223;
  t.StopTrailing.Option = kBlue206;
  t.StopProfitTarget.Option = kBlue128;
  t.StopInactivity.Bars = 10;
  t.StopInactivity.Option = kRed128;
  t.StopEndOfDay.Time = 143000;
  t.StopEndOfDay.Option = kRed223;
  p->Start = 0;
  p->SmsOn = 0;
  GetProfitChartDefault(p->ProfitChart);
  p->GroupIndex = 0;
  p->Mail = 0;
}

const char* CSysTradeSettingFile::GetSavedKind() { return "SYSSETTING_OTHER"; }

void CSysTradeSettingFile::GetDefaultCost(double& dCost, const char* lpszKind) {
  if (const KindDefaults* k = FindKind(lpszKind)) dCost = k->cost;
}

void CSysTradeSettingFile::GetDefaultSlippage(double& dSlippage, const char*) { dSlippage = 0; }

void CSysTradeSettingFile::GetDefaultSlippageMethod(int& nMethod, const char* lpszKind) {
  const KindDefaults* k = FindKind(lpszKind);
  nMethod = k ? k->slippageMethod : 1;
}

void CSysTradeSettingFile::SetCodeInfo(const CODE_INFO* pCode) {
  if (pCode)
    std::memcpy(m_code, pCode, sizeof(m_code));
  else
    std::memset(m_code, 0, sizeof(m_code));
}

int CSysTradeSettingFile::IsSettingCode() const {
  for (int i = 0; i < kCodeTextBytes; ++i)
    if (m_code[i] != 0) return 1;
  return 0;
}

SYSTRADE_COST_INFO CSysTradeSettingFile::CostRecord() const {
  SYSTRADE_COST_INFO r = {};
  std::memcpy(&r.CodeReference, m_code + kCodeReferenceOffset, sizeof(r.CodeReference));
  const TRADE_INFO& t = m_setup.Trade;
  r.EnterCost = t.EntryCommission;
  r.ExitCost = t.ExitCommission;
  r.EnterSlippage = t.EntrySlippage;
  r.ExitSlippage = t.ExitSlippage;
  r.CostMethod = t.CommissionMethod;
  r.SlippageMethod = t.SlippageMethod;
  return r;
}

void CSysTradeSettingFile::LoadParam(const char* lpszKind) {
  legacykit::CProfile file(kFileName, lpszKind);
  SYSTRADE_SETUP& s = m_setup;
  TRADE_INFO& t = s.Trade;

  if (IsSettingCode()) {
    CString number = file.GetProfileStringA("Num", "");
    Cipher(number, 0);
    if (!number.IsEmpty()) {
      if (s.AccountList == nullptr) s.AccountList = new CPtrArray;
      auto* entry = new M_ACCOUNT_INFO;
      entry->Number = number;
      s.AccountList->Add(entry);
    }
  }
  CString key;
  for (int i = 0; i < 4; ++i) {
    key.Format("AlertSnd%d_OnOff", i);
    s.AlertSounds[i].OnOff = file.GetProfileIntA(key, 0);
    key.Format("AlertSnd%d_file", i);
    s.AlertSounds[i].File = file.GetProfileStringA(key, "");
  }

  t.TradeDirection = 2;
  s.Excute = file.GetProfileIntA("Excute", 0);
  if (s.Excute == 2) s.Excute = 1;
  s.EnterPrice = file.GetProfileIntA("EnterPrice", 0);
  s.ExitPrice = file.GetProfileIntA("ExitPrice", 0);
  s.Start = file.GetProfileIntA("Start", 0);

  bool fromHost = false;
  if (!m_bExPop && m_pHost) {
    SYSTRADE_COST_INFO r = CostRecord();
    if (m_pHost->TivSetEXTAction(kHostActionReadCosts, &r) != 0) {
      t.EntryCommission = r.EnterCost;
      t.ExitCommission = r.ExitCost;
      t.EntrySlippage = r.EnterSlippage;
      t.ExitSlippage = r.ExitSlippage;
      t.CommissionMethod = r.CostMethod;
      t.SlippageMethod = r.SlippageMethod;
      fromHost = true;
    }
  }
  if (!fromHost) {
    // TRADE_INFO is packed: each value is worked out from a copy and stored back. A missing
    // key takes the kind's default.
    auto tenThousandths = [&](const char* name, double value, void (*byDefault)(double&, const char*)) {
      const int stored = file.GetProfileIntA(name, -1);
      if (stored == -1)
        byDefault(value, lpszKind);
      else
        value = stored / 10000.0;
      return value;
    };
    t.EntryCommission = tenThousandths("EnterCost2", t.EntryCommission, GetDefaultCost);
    t.ExitCommission = tenThousandths("ExitCost2", t.ExitCommission, GetDefaultCost);
    t.EntrySlippage = tenThousandths("EnterSlippage2", t.EntrySlippage, GetDefaultSlippage);
    t.ExitSlippage = tenThousandths("ExitSlippage2", t.ExitSlippage, GetDefaultSlippage);
    t.CommissionMethod = file.GetProfileIntA("CostMethod", 0);
    t.SlippageMethod = file.GetProfileIntA("SlippageMethod", -1);
    t.UseMinCommission = file.GetProfileIntA("UseMinCost", 0);
    t.MinCommission = file.GetProfileIntA("MinCost", 0);
    if (t.SlippageMethod == -1) {
      int method = t.SlippageMethod;
      GetDefaultSlippageMethod(method, lpszKind);
      t.SlippageMethod = method;
    }
  }

  auto on = [&](const char* name) { return file.GetProfileIntA(name, 0) != 0 ? 1 : 0; };
  auto hundredths = [&](const char* name) { return file.GetProfileIntA(name, 0) / 100.0; };
  t.StopTiming = file.GetProfileIntA("ForceExit", 0);
  t.StopLoss.Enabled = on("MaxPosition");
  t.StopLoss.Unit = file.GetProfileIntA("MaxMethod", 0);
  t.StopLoss.Value = hundredths("MaxLoss");
  t.StopLoss.Option = file.GetProfileIntA("MaxColor", kRed223);
  t.StopTrailing.Enabled = on("TrailingPosition");
  t.StopTrailing.Unit = file.GetProfileIntA("TrailingMethod", 0);
  t.StopTrailing.OfPrice = file.GetProfileIntA("TrailingPerMethod", 0);
  t.StopTrailing.Value = hundredths("TrailingProfit");
  t.StopTrailing.Option = file.GetProfileIntA("TrailingColor", kBlue206);
  t.StopTrailing.ActivationProfit = hundredths("TrailingFloor");
  t.StopProfitTarget.Enabled = on("ProfitPosition");
  t.StopProfitTarget.Unit = file.GetProfileIntA("ProfitMethod", 0);
  t.StopProfitTarget.Value = hundredths("ProfitTarget");
  t.StopProfitTarget.Option = file.GetProfileIntA("ProfitColor", kRed128);
  t.StopInactivity.Enabled = on("InaPosition");
  t.StopInactivity.Unit = file.GetProfileIntA("InaMethod", 0);
  t.StopInactivity.Bars = file.GetProfileIntA("InaPeriod", 10);
  t.StopInactivity.Value = hundredths("InaMinChage");
  t.StopInactivity.Option = file.GetProfileIntA("InaColor", kRed128);
  t.StopEndOfDay.Enabled = on("EndPosition");
  t.StopEndOfDay.Time = file.GetProfileIntA("EndTime", 143000);
  t.StopEndOfDay.Option = file.GetProfileIntA("EndColor", kRed223);
  if (t.StopEndOfDay.Time < 10000) t.StopEndOfDay.Time *= 100;

  if (m_pFormula)
    if (const FormulaSignalPyramiding* p = CStructManager::GetFormulaPyramiding(m_pFormula)) {
      t.PyramidingMode = p->pyramiding;
      t.EntryLimit = p->openEntries;
      t.ContractLimit = p->openContracts;
    }

  t.SizingMethod = file.GetProfileIntA("ContractsFlag", 0);
  if (m_nChartType == 0) t.SizingMethod = 0;
  t.FixedContracts = file.GetProfileIntA("Count", 1);
  t.TradeAmount = legacykit::ConvertStringToDouble(file.GetProfileStringA("Capital", "100000000"), 1);
  t.ContractUnit = file.GetProfileIntA("UnitContract", 1);
  s.GroupIndex = file.GetProfileIntA("GroupIndex", 0);
  s.Mail = file.GetProfileIntA("Mail", 0);
}

BOOL CSysTradeSettingFile::SaveParam(const char* lpszKind) {
  // Every key in one replacement of the file: a failed save leaves the previous file whole.
  CProfileWriter writer(kFileName);
  const auto text = [&](LPCSTR key, LPCSTR value) { writer.WriteProfileString(lpszKind, key, value); };
  const auto number = [&](LPCSTR key, int value) { writer.WriteProfileInt(lpszKind, key, value); };
  const SYSTRADE_SETUP& s = m_setup;
  const TRADE_INFO& t = s.Trade;

  if (IsSettingCode()) {
    CString account;
    if (s.AccountList && s.AccountList->GetSize() > 0)
      if (const auto* entry = static_cast<const M_ACCOUNT_INFO*>(s.AccountList->GetAt(0))) account = entry->Number;
    Cipher(account, 1);
    text("Num", account);
  }
  CString key;
  for (int i = 0; i < 4; ++i) {
    key.Format("AlertSnd%d_OnOff", i);
    number(key, s.AlertSounds[i].OnOff);
  }
  for (int i = 0; i < 4; ++i) {
    key.Format("AlertSnd%d_file", i);
    text(key, s.AlertSounds[i].File);
  }
  number("ContractsFlag", t.SizingMethod);
  number("Count", t.FixedContracts);
  text("Capital", legacykit::ReConvComma(legacykit::ConvertDoubleToString(t.TradeAmount, 1, 0, 0, 1)));
  number("UnitContract", t.ContractUnit);
  number("Excute", s.Excute);
  number("EnterPrice", s.EnterPrice);
  number("ExitPrice", s.ExitPrice);
  number("Start", s.Start);
  number("EnterCost2", Scaled(t.EntryCommission, 10000));
  number("ExitCost2", Scaled(t.ExitCommission, 10000));
  number("UseMinCost", t.UseMinCommission);
  number("MinCost", Scaled(t.MinCommission, 1));
  number("CostMethod", t.CommissionMethod);
  number("EnterSlippage2", Scaled(t.EntrySlippage, 10000));
  number("ExitSlippage2", Scaled(t.ExitSlippage, 10000));
  number("SlippageMethod", t.SlippageMethod);
  number("ForceExit", t.StopTiming);
  number("MaxPosition", t.StopLoss.Enabled);
  number("MaxMethod", t.StopLoss.Unit);
  number("MaxLoss", Scaled(t.StopLoss.Value, 100));
  number("MaxColor", t.StopLoss.Option);
  number("TrailingPosition", t.StopTrailing.Enabled);
  number("TrailingMethod", t.StopTrailing.Unit);
  number("TrailingPerMethod", t.StopTrailing.OfPrice);
  number("TrailingProfit", Scaled(t.StopTrailing.Value, 100));
  number("TrailingColor", t.StopTrailing.Option);
  number("TrailingFloor", Scaled(t.StopTrailing.ActivationProfit, 100));
  number("ProfitPosition", t.StopProfitTarget.Enabled);
  number("ProfitMethod", t.StopProfitTarget.Unit);
  number("ProfitTarget", Scaled(t.StopProfitTarget.Value, 100));
  number("ProfitColor", t.StopProfitTarget.Option);
  number("InaPosition", t.StopInactivity.Enabled);
  number("InaMethod", t.StopInactivity.Unit);
  number("InaPeriod", t.StopInactivity.Bars);
  number("InaMinChage", Scaled(t.StopInactivity.Value, 100));
  number("InaColor", t.StopInactivity.Option);
  number("EndPosition", t.StopEndOfDay.Enabled);
  number("EndTime", t.StopEndOfDay.Time);
  number("EndColor", t.StopEndOfDay.Option);
  number("GroupIndex", s.GroupIndex);
  number("Mail", s.Mail);

  const BOOL bSaved = writer.Save();
  if (m_pHost) {
    m_pHost->TivSetSaveDefaultEXParam(s.ExtInfo);
    SYSTRADE_COST_INFO r = CostRecord();
    m_pHost->TivSetEXTAction(kHostActionKeepCosts, &r);
  }
  return bSaved;
}
