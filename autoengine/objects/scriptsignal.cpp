// Signal and IncompleteSignal: their properties, each refusing to be read while the object
// holds no signal (ReferenceError 22).
#include "objects/scriptsignal.h"

namespace signal_members {

using E = autoengine::ScriptErrorKind;
using A = ScriptArgs;

CScriptSignal& S(CScriptObject& object) { return static_cast<CScriptSignal&>(object); }
CScriptIncompleteSignal& I(CScriptObject& object) { return static_cast<CScriptIncompleteSignal&>(object); }

bool Readable(int bValid, ScriptCall& call) {
  if (bValid) return true;
  call.ThrowText(E::kReferenceError, autoshared::GetSpotMsg(22));
  return false;
}

#define SIGNAL_INT(Name, field) \
  void Name(CScriptObject& o, ScriptCall& call) { if (Readable(S(o).m_bValid, call)) call.ReturnInt(S(o).field); }
SIGNAL_INT(Apply, m_nApply)
SIGNAL_INT(Count, m_nCount)
SIGNAL_INT(Date, m_nDate)
SIGNAL_INT(SignalKind, m_nSignalKind)
SIGNAL_INT(SignalType, m_nSignalType)
void Code(CScriptObject& o, ScriptCall& call) { if (Readable(S(o).m_bValid, call)) call.ReturnText(S(o).m_strCode); }
void Name(CScriptObject& o, ScriptCall& call) { if (Readable(S(o).m_bValid, call)) call.ReturnText(S(o).m_strName); }
void Price(CScriptObject& o, ScriptCall& call) { if (Readable(S(o).m_bValid, call)) call.ReturnNumber(S(o).m_dPrice); }
void Time(CScriptObject& o, ScriptCall& call) {
  if (Readable(S(o).m_bValid, call)) call.ReturnUnsigned(static_cast<unsigned>(S(o).m_nTime));
}

#define INCOMPLETE_INT(Name, field) \
  void Name(CScriptObject& o, ScriptCall& call) { if (Readable(I(o).m_bValid, call)) call.ReturnInt(I(o).m_signal.field); }
INCOMPLETE_INT(ICount, count)
INCOMPLETE_INT(IDate, date)
INCOMPLETE_INT(ISignalKind, signalKind)
INCOMPLETE_INT(ISignalType, signalType)
void ICode(CScriptObject& o, ScriptCall& call) { if (Readable(I(o).m_bValid, call)) call.ReturnText(I(o).m_signal.code); }
void IName(CScriptObject& o, ScriptCall& call) { if (Readable(I(o).m_bValid, call)) call.ReturnText(I(o).m_signal.name); }
void IPrice(CScriptObject& o, ScriptCall& call) { if (Readable(I(o).m_bValid, call)) call.ReturnNumber(I(o).m_signal.price); }
void ITime(CScriptObject& o, ScriptCall& call) {
  if (Readable(I(o).m_bValid, call)) call.ReturnUnsigned(static_cast<unsigned>(I(o).m_signal.time));
}

constexpr SCRIPT_MEMBER Property(const char* name, ScriptMemberBody body) {
  return {name, true, false, A::kAny, 0, E::kTypeError, body};
}
const SCRIPT_MEMBER kSignal[] = {
    Property("apply", Apply),           Property("code", Code),   Property("count", Count),
    Property("date", Date),             Property("name", Name),   Property("price", Price),
    Property("signalKind", SignalKind), Property("signalType", SignalType), Property("time", Time),
};
const SCRIPT_MEMBER kIncomplete[] = {
    Property("code", ICode),   Property("count", ICount),           Property("date", IDate),
    Property("name", IName),   Property("price", IPrice),           Property("signalKind", ISignalKind),
    Property("signalType", ISignalType), Property("time", ITime),
};
const SCRIPT_CLASS kSignalClass = {"Signal", kSignal, static_cast<int>(std::size(kSignal))};
const SCRIPT_CLASS kIncompleteClass = {"IncompleteSignal", kIncomplete, static_cast<int>(std::size(kIncomplete))};

}  // namespace signal_members

int CScriptSignal::Initialize(CSpotCoreManager* pCore) {
  Attach(pCore);
  return BuildFromTable(signal_members::kSignalClass, false);
}

const SCRIPT_CLASS* CScriptSignal::GetScriptClass() const { return &signal_members::kSignalClass; }

int CScriptIncompleteSignal::Initialize(CSpotCoreManager* pCore) {
  Attach(pCore);
  return BuildFromTable(signal_members::kIncompleteClass, false);
}

const SCRIPT_CLASS* CScriptIncompleteSignal::GetScriptClass() const { return &signal_members::kIncompleteClass; }

void CScriptIncompleteSignal::Fill(const INCOMPLETE_SIGNAL_ITEM& item) { m_signal = item; }
