// Signal and IncompleteSignal: their properties, each refusing to be read while the object
// holds no signal (ReferenceError 22).
#include "objects/scriptsignal.h"

namespace signal_members {

using E = autoengine::ScriptErrorKind;
using A = ScriptArgs;

bool Readable(int bValid, ScriptCall& call) {
  if (bValid) return true;
  call.ThrowText(E::kReferenceError, autoshared::GetSpotMsg(22));
  return false;
}

// A field of the signal that object C holds, returned by its type; time is read as unsigned.
void Put(ScriptCall& call, int n) { call.ReturnInt(n); }
void Put(ScriptCall& call, double d) { call.ReturnNumber(d); }
void Put(ScriptCall& call, const CString& text) { call.ReturnText(text); }
template <class C, auto Member>
void SignalField(CScriptObject& o, ScriptCall& call) {
  const C& c = static_cast<C&>(o);
  if (Readable(c.m_bValid, call)) Put(call, c.m_signal.*Member);
}
template <class C>
void Time(CScriptObject& o, ScriptCall& call) {
  const C& c = static_cast<C&>(o);
  if (Readable(c.m_bValid, call)) call.ReturnUnsigned(static_cast<unsigned>(c.m_signal.time));
}

using S = CScriptSignal;
using SI = SIGNAL_ITEM;
using I = CScriptIncompleteSignal;
using II = INCOMPLETE_SIGNAL_ITEM;

template <class C, auto Member>
constexpr SCRIPT_MEMBER Field(const char* name) {
  return OpenProperty(name, SignalField<C, Member>);
}
const SCRIPT_MEMBER kSignal[] = {
    Field<S, &SI::apply>("apply"), Field<S, &SI::code>("code"),   Field<S, &SI::count>("count"),
    Field<S, &SI::date>("date"),   Field<S, &SI::name>("name"),   Field<S, &SI::price>("price"),
    Field<S, &SI::signalKind>("signalKind"), Field<S, &SI::signalType>("signalType"), OpenProperty("time", Time<S>),
};
const SCRIPT_MEMBER kIncomplete[] = {
    Field<I, &II::code>("code"),   Field<I, &II::count>("count"), Field<I, &II::date>("date"),
    Field<I, &II::name>("name"),   Field<I, &II::price>("price"), Field<I, &II::signalKind>("signalKind"),
    Field<I, &II::signalType>("signalType"), OpenProperty("time", Time<I>),
};
const SCRIPT_CLASS kSignalClass = {"Signal", kSignal, static_cast<int>(std::size(kSignal))};
const SCRIPT_CLASS kIncompleteClass = {"IncompleteSignal", kIncomplete, static_cast<int>(std::size(kIncomplete))};

}  // namespace signal_members

const SCRIPT_CLASS* CScriptSignal::GetScriptClass() const { return &signal_members::kSignalClass; }

const SCRIPT_CLASS* CScriptIncompleteSignal::GetScriptClass() const { return &signal_members::kIncompleteClass; }
