// The Grid object: its window request and its members, each one call of the window's ISpotGrid.
#include "objects/scriptgrid.h"

#include "engine/core/spotcore.h"

namespace grid_members {

using E = autoengine::ScriptErrorKind;
using A = ScriptArgs;

ISpotGrid* Window(CScriptObject& object) { return static_cast<CScriptGrid&>(object).GetGrid(); }

// The Int32 values of the first arguments, or of defaults where an argument is not given (none:
// the argument is required). False when a conversion threw: the window is then left alone and
// the script gets the exception.
template <size_t N>
bool Ints(ScriptCall& call, int (&values)[N], const int (&defaults)[N]) {
  for (size_t i = 0; i < N; ++i) {
    const int n = static_cast<int>(i);
    if (n >= call.Length()) {
      values[i] = defaults[i];
      continue;
    }
    if (!call.Arg(n)->Int32Value(call.GetContext()).To(&values[i])) return false;
  }
  return true;
}
template <size_t N>
bool Ints(ScriptCall& call, int (&values)[N]) {
  const int none[N] = {};
  return Ints(call, values, none);
}

void Cols(CScriptObject& object, ScriptCall& call) {
  ISpotGrid* grid = Window(object);
  call.ReturnInt(grid != nullptr ? grid->GetCols() : 0);
}

void Rows(CScriptObject& object, ScriptCall& call) {
  ISpotGrid* grid = Window(object);
  call.ReturnInt(grid != nullptr ? grid->GetRows() : 0);
}

void AddRows(CScriptObject& object, ScriptCall& call) {
  ISpotGrid* grid = Window(object);
  int count[1];
  if (grid != nullptr && Ints(call, count, {1})) grid->AddRows(count[0]);
}

// The distinct rows given, highest first, so that no deletion moves a row still to go.
void DeleteRows(CScriptObject& object, ScriptCall& call) {
  ISpotGrid* grid = Window(object);
  if (grid == nullptr) return;
  CDWordArray rows;
  for (int i = 0; i < call.Length(); ++i) {
    int given = 0;
    if (!call.Arg(i)->Int32Value(call.GetContext()).To(&given)) return;
    const DWORD row = static_cast<DWORD>(given);
    INT_PTR lo = 0, hi = rows.GetSize();
    while (lo < hi) {
      const INT_PTR mid = (lo + hi) / 2;
      if (rows[mid] > row)
        lo = mid + 1;
      else
        hi = mid;
    }
    if (lo < rows.GetSize() && rows[lo] == row) continue;
    rows.InsertAt(lo, row);
  }
  grid->DeleteRows(&rows);
}

void GetValue(CScriptObject& object, ScriptCall& call) {
  ISpotGrid* grid = Window(object);
  int cell[3];
  if (grid == nullptr || !Ints(call, cell)) return;
  const int count = cell[2];
  const int horizontal = call.Length() > 3 && count > 1 ? call.Bool(3) : 1;
  CStringArray texts;
  grid->GetValue(cell[0], cell[1], &texts, count, horizontal);
  if (texts.GetSize() == 0) return call.ReturnNull();
  if (texts.GetSize() == 1) return call.ReturnText(texts[0]);
  v8::Isolate* isolate = call.GetIsolate();
  v8::Local<v8::Array> array = v8::Array::New(isolate, static_cast<int>(texts.GetSize()));
  for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
    v8::Local<v8::String> text = CScriptWString(texts[i]).ToV8(isolate);
    if (!array->Set(call.GetContext(), static_cast<uint32_t>(i), text).FromMaybe(false)) return;
  }
  call.Return(array);
}

void InsertRows(CScriptObject& object, ScriptCall& call) {
  ISpotGrid* grid = Window(object);
  int at[2];
  if (grid != nullptr && Ints(call, at, {0, 1})) grid->InsertRows(at[0], at[1]);
}

void SetAlign(CScriptObject& object, ScriptCall& call) {
  ISpotGrid* grid = Window(object);
  int cell[3];
  if (grid == nullptr || !Ints(call, cell)) return;
  int flags = 0;
  switch (cell[2]) {
    case -4152: flags = SPOT_GRID_ALIGN_RIGHT; break;   // XL_RIGHT
    case -4131: flags = SPOT_GRID_ALIGN_LEFT; break;    // XL_LEFT
    case -4108: flags = SPOT_GRID_ALIGN_CENTER; break;  // XL_CENTER
    default: break;
  }
  grid->SetAlign(cell[0], cell[1], flags | SPOT_GRID_ALIGN_VCENTER);
}

void SetColorBack(CScriptObject& object, ScriptCall& call) {
  ISpotGrid* grid = Window(object);
  int cell[3];
  if (grid != nullptr && Ints(call, cell)) grid->SetColorBack(cell[0], cell[1], static_cast<COLORREF>(cell[2]));
}

void SetColorText(CScriptObject& object, ScriptCall& call) {
  ISpotGrid* grid = Window(object);
  int cell[3];
  if (grid != nullptr && Ints(call, cell)) grid->SetColorText(cell[0], cell[1], static_cast<COLORREF>(cell[2]));
}

void SetColWidth(CScriptObject& object, ScriptCall& call) {
  ISpotGrid* grid = Window(object);
  int column[2];
  if (grid != nullptr && Ints(call, column)) grid->SetColWidth(column[0], column[1]);
}

// The texts of an array's elements, of the values of any other object's enumerable properties
// (inherited ones too, functions left out), or of the one value. False when reading threw.
bool TextList(ScriptCall& call, v8::Local<v8::Value> value, CStringArray& texts) {
  v8::Isolate* isolate = call.GetIsolate();
  v8::Local<v8::Context> context = call.GetContext();
  if (value->IsArray()) {
    v8::Local<v8::Array> array = value.As<v8::Array>();
    for (uint32_t i = 0; i < array->Length(); ++i) {
      v8::Local<v8::Value> element;
      if (!array->Get(context, i).ToLocal(&element)) return false;
      texts.Add(autoengine::DBCSValue(isolate, element));
    }
    return true;
  }
  if (value->IsObject()) {
    v8::Local<v8::Object> holder = value.As<v8::Object>();
    v8::Local<v8::Array> names;
    if (!holder->GetPropertyNames(context).ToLocal(&names)) return false;
    for (uint32_t i = 0; i < names->Length(); ++i) {
      v8::Local<v8::Value> name, element;
      if (!names->Get(context, i).ToLocal(&name) || !holder->Get(context, name).ToLocal(&element)) return false;
      if (!element->IsFunction()) texts.Add(autoengine::DBCSValue(isolate, element));
    }
    return true;
  }
  texts.Add(autoengine::DBCSValue(isolate, value));
  return true;
}

void SetValue(CScriptObject& object, ScriptCall& call) {
  ISpotGrid* grid = Window(object);
  int cell[2];
  if (grid == nullptr || !Ints(call, cell)) return;
  CStringArray texts;
  if (!TextList(call, call.Arg(2), texts)) return;
  grid->SetValue(cell[0], cell[1], &texts, call.Length() > 3 ? call.Bool(3) : 1);
}

const SCRIPT_MEMBER kMembers[] = {
    {"cols", true, false, A::kAny, 0, E::kTypeError, Cols},
    {"rows", true, false, A::kAny, 0, E::kTypeError, Rows},
    {"AddRows", false, false, A::kAny, 0, E::kTypeError, AddRows},
    {"DeleteRows", false, false, A::kAtLeast, 1, E::kTypeError, DeleteRows},
    {"GetValue", false, false, A::kAtLeast, 3, E::kTypeError, GetValue},
    {"InsertRows", false, false, A::kAtLeast, 1, E::kTypeError, InsertRows},
    {"SetAlign", false, false, A::kExactly, 3, E::kTypeError, SetAlign},
    {"SetColorBack", false, false, A::kExactly, 3, E::kTypeError, SetColorBack},
    {"SetColorText", false, false, A::kExactly, 3, E::kTypeError, SetColorText},
    {"SetColWidth", false, false, A::kExactly, 2, E::kTypeError, SetColWidth},
    {"SetValue", false, false, A::kAtLeast, 3, E::kTypeError, SetValue},
};
const SCRIPT_CLASS kClass = {"Grid", kMembers, static_cast<int>(std::size(kMembers))};

}  // namespace grid_members

const SCRIPT_CLASS* CScriptGrid::GetScriptClass() const { return &grid_members::kClass; }

int CScriptGrid::Initialize(CSpotCoreManager* pCore) { return InitializeFromTable(pCore, false); }

int CScriptGrid::Prepare() {
  if (m_pCore == nullptr) return 0;
  if (m_pCore->GetRunMode() == 1) return 1;
  if (m_pGrid != nullptr) return 1;
  const auto* data = static_cast<const autoshared::CBaseGrid*>(m_pData);
  SPOT_GRID_REQ req;
  req.strName = data->GetObjectName();
  req.nCols = data->GetCols();
  req.nRows = data->GetRows();
  req.nTopHeaders = data->GetTopHeaders();
  req.nDefHeight = data->GetDefHeight();
  m_pGrid = m_pHost != nullptr ? m_pHost->CreateGridWnd(&req) : nullptr;
  return m_pGrid != nullptr ? 1 : 0;
}
