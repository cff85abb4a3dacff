// Option: the board's members over the provider or the host, and their binding rule.
#include "objects/scriptoption.h"

#include <cmath>
#include <cstdint>

namespace option_members {

using E = autoengine::ScriptErrorKind;
using A = ScriptArgs;

// The cast is unchecked. It relies on the callbacks having matched the instance's class tag to the
// member before the body runs.
CScriptOption& Opt(CScriptObject& object) { return static_cast<CScriptOption&>(object); }

// A whole-number item: truncated toward zero; NaN and values beyond 32 bits give INT32_MIN.
int WholeValue(double d) {
  // NaN is tested by itself because it compares false with both bounds, and converting a value out
  // of range to int is undefined in C++. So 2147483647.9 gives 2147483647 and -2147483648.5 gives
  // -2147483648, while 2147483648.0 gives INT32_MIN.
  if (std::isnan(d) || d >= 2147483648.0 || d <= -2147483649.0) return INT32_MIN;
  return static_cast<int>(d);
}

// With bWhole, 3.7 reaches the script as 3; without it the double goes through unchanged.
void ReturnItem(ScriptCall& call, double value, bool bWhole) {
  if (bWhole)
    call.ReturnInt(WholeValue(value));
  else
    call.ReturnNumber(value);
}

// The provider wins whenever there is one: its answer is final, even 0, and the host isn't asked
// as well. With neither of them the value is 0.
double ByCodeValue(CScriptObject& object, const CString& code, int item, int level) {
  if (ISpotOptionInfo* provider = Opt(object).Provider()) return provider->OnSpotOI_GetItemValue(code, item, level);
  ISpotCoreManager* host = object.GetHost();
  return host != nullptr ? host->GetOptionData(code, item, level) : 0.0;
}

// The position form follows the same order as ByCodeValue, provider first and then host, so both
// forms of a member read from the same source.
double ByPositionValue(CScriptObject& object, int selector, int offset, int item, int level) {
  if (ISpotOptionInfo* provider = Opt(object).Provider())
    return provider->OnSpotOI_GetItemValue(selector, offset, item, level);
  ISpotCoreManager* host = object.GetHost();
  return host != nullptr ? host->GetOptionDataEx(selector, offset, item, level) : 0.0;
}

// A plain member: the code form when the first argument is a string, else the position form
// (selector, offset [, level]); missing arguments count 0, further ones are ignored.
template <int Item, bool Level, bool Whole>
void Plain(CScriptObject& object, ScriptCall& call) {
  // The type of the first argument picks the form, not its content: "201" as a string is a code,
  // while the number 201 is a selector.
  if (call.IsText(0)) {
    const CString code = call.Text(0);
    // Items without a level pass -1, which keeps them apart from level 0.
    const int level = Level ? call.Int(1) : -1;
    ReturnItem(call, ByCodeValue(object, code, Item, level), Whole);
    return;
  }
  // A value that doesn't convert to a number counts as 0 and isn't refused.
  const int selector = call.Int(0);
  const int offset = call.Length() > 1 ? call.Int(1) : 0;
  // GetAsk(0, 1) asks for item 17 at selector 0, offset 1, level 0, and GetAsk(0, 1, 3) asks for
  // level 3. GetDelta(0, 1, 3) has no level, so the 3 isn't read and -1 is passed.
  const int level = Level ? (call.Length() > 2 ? call.Int(2) : 0) : -1;
  ReturnItem(call, ByPositionValue(object, selector, offset, Item, level), Whole);
}

// A code member: the first argument as text whatever its type.
template <int Item, bool Level, bool Whole>
void ByCode(CScriptObject& object, ScriptCall& call) {
  // Unlike Plain, the number 201 is turned into the text "201" here and looked up as a code. The
  // count rule in the table has already made sure that the level argument is there for items that
  // use one.
  const CString code = call.Text(0);
  const int level = Level ? call.Int(1) : -1;
  ReturnItem(call, ByCodeValue(object, code, Item, level), Whole);
}

void Goods(CScriptObject& object, ScriptCall& call) { call.ReturnText(Opt(object).Goods()->GetGoods()); }

// The count before (0) or after (1) the at-the-money position of a month; the host has no month.
int ATMCount(CScriptObject& object, int side, int month) {
  // Only the provider receives the month, so through the host every month gives the same call.
  if (ISpotOptionInfo* provider = Opt(object).Provider()) return provider->OnSpotOI_GetATMCount(side, month);
  ISpotCoreManager* host = object.GetHost();
  return host != nullptr ? host->GetATMCount(side) : 0;
}
// The property form always asks for month 0. Side 0 serves lowersATM and side 1 uppersATM.
template <int Side>
void ATMCountProperty(CScriptObject& object, ScriptCall& call) { call.ReturnInt(ATMCount(object, Side, 0)); }
template <int Side>
void ATMCount(CScriptObject& object, ScriptCall& call) {
  // A month left out counts as 0, so GetATMCountLower() asks the same question as the lowersATM
  // property.
  const int month = call.Length() > 0 ? call.Int(0) : 0;
  call.ReturnInt(ATMCount(object, Side, month));
}

// Follows the same order as the item values: the provider, then the host, then 0 when there is
// neither.
void Volatility(CScriptObject& object, ScriptCall& call) {
  ISpotCoreManager* host = object.GetHost();
  ISpotOptionInfo* provider = Opt(object).Provider();
  call.ReturnNumber(provider != nullptr ? provider->OnSpotOI_GetVolatility() : host != nullptr ? host->GetVolatility() : 0.0);
}
// Works as Volatility does, so both figures come from the same source at any one time.
void RiskFreeRate(CScriptObject& object, ScriptCall& call) {
  ISpotCoreManager* host = object.GetHost();
  ISpotOptionInfo* provider = Opt(object).Provider();
  call.ReturnNumber(provider != nullptr ? provider->OnSpotOI_GetRiskFreeRate() : host != nullptr ? host->GetRiskFreeRate() : 0.0);
}

// (offset [, month]): the code of the call or put offset positions from the month's
// at-the-money strike.
void GetATMCallRecent(CScriptObject& object, ScriptCall& call) {
  // The script gives the offset first, but the provider and the host take the month first.
  // GetATMCallRecent(2) becomes (0, 2) and GetATMCallRecent(-1, 1) becomes (1, -1); swapping them
  // would still compile, as both are ints.
  const int offset = call.Int(0);
  const int month = call.Length() > 1 ? call.Int(1) : 0;
  ISpotOptionInfo* provider = Opt(object).Provider();
  ISpotCoreManager* host = object.GetHost();
  // With neither a provider nor a host the script gets an empty text and no error.
  call.ReturnText(provider != nullptr ? provider->OnSpotOI_GetATMCallCode(month, offset)
                  : host != nullptr   ? host->GetATMCallRecent(month, offset)
                                      : CString());
}
// The put counterpart of GetATMCallRecent, with the same defaults and the same change of argument
// order. A change to one of the two normally belongs in the other.
void GetATMPutRecent(CScriptObject& object, ScriptCall& call) {
  const int offset = call.Int(0);
  const int month = call.Length() > 1 ? call.Int(1) : 0;
  ISpotOptionInfo* provider = Opt(object).Provider();
  ISpotCoreManager* host = object.GetHost();
  call.ReturnText(provider != nullptr ? provider->OnSpotOI_GetATMPutCode(month, offset)
                  : host != nullptr   ? host->GetATMPutRecent(month, offset)
                                      : CString());
}

// (selector, price [, ignored]): the first month's option of that strike.
void GetCodeByExercisePrice(CScriptObject& object, ScriptCall& call) {
  const int selector = call.Int(0);
  // The price stays a double, so a strike such as 252.5 isn't cut to 252.
  const double price = call.Number(1);
  // The conversion isn't idle: for an object it can run the script's own valueOf, which may have
  // effects or throw.
  if (call.Length() > 2) (void)call.Int(2);  // converted and dropped
  ISpotOptionInfo* provider = Opt(object).Provider();
  ISpotCoreManager* host = object.GetHost();
  call.ReturnText(provider != nullptr ? provider->OnSpotOI_GetCodeByExercisePrice(selector, price)
                  : host != nullptr   ? host->GetCodeByExercisePrice(selector, price)
                                      : CString());
}

// The month counts as 0 when left out. The answer comes from the Goods object and not from the
// provider or the host, so it doesn't depend on either being set here.
void GetUnderlying(CScriptObject& object, ScriptCall& call) {
  const int month = call.Length() > 0 ? call.Int(0) : 0;
  call.ReturnText(Opt(object).Goods()->GetUnderlying(month));
}

// A member and the catalogue name that offers it (null: its own).
struct OPTION_MEMBER {
  // Initialize copies this entry into the object's own list, so the copy's address, not this one,
  // is what the instance's callbacks carry.
  SCRIPT_MEMBER member;
  // GetAskByCode names GetAsk here, so the two forms are offered or withheld together by one
  // catalogue entry.
  const char* gate;
};

// The order of the rows is the order in which the script lists the members, within properties and
// within methods. The template arguments are the item number, whether it has a level, and whether
// the result is whole; a member and its ByCode form must agree in all three. Plain members with a
// level need at least 2 arguments and those without need 1, while the ByCode forms need exactly
// that many. The at-most rows raise a RangeError.
const OPTION_MEMBER kMembers[] = {
    {{"goods", true, true, A::kAny, 0, E::kTypeError, Goods}, nullptr},
    {{"lowersATM", true, true, A::kAny, 0, E::kTypeError, ATMCountProperty<0>}, nullptr},
    {{"uppersATM", true, true, A::kAny, 0, E::kTypeError, ATMCountProperty<1>}, nullptr},
    {{"Volatility", true, true, A::kAny, 0, E::kTypeError, Volatility}, nullptr},
    {{"RiskFreeRate", true, true, A::kAny, 0, E::kTypeError, RiskFreeRate}, nullptr},
    {{"GetAsk", false, true, A::kAtLeast, 2, E::kTypeError, Plain<17, true, false>}, nullptr},
    {{"GetAskByCode", false, true, A::kExactly, 2, E::kTypeError, ByCode<17, true, false>}, "GetAsk"},
    {{"GetAskAmount", false, true, A::kAtLeast, 2, E::kTypeError, Plain<18, true, true>}, nullptr},
    {{"GetAskAmountByCode", false, true, A::kExactly, 2, E::kTypeError, ByCode<18, true, true>}, "GetAskAmount"},
    {{"GetAskCount", false, true, A::kAtLeast, 2, E::kTypeError, Plain<19, true, true>}, nullptr},
    {{"GetAskCountByCode", false, true, A::kExactly, 2, E::kTypeError, ByCode<19, true, true>}, "GetAskCount"},
    {{"GetAskTotalAmount", false, true, A::kAtLeast, 1, E::kTypeError, Plain<20, false, true>}, nullptr},
    {{"GetAskTotalAmountByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<20, false, true>}, "GetAskTotalAmount"},
    {{"GetAskTotalCount", false, true, A::kAtLeast, 1, E::kTypeError, Plain<21, false, true>}, nullptr},
    {{"GetAskTotalCountByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<21, false, true>}, "GetAskTotalCount"},
    {{"GetATMCallRecent", false, true, A::kAtLeast, 1, E::kTypeError, GetATMCallRecent}, nullptr},
    {{"GetATMCountLower", false, true, A::kAtMost, 1, E::kRangeError, ATMCount<0>}, nullptr},
    {{"GetATMCountUpper", false, true, A::kAtMost, 1, E::kRangeError, ATMCount<1>}, nullptr},
    {{"GetATMPutRecent", false, true, A::kAtLeast, 1, E::kTypeError, GetATMPutRecent}, nullptr},
    {{"GetBasePrice", false, true, A::kAtLeast, 1, E::kTypeError, Plain<30, false, false>}, nullptr},
    {{"GetBasePriceByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<30, false, false>}, "GetBasePrice"},
    {{"GetBid", false, true, A::kAtLeast, 2, E::kTypeError, Plain<22, true, false>}, nullptr},
    {{"GetBidByCode", false, true, A::kExactly, 2, E::kTypeError, ByCode<22, true, false>}, "GetBid"},
    {{"GetBidAmount", false, true, A::kAtLeast, 2, E::kTypeError, Plain<23, true, true>}, nullptr},
    {{"GetBidAmountByCode", false, true, A::kExactly, 2, E::kTypeError, ByCode<23, true, true>}, "GetBidAmount"},
    {{"GetBidCount", false, true, A::kAtLeast, 2, E::kTypeError, Plain<24, true, true>}, nullptr},
    {{"GetBidCountByCode", false, true, A::kExactly, 2, E::kTypeError, ByCode<24, true, true>}, "GetBidCount"},
    {{"GetBidTotalAmount", false, true, A::kAtLeast, 1, E::kTypeError, Plain<25, false, true>}, nullptr},
    {{"GetBidTotalAmountByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<25, false, true>}, "GetBidTotalAmount"},
    {{"GetBidTotalCount", false, true, A::kAtLeast, 1, E::kTypeError, Plain<26, false, true>}, nullptr},
    {{"GetBidTotalCountByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<26, false, true>}, "GetBidTotalCount"},
    {{"GetCodeByExercisePrice", false, true, A::kAtLeast, 2, E::kTypeError, GetCodeByExercisePrice}, nullptr},
    {{"GetCurrent", false, true, A::kAtLeast, 1, E::kTypeError, Plain<11, false, false>}, nullptr},
    {{"GetCurrentByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<11, false, false>}, "GetCurrent"},
    {{"GetDelta", false, true, A::kAtLeast, 1, E::kTypeError, Plain<0, false, false>}, nullptr},
    {{"GetDeltaByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<0, false, false>}, "GetDelta"},
    {{"GetDisparateRatio", false, true, A::kAtLeast, 1, E::kTypeError, Plain<1, false, false>}, nullptr},
    {{"GetDisparateRatioByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<1, false, false>}, "GetDisparateRatio"},
    {{"GetExercisePrice", false, true, A::kAtLeast, 1, E::kTypeError, Plain<2, false, false>}, nullptr},
    {{"GetExercisePriceByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<2, false, false>}, "GetExercisePrice"},
    {{"GetExpectedPrice", false, true, A::kAtLeast, 1, E::kTypeError, Plain<27, false, false>}, nullptr},
    {{"GetExpectedPriceByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<27, false, false>}, "GetExpectedPrice"},
    {{"GetGamma", false, true, A::kAtLeast, 1, E::kTypeError, Plain<3, false, false>}, nullptr},
    {{"GetGammaByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<3, false, false>}, "GetGamma"},
    {{"GetHigh", false, true, A::kAtLeast, 1, E::kTypeError, Plain<13, false, false>}, nullptr},
    {{"GetHighByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<13, false, false>}, "GetHigh"},
    {{"GetImpliedVolatility", false, true, A::kAtLeast, 1, E::kTypeError, Plain<4, false, false>}, nullptr},
    {{"GetImpliedVolatilityByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<4, false, false>}, "GetImpliedVolatility"},
    {{"GetIntrinsicValue", false, true, A::kAtLeast, 1, E::kTypeError, Plain<5, false, false>}, nullptr},
    {{"GetIntrinsicValueByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<5, false, false>}, "GetIntrinsicValue"},
    {{"GetLimitDn", false, true, A::kAtLeast, 1, E::kTypeError, Plain<28, false, false>}, nullptr},
    {{"GetLimitDnByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<28, false, false>}, nullptr},
    {{"GetLimitUp", false, true, A::kAtLeast, 1, E::kTypeError, Plain<29, false, false>}, nullptr},
    {{"GetLimitUpByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<29, false, false>}, nullptr},
    {{"GetLow", false, true, A::kAtLeast, 1, E::kTypeError, Plain<14, false, false>}, nullptr},
    {{"GetLowByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<14, false, false>}, "GetLow"},
    {{"GetOpen", false, true, A::kAtLeast, 1, E::kTypeError, Plain<12, false, false>}, nullptr},
    {{"GetOpenByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<12, false, false>}, "GetOpen"},
    {{"GetOpenInterest", false, true, A::kAtLeast, 1, E::kTypeError, Plain<15, false, false>}, nullptr},
    {{"GetOpenInterestByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<15, false, false>}, "GetOpenInterest"},
    {{"GetRemainDays", false, true, A::kAtLeast, 1, E::kTypeError, Plain<6, false, false>}, nullptr},
    {{"GetRemainDaysByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<6, false, false>}, "GetRemainDays"},
    {{"GetTheta", false, true, A::kAtLeast, 1, E::kTypeError, Plain<7, false, false>}, nullptr},
    {{"GetThetaByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<7, false, false>}, "GetTheta"},
    {{"GetTimeValue", false, true, A::kAtLeast, 1, E::kTypeError, Plain<8, false, false>}, nullptr},
    {{"GetTimeValueByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<8, false, false>}, "GetTimeValue"},
    {{"GetTheoryPrice", false, true, A::kAtLeast, 1, E::kTypeError, Plain<9, false, false>}, nullptr},
    {{"GetTheoryPriceByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<9, false, false>}, "GetTheoryPrice"},
    {{"GetUnderlying", false, true, A::kAtMost, 1, E::kRangeError, GetUnderlying}, nullptr},
    {{"GetVega", false, true, A::kAtLeast, 1, E::kTypeError, Plain<10, false, false>}, nullptr},
    {{"GetVegaByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<10, false, false>}, "GetVega"},
    {{"GetVolume", false, true, A::kAtLeast, 1, E::kTypeError, Plain<16, false, false>}, nullptr},
    {{"GetVolumeByCode", false, true, A::kExactly, 1, E::kTypeError, ByCode<16, false, false>}, "GetVolume"},
};

}  // namespace option_members

// The base destructor deletes the data object made here.
CScriptOption::CScriptOption() { m_pData = autoshared::CBaseObject::CreateObject(autoshared::SPOT_OBJECT_OPTION); }

// InitializeFromTable isn't used because it would check each member under its own name, while here
// a member can be offered under another's. The rows are therefore filtered first, and the base
// then builds from the result.
int CScriptOption::Initialize(CSpotCoreManager* pCore) {
  Attach(pCore);
  m_pInfo = autoengine::GetSpotObjManager().FindObject(m_class.name);
  // Without a catalogue entry there is no instance, and the lists of an earlier run are left as
  // they were.
  if (m_pInfo == nullptr) return 0;
  // Emptied so that a second Initialize doesn't list each member twice.
  m_members.clear();
  for (const option_members::OPTION_MEMBER& m : option_members::kMembers) {
    // For GetAskByCode the name looked up is GetAsk; for GetAsk, whose gate is null, it is its
    // own.
    const char* name = m.gate != nullptr ? m.gate : m.member.name;
    if (!(m.member.property ? m_pInfo->HasProperty(name) : m_pInfo->HasMethod(name))) continue;
    m_members.push_back(m.member);
  }
  // The address is taken only after the last push_back, since a growing vector moves its elements.
  // From here on m_members must not change while the instance is in use: the callbacks hold
  // addresses into it, and Owns compares against this range. As the list and m_class belong to
  // this one object, a method taken from one Option and called on another is refused as a foreign
  // receiver.
  m_class.members = m_members.data();
  m_class.count = static_cast<int>(m_members.size());
  // False turns the base's own catalogue check off. The copied rows are still marked gated, so
  // with true GetAskByCode would be looked up under its own name and the gate would have no
  // effect.
  return BuildFromTable(m_class, false);
}

// The core must be set in every case, even when a provider is. A run mode of exactly 1 is enough
// by itself; with any other mode the object may start if it has a source for its values.
int CScriptOption::Prepare() {
  if (m_pCore == nullptr) return 0;
  if (CScriptObject::Prepare() == 1) return 1;
  // Either source will do, matching the members above, which use the host when there is no
  // provider.
  return m_pProvider != nullptr || m_pHost != nullptr ? 1 : 0;
}
