// The strategy object's record in the chart form, after the formula object's part. Loading
// checks the stored trade settings against the current user, host, accounts and order kinds
// and lowers the execute mode wherever they no longer allow it, so that a loaded chart never
// starts trading by itself.
#include <cstddef>
#include <cstring>

#include "basekit/tivexcept.h"
#include "legacykit.h"
#include "stratengine/main.h"
#include "stratengine/tradepage.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/form_limits.h"
#include "stratlab/objects/profitchart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/system.h"

namespace {

constexpr int32_t kObjectVersion = 1;
constexpr int32_t kFormatVersion = 11;
constexpr int32_t kMaxAccounts = 4096;
// An account on disk: its integer and at least the length byte of its number.
constexpr int32_t kAccountMinBytes = 5;
constexpr int32_t kNoOrderKind = 0x7FFFFFFF;
constexpr int kSourceMarket = 3;
constexpr int kProcessModeNoTrading = 5;
constexpr int kLibraryUsageFX = 9;

// TRADE_INFO by byte offset, as the record lays its parts out.
BYTE* At(TRADE_INFO& trade, size_t nOffset) { return reinterpret_cast<BYTE*>(&trade) + nOffset; }
int32_t GetInt(TRADE_INFO& trade, size_t nOffset) {
  int32_t v = 0;
  std::memcpy(&v, At(trade, nOffset), sizeof v);
  return v;
}
void PutInt(TRADE_INFO& trade, size_t nOffset, int32_t v) { std::memcpy(At(trade, nOffset), &v, sizeof v); }
double GetDouble(TRADE_INFO& trade, size_t nOffset) {
  double v = 0;
  std::memcpy(&v, At(trade, nOffset), sizeof v);
  return v;
}
void PutDouble(TRADE_INFO& trade, size_t nOffset, double v) { std::memcpy(At(trade, nOffset), &v, sizeof v); }

void WriteInt(CArchive& ar, TRADE_INFO& trade, size_t nOffset) { ar << GetInt(trade, nOffset); }
void ReadInt(CArchive& ar, TRADE_INFO& trade, size_t nOffset) {
  int32_t v = 0;
  ar >> v;
  PutInt(trade, nOffset, v);
}
void ReadDouble(CArchive& ar, TRADE_INFO& trade, size_t nOffset) {
  double v = 0;
  ar >> v;
  PutDouble(trade, nOffset, v);
}

// The code text the host's lists are asked with: the code record's first 40 characters.
CString CodeText(const CODE_INFO& code) {
  return CString(code.shortCode, static_cast<int>(strnlen(code.shortCode, sizeof code.shortCode)));
}

// The host entry for a stored number (compared without regard to case); with several
// accounts stored, entries the host marks unusable are passed over.
const ACCOUNT_ITEM_INFO* FindHostAccount(const CPtrArray& hostAccounts, const CString& strNumber, bool bSeveral) {
  for (INT_PTR i = 0; i < hostAccounts.GetSize(); ++i) {
    const auto* item = static_cast<const ACCOUNT_ITEM_INFO*>(hostAccounts[i]);
    if (item == nullptr || (bSeveral && item->Kind == '0')) continue;
    if (item->Number.CompareNoCase(strNumber) == 0) return item;
  }
  return nullptr;
}

// The first offered kind of a group when the stored one is not offered; 1 when it changed.
int CheckOrderKind(const CPtrArray& kinds, int32_t nFlag, int32_t* pKind) {
  int32_t first = kNoOrderKind;
  bool any = false;
  for (INT_PTR i = 0; i < kinds.GetSize(); ++i) {
    const auto* item = static_cast<const ORDER_KIND_INFO*>(kinds[i]);
    if (item == nullptr || (item->Flags & nFlag) == 0) continue;
    if (item->Kind == *pKind) return 0;
    if (!any) first = item->Kind;
    any = true;
  }
  *pKind = first;
  return 1;
}

}  // namespace

void CSystem::Serialize(CArchive& ar) {
  try {
    CFormulaChart::Serialize(ar);
    if (ar.IsStoring())
      StoreSystemBlock(ar);
    else
      LoadSystemBlock(ar);
  } catch (CTivException*) {
    throw;
  } catch (CException* e) {
    AfxRethrowAsTivException(e);
  }
}

void CSystem::StoreSystemBlock(CArchive& ar) {
  SYSTRADE_SETUP& setup = m_SysTradeInfo.Setup;
  TRADE_INFO& trade = setup.Trade;
  ar << kObjectVersion << kFormatVersion;
  CPtrArray* accounts = setup.AccountList;
  const INT_PTR count = accounts ? accounts->GetSize() : 0;
  ar << static_cast<int32_t>(count);
  const M_ACCOUNT_INFO* first = nullptr;
  for (INT_PTR i = 0; i < count; ++i) {
    const auto* account = static_cast<const M_ACCOUNT_INFO*>(accounts->GetAt(i));
    if (i == 0) first = account;
    // Only the number and the quantity: no other account text goes into a form.
    ar << (account ? account->Quantity : 0) << (account ? account->Number : CString());
  }
  WriteInt(ar, trade, offsetof(TRADE_INFO, SizingMethod));
  ar << trade.TradeAmount;
  WriteInt(ar, trade, offsetof(TRADE_INFO, FixedContracts));
  ar << setup.Excute << setup.EnterPrice << setup.ExitPrice;
  ar << static_cast<int32_t>(first && first->Confirmed ? 1 : 0);
  ar << setup.Start;
  WriteInt(ar, trade, offsetof(TRADE_INFO, PyramidingMode));
  WriteInt(ar, trade, offsetof(TRADE_INFO, EntryLimit));
  WriteInt(ar, trade, offsetof(TRADE_INFO, ContractLimit));
  WriteInt(ar, trade, offsetof(TRADE_INFO, ContractUnit));
  ar.Write(At(trade, kTradeInfoStopPart), sizeof(TRADE_INFO) - kTradeInfoStopPart);
  for (const SYSTRADE_ALERTSOUND& sound : setup.AlertSounds) ar << sound.OnOff << sound.File;
  ar.Write(At(trade, offsetof(TRADE_INFO, EntryCommission)), kTradeInfoStopPart - offsetof(TRADE_INFO, EntryCommission));
  ar << setup.MultiAccount;
  ar << m_SysTradeInfo.Name;
  ar << static_cast<int32_t>(GetFormulaSourceKind());
  ar.Write(&setup.Reserved[0], 8);
  ar.Write(&setup.Reserved[2], 8);
  ar << setup.GroupIndex << setup.Mail;
  ar.Write(&m_WorkSettings, sizeof m_WorkSettings);
  ar << static_cast<int32_t>(m_bHidden);
  ar << static_cast<int32_t>(m_pProfitChart ? 1 : 0);
  if (m_pProfitChart) m_pProfitChart->Serialize(ar);
  CCanvas* canvas = GetCanvas();
  if (CIFSystemChart* host = canvas ? canvas->GetHost() : nullptr)
    host->TivSetupEXSerialize(ar, setup.ExtInfo, kObjectVersion, kFormatVersion);
}

void CSystem::LoadSystemBlock(CArchive& ar) {
  SYSTRADE_SETUP& setup = m_SysTradeInfo.Setup;
  TRADE_INFO& trade = setup.Trade;
  CCanvas* canvas = GetCanvas();
  CIFSystemChart* host = canvas ? canvas->GetHost() : nullptr;
  const CODE_INFO code = m_pStock ? m_pStock->GetChartProperty().code : CODE_INFO{};
  const CString codeText = CodeText(code);
  const long requestHandle = m_pStock ? static_cast<long>(m_pStock->GetChartProperty().request.marketKind) : 0;
  const TIV_USERINFO user = *CSysTradeMain::GetTivUserInfo();

  int32_t objectVersion = 0, formatVersion = 0;
  ar >> objectVersion >> formatVersion;
  const bool versioned = objectVersion >= 1;

  // Accounts: only those the host still offers come back, with the host's integer.
  if (setup.AccountList == nullptr) setup.AccountList = new CPtrArray;
  CSystemSettingMemePage::RemoveAllAccountInfo(setup.AccountList);
  const int32_t accountCount = ReadFormCount(ar, kAccountMinBytes, kMaxAccounts);
  CPtrArray hostAccounts;
  if (accountCount > 0 && host) host->TivGetAccountInfo(codeText, &hostAccounts);
  bool accountDropped = false;
  try {
    for (int32_t i = 0; i < accountCount; ++i) {
      int32_t quantity = 0;
      CString number;
      ar >> quantity >> number;
      const ACCOUNT_ITEM_INFO* offered = FindHostAccount(hostAccounts, number, accountCount > 1);
      if (offered == nullptr) {
        accountDropped = true;
        continue;
      }
      auto* account = new M_ACCOUNT_INFO;
      account->Number = number;
      account->Quantity = quantity;
      account->Reserved = 0.0;
      account->Kind = '1';
      account->KindValue = offered->KindValue;
      setup.AccountList->Add(account);
    }
  } catch (...) {
    FreeAccountItems(&hostAccounts);
    throw;
  }
  FreeAccountItems(&hostAccounts);

  if (versioned && formatVersion > 7) {
    ReadInt(ar, trade, offsetof(TRADE_INFO, SizingMethod));
    ReadDouble(ar, trade, offsetof(TRADE_INFO, TradeAmount));
  }
  ReadInt(ar, trade, offsetof(TRADE_INFO, FixedContracts));
  ar >> setup.Excute >> setup.EnterPrice >> setup.ExitPrice;
  if (accountDropped) setup.Excute = 0;

  // The automatic-trading flag lives with the first account.
  int32_t active = 0;
  ar >> active;
  M_ACCOUNT_INFO* first =
      setup.AccountList->GetSize() > 0 ? static_cast<M_ACCOUNT_INFO*>(setup.AccountList->GetAt(0)) : nullptr;
  const bool live = active == 1 && first && !first->Number.IsEmpty() && setup.Excute == 2 && host &&
                    host->TivCheckAccountInfo(const_cast<char*>(first->Number.GetString()),
                                              const_cast<CODE_INFO*>(&code)) != 0;
  if (first) first->Confirmed = live ? 1 : 0;
  auto clearActive = [&setup] {
    if (setup.AccountList && setup.AccountList->GetSize() > 0)
      if (auto* account = static_cast<M_ACCOUNT_INFO*>(setup.AccountList->GetAt(0))) account->Confirmed = 0;
  };
  auto lowerTo = [&setup, &clearActive](int nMode) {
    if (setup.Excute > nMode) setup.Excute = nMode;
    clearActive();
  };

  ar >> setup.Start;
  ReadInt(ar, trade, offsetof(TRADE_INFO, PyramidingMode));
  ReadInt(ar, trade, offsetof(TRADE_INFO, EntryLimit));
  ReadInt(ar, trade, offsetof(TRADE_INFO, ContractLimit));
  if (versioned && formatVersion > 8)
    ReadInt(ar, trade, offsetof(TRADE_INFO, ContractUnit));
  else
    PutInt(trade, offsetof(TRADE_INFO, ContractUnit), 1);
  ar.EnsureRead(At(trade, kTradeInfoStopPart), sizeof(TRADE_INFO) - kTradeInfoStopPart);
  for (SYSTRADE_ALERTSOUND& sound : setup.AlertSounds) ar >> sound.OnOff >> sound.File;
  ar.EnsureRead(At(trade, offsetof(TRADE_INFO, EntryCommission)),
                kTradeInfoStopPart - offsetof(TRADE_INFO, EntryCommission));
  // Older forms kept costs in price units unconverted for exchange-rated codes.
  if (objectVersion <= 1 && formatVersion <= 10 && trade.CommissionMethod == 1) {
    const double rate = code.marketTime.exchangeRate;
    trade.EntryCommission *= rate;
    trade.ExitCommission *= rate;
  }

  CString storedName;
  int32_t source = 0;
  ar >> setup.MultiAccount >> storedName >> source;
  ar.EnsureRead(&setup.Reserved[0], 8);
  ar.EnsureRead(&setup.Reserved[2], 8);
  if (versioned && formatVersion > 6) ar >> setup.GroupIndex >> setup.Mail;
  // End-of-day times once held hours and minutes only.
  if (trade.StopEndOfDay.Time < 10000) trade.StopEndOfDay.Time *= 100;

  SetFormulaSourceKind(source);
  if (source == kSourceMarket) {
    if (canvas) canvas->NoteLoadedStrategy(source);
  } else if (source != 0) {
    if (canvas) canvas->NoteLoadedStrategy(source);
    lowerTo(0);
  }

  m_SysTradeInfo.Name = m_SelectFormula.name;
  CString userId(user.userId, static_cast<int>(strnlen(user.userId, sizeof user.userId)));
  userId.TrimRight();
  m_SysTradeInfo.FilePath = userId;
  m_SysTradeInfo.OrderRight =
      legacykit::TIV_AFX_DATA::GetData().nProcessMode == kProcessModeNoTrading ? '0' : user.flags[0];
  m_SysTradeInfo.RunState[0] = 0;
  m_SysTradeInfo.RunState[2] = 0;

  // Permissions of the symbol, the user and the market mode.
  const int32_t symbolRight = code.orderField;
  if (symbolRight == 0)
    lowerTo(0);
  else if (symbolRight == 1 || user.flags[1] == '0' || user.flags[4] == '0')
    if (setup.Excute == 2) lowerTo(1);
  if (m_SysTradeInfo.OrderRight != '1') lowerTo(0);
  if (legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == kLibraryUsageFX) lowerTo(0);
  if (setup.Excute == 2) {
    bool incomplete = setup.AccountList == nullptr || setup.AccountList->GetSize() == 0;
    for (INT_PTR i = 0; !incomplete && i < setup.AccountList->GetSize(); ++i) {
      const auto* account = static_cast<const M_ACCOUNT_INFO*>(setup.AccountList->GetAt(i));
      incomplete = account == nullptr || account->Number.IsEmpty();
    }
    if (incomplete) {
      if (setup.AccountList && setup.AccountList->GetSize() > 0) ResetAccountInfo();
      lowerTo(1);
    }
  }

  if (versioned && formatVersion >= 9) {
    ar.EnsureRead(&m_WorkSettings, sizeof m_WorkSettings);
  } else {
    TRADE_INFO& work = m_WorkSettings.Trade;
    ReadInt(ar, work, offsetof(TRADE_INFO, SizingMethod));
    ReadInt(ar, work, offsetof(TRADE_INFO, FixedContracts));
    ReadDouble(ar, work, offsetof(TRADE_INFO, TradeAmount));
    ReadInt(ar, work, offsetof(TRADE_INFO, TradeDirection));
    ReadInt(ar, work, offsetof(TRADE_INFO, PyramidingMode));
    ReadInt(ar, work, offsetof(TRADE_INFO, EntryLimit));
    ReadInt(ar, work, offsetof(TRADE_INFO, ContractLimit));
    ar.EnsureRead(At(work, offsetof(TRADE_INFO, EntryCommission)),
                  kTradeInfoStopPart - offsetof(TRADE_INFO, EntryCommission));
    ar.EnsureRead(At(work, kTradeInfoStopPart), sizeof(TRADE_INFO) - kTradeInfoStopPart);
    ar.EnsureRead(&m_WorkSettings.ProfitChart, sizeof m_WorkSettings.ProfitChart);
    PutInt(work, offsetof(TRADE_INFO, ContractUnit), 1);
  }
  int32_t hidden = 0, withProfit = 0;
  ar >> hidden >> withProfit;
  m_bHidden = hidden;

  if (withProfit == 1) {
    if (m_pProfitChart) ShowProfitChart(0);
    auto* profit = new CProfitChart(this, m_pStock);
    m_pProfitChart = profit;
    profit->SetSettings(nullptr, &m_WorkSettings, 0);
    profit->Serialize(ar);
    if (GetChartMode() == 0) {
      // An ordinary chart shows no profit chart.
      m_pProfitChart = nullptr;
      profit->SetSubCanvas(nullptr);
      delete profit;
    }
  }

  if (host) {
    void* kept = host->TivSetupEXSerialize(ar, setup.ExtInfo, objectVersion, formatVersion);
    if (kept != setup.ExtInfo) ::operator delete(setup.ExtInfo);
    setup.ExtInfo = kept;
  }

  // Order kinds the host no longer offers.
  CPtrArray kinds;
  if (host) {
    host->TivGetOrderKind(codeText, &kinds, requestHandle);
    host->TivGetAddOrderKind(setup.Excute, codeText, &kinds, requestHandle);
  }
  const int changed = CheckOrderKind(kinds, kOrderKindEntry, &setup.EnterPrice) |
                      CheckOrderKind(kinds, kOrderKindExit, &setup.ExitPrice);
  FreeOrderKinds(&kinds);
  if (changed) lowerTo(0);
}
