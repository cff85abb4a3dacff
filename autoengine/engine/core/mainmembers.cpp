// Main's output, files, sounds, timers, run control, user values and small services.
#include "engine/core/mainmembers.h"

#include "autoengine/config.h"
#include "autoengine/uservalue.h"
#include "autoshared/messages.h"
#include "engine/core/spotcore.h"
#include "platform/mmsystem.h"
#include "platform/winuser.h"

namespace autoengine::mainmembers {
namespace {

v8::Local<v8::Context> Current(v8::Isolate* isolate) { return isolate->GetCurrentContext(); }

// Joins the arguments from nFirst on, or gives empty text when there are none. FormatScriptValue
// ends its items with a space, so the result usually has a trailing one.
CString Formatted(v8::Isolate* isolate, const Info& info, int nFirst) {
  CString text;
  for (int i = nFirst; i < info.Length(); ++i) text += FormatScriptValue(isolate, info[i]);
  return text;
}

// A bare name goes to the export folder; a name with a separator is the path itself.
CString OutputPath(const CString& strFile) {
  // "a.txt" goes below the export folder, while "C:\\logs\\a.txt" and even the relative
  // "logs/a.txt" are used unchanged. Nothing is inserted before "Spot", so GetModulePath has to
  // end in a separator.
  if (strFile.FindOneOf("\\/") >= 0) return strFile;
  return GetModulePath() + "Spot\\Export\\" + strFile;
}

// Argument 0 names the file and the rest form one line. For the values 1 and 2 the line is "1 2"
// when trimmed and "1 2 " otherwise, followed by the line end.
void AppendLine(const Info& info, bool bTrim) {
  v8::Isolate* isolate = info.GetIsolate();
  const CString file = DBCSValue(isolate, info[0]);
  CString line = Formatted(isolate, info, 1);
  // Trimming must come before the line end is added, because TrimRight would strip that as well.
  if (bTrim) line.TrimRight();
  CFile out;
  // modeCreate with modeNoTruncate creates a missing file but keeps the content of an existing
  // one. typeBinary writes the line end exactly as given.
  if (!out.Open(OutputPath(file), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::typeBinary)) {
    CString text;
    text.Format(autoshared::GetSpotMsg(28), file.GetString());
    ThrowScriptError(isolate, ScriptErrorKind::kTypeError, text);
    return;
  }
  out.SeekToEnd();
  line += "\r\n";
  out.Write(line.GetString(), static_cast<UINT>(line.GetLength()));
  out.Close();
}

// Every enumerable property of the object but its functions, in the order V8 lists the names:
// visit(name, value, last), last for the final name of that list. Stops where V8 fails.
template <class Visit>
void ForEachDataProperty(v8::Local<v8::Context> context, v8::Local<v8::Object> object, Visit visit) {
  v8::Local<v8::Array> names;
  // V8's default here includes enumerable properties inherited from prototypes and skips symbols.
  if (!object->GetPropertyNames(context).ToLocal(&names)) return;
  for (uint32_t i = 0; i < names->Length(); ++i) {
    v8::Local<v8::Value> name;
    v8::Local<v8::Value> value;
    // A getter of the script's own can throw here; the walk then ends and the exception stays
    // pending.
    if (!names->Get(context, i).ToLocal(&name) || !object->Get(context, name).ToLocal(&value)) return;
    if (value->IsFunction()) continue;
    visit(name, value, i + 1 == names->Length());
  }
}

// The texts of the object's non-function property values, each but the last followed by the
// separator.
CString JoinValues(v8::Isolate* isolate, v8::Local<v8::Object> object, const CString& strSeparator) {
  v8::Local<v8::Context> context = Current(isolate);
  CString text;
  // Arrays are walked by index, so holes and functions are included, unlike in the property walk
  // below. Placing the separator before each element but the first leaves none at the end: [1, 2]
  // with "|" gives "1|2".
  if (object->IsArray()) {
    v8::Local<v8::Array> array = object.As<v8::Array>();
    for (uint32_t i = 0; i < array->Length(); ++i) {
      v8::Local<v8::Value> element;
      if (!array->Get(context, i).ToLocal(&element)) return text;
      if (i > 0) text += strSeparator;
      text += DBCSValue(isolate, element);
    }
    return text;
  }
  ForEachDataProperty(context, object, [&](v8::Local<v8::Value>, v8::Local<v8::Value> value, bool last) {
    text += DBCSValue(isolate, value);
    if (!last) text += strSeparator;
  });
  return text;
}

}  // namespace

CString FormatScriptValue(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  // An array prints by its own text, so [1, 2] gives "1,2 ". Null is not an object to V8 and takes
  // this path too.
  if (!value->IsObject() || value->IsArray()) return DBCSValue(isolate, value) + " ";
  v8::Local<v8::Context> context = Current(isolate);
  v8::Local<v8::Object> object = value.As<v8::Object>();
  CString text;
  // {a: 1, b: 2} gives "a[1],b[2] ". An object without properties gives empty text, with no space.
  ForEachDataProperty(context, object, [&](v8::Local<v8::Value> name, v8::Local<v8::Value> item, bool last) {
    text += DBCSValue(isolate, name) + "[" + DBCSValue(isolate, item) + "]";
    text += last ? " " : ",";
  });
  return text;
}

void ClearMessage(CScriptMain& main, const Info&) { main.ClearOutput(); }

void Print(CScriptMain& main, const Info& info) {
  const CString text = Formatted(info.GetIsolate(), info, 0);
  main.OutputMessage(text, text.GetLength());
}

void PrintOnFile(CScriptMain&, const Info& info) { AppendLine(info, true); }

void PrintList(CScriptMain&, const Info& info) { AppendLine(info, false); }

// The call returns at once, and SND_NOSTOP lets a sound that is already playing finish instead of
// cutting it off. SND_FILENAME makes the text a file name and not a system sound's alias. The
// result is ignored.
void PlaySound(CScriptMain&, const Info& info) {
  ::PlaySound(DBCSValue(info.GetIsolate(), info[0]), nullptr, SND_ASYNC | SND_NOSTOP | SND_FILENAME);
}

// Returns the field at a zero-based index, or empty text when there is no such field. For "a|b|c"
// and index 1, the loop moves start from 0 to 2, the next separator is at 3, and the result is
// "b".
void ExtractSubstring(CScriptMain&, const Info& info) {
  v8::Isolate* isolate = info.GetIsolate();
  const CString text = DBCSValue(isolate, info[0]);
  // A failed conversion becomes -1, which skips the search below.
  const int index = info[1]->Int32Value(Current(isolate)).FromMaybe(-1);
  char separator = '|';
  if (info.Length() > 2) {
    const CString given = DBCSValue(isolate, info[2]);
    // Only a separator of length one replaces the default; an empty or longer one leaves '|' in
    // force.
    if (given.GetLength() == 1) separator = given[0];
  }
  CString field;
  if (index >= 0) {
    int start = 0;
    for (int i = 0; i < index && start >= 0; ++i) {
      const int at = text.Find(separator, start);
      // A start of -1 means the separators ran out, which ends the loop and leaves the field
      // empty.
      start = at < 0 ? -1 : at + 1;
    }
    if (start >= 0) {
      const int end = text.Find(separator, start);
      field = end < 0 ? text.Mid(start) : text.Mid(start, end - start);
    }
  }
  info.GetReturnValue().Set(ToScript(isolate, field));
}

// Without a host the script gets 0.
void GetMarketStatus(CScriptMain& main, const Info& info) {
  ISpotCoreManager* host = main.GetCore()->GetHost();
  info.GetReturnValue().Set(host != nullptr ? host->GetMarketStatus() : 0);
}

void GetLimitedTime(CScriptMain& main, const Info& info) {
  v8::Isolate* isolate = info.GetIsolate();
  const int kind = info[0]->Int32Value(Current(isolate)).FromMaybe(-1);
  // Only kinds 0, 1 and 2 reach the host; other numbers raise a RangeError.
  if (kind < 0 || kind > 2) {
    CString text;
    text.Format(autoshared::GetSpotMsg(17), "GetLimitedTime");
    ThrowScriptError(isolate, ScriptErrorKind::kRangeError, text);
    return;
  }
  ISpotCoreManager* host = main.GetCore()->GetHost();
  info.GetReturnValue().Set(host != nullptr ? host->GetLimitedTime(kind) : 0);
}

void Pause(CScriptMain& main, const Info&) { main.GetCore()->Pause(); }

void Play(CScriptMain& main, const Info&) { main.GetCore()->SetPaused(0); }

// With no callback given, Windows reports the timer to the core's window as WM_TIMER. Setting an
// id already in use on that window replaces its timer.
void SetTimer(CScriptMain& main, const Info& info) {
  v8::Local<v8::Context> context = Current(info.GetIsolate());
  const int id = info[0]->Int32Value(context).FromMaybe(0);
  const int ms = info[1]->Int32Value(context).FromMaybe(0);
  ::SetTimer(main.GetCore()->GetSafeHwnd(), static_cast<UINT_PTR>(static_cast<UINT>(id)), static_cast<UINT>(ms), nullptr);
}

// The id goes through UINT exactly as in SetTimer, so a negative one matches: -1 is 4294967295 in
// both calls and is not sign-extended on 64-bit builds.
void KillTimer(CScriptMain& main, const Info& info) {
  const int id = info[0]->Int32Value(Current(info.GetIsolate())).FromMaybe(0);
  ::KillTimer(main.GetCore()->GetSafeHwnd(), static_cast<UINT_PTR>(static_cast<UINT>(id)));
}

void ImportLibrary(CScriptMain& main, const Info& info) {
  v8::Isolate* isolate = info.GetIsolate();
  const CString file = DBCSValue(isolate, info[0]);
  CScriptObject* library = main.GetCore()->ImportLibrary(file);
  if (library == nullptr) {
    // Not the user's own file, no entry, or the entry refused: message 28 with the file.
    CString text;
    text.Format(autoshared::GetSpotMsg(28), file.GetString());
    ThrowScriptError(isolate, ScriptErrorKind::kTypeError, text);
    return;
  }
  info.GetReturnValue().Set(library->GetInstance(isolate));
}

void ThrowRequestError(v8::Isolate* isolate, int nMessage, const CString& strArgument) {
  CString text;
  // Message 19 formats a number and the others a string, so the two need separate Format calls
  // with matching argument types.
  if (nMessage == 19)
    text.Format(autoshared::GetSpotMsg(19), 1000);
  else
    text.Format(autoshared::GetSpotMsg(nMessage), strArgument.GetString());
  ThrowScriptError(isolate, ScriptErrorKind::kTypeError, text);
}

void ReqMarketData(CScriptMain& main, const Info& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = Current(isolate);
  const CString code = DBCSValue(isolate, info[0]);
  const int daily = info.Length() > 1 ? info[1]->Int32Value(context).FromMaybe(0) : 0;
  const int investor = info.Length() > 2 ? info[2]->Int32Value(context).FromMaybe(0) : 0;
  int message = 0;
  CString argument;
  const int ready = main.GetCore()->RequestMarketData(code, daily, investor, &message, &argument);
  // A nonzero message means the request was refused, and ready is then not used.
  if (message != 0) {
    ThrowRequestError(isolate, message, argument);
    return;
  }
  info.GetReturnValue().Set(ready);
}

void RemoveMarketData(CScriptMain& main, const Info& info) {
  // The value is handed over unconverted, and the core's answer goes back to the script.
  info.GetReturnValue().Set(main.GetCore()->RemoveMarketData(info[0]));
}

void GetUserValue(CScriptMain&, const Info& info) {
  v8::Isolate* isolate = info.GetIsolate();
  info.GetReturnValue().Set(ToScript(isolate, GetUserValues().GetValue(DBCSValue(isolate, info[0]))));
}

// Takes three forms: an object or array with an optional separator, a single value, or a list of
// values. In the first two, argument 2 may also ask for saving.
void SetUserValue(CScriptMain&, const Info& info) {
  v8::Isolate* isolate = info.GetIsolate();
  const int argc = info.Length();
  const CString name = DBCSValue(isolate, info[0]);
  CString separator = "|";
  CString value;
  if (info[1]->IsObject()) {
    if (argc > 2) separator = DBCSValue(isolate, info[2]);
    value = JoinValues(isolate, info[1].As<v8::Object>(), separator);
  } else if (argc <= 3) {
    value = DBCSValue(isolate, info[1]);
  } else {
    int last = argc - 1;
    int length = 0;
    const CString lastText = DBCSValue(isolate, info[last], &length);
    // In the list form, a last argument whose text has length 2 is the separator and not an item.
    // For ("n", "a", "b", "::") last drops to 2 and the value is "a::b"; for ("n", "a", "b", "c")
    // it is "a|b|c".
    if (length == 2) {
      separator = lastText;
      --last;
    }
    for (int i = 1; i <= last; ++i) {
      if (i > 1) value += separator;
      value += DBCSValue(isolate, info[i]);
    }
  }
  CUserValue& values = GetUserValues();
  values.SetValue(name, value);
  // Argument 2 is tested for truth in each form, so a non-empty separator or second list item in
  // that place also causes the save. Otherwise SetValue runs without Save.
  if (argc > 2 && info[2]->BooleanValue(isolate)) values.Save();
}

}  // namespace autoengine::mainmembers
