// Values at the border between script and automation: strings as UTF-16, VARIANTs both ways.
#include <cmath>

#include "ole_internal.h"
#include "platform/scriptruntime_v8.h"

namespace platform::script {

// The length goes in explicitly, so a text with embedded zero units arrives whole. When V8 refuses
// to make the string, for instance because it is too long, the caller gets an empty string and
// never an empty handle.
v8::Local<v8::String> NewString(v8::Isolate* isolate, std::u16string_view text) {
  v8::Local<v8::String> s;
  if (!v8::String::NewFromTwoByte(isolate, reinterpret_cast<const uint16_t*>(text.data()), v8::NewStringType::kNormal,
                                  static_cast<int>(text.size()))
           .ToLocal(&s))
    return v8::String::Empty(isolate);
  return s;
}

// Anything but a string goes through the script-level ToString, which can run the object's own
// toString and throw. The TryCatch keeps that exception from reaching the caller, who gets an
// empty text instead, as for an empty handle.
std::u16string ToU16(v8::Isolate* isolate, v8::Local<v8::Value> value) {
  v8::Local<v8::String> s;
  if (value.IsEmpty()) return {};
  if (value->IsString()) {
    s = value.As<v8::String>();
  } else {
    v8::TryCatch quiet(isolate);
    if (!value->ToString(isolate->GetCurrentContext()).ToLocal(&s)) return {};
  }
  std::u16string out(static_cast<size_t>(s->Length()), u'\0');
  s->Write(isolate, reinterpret_cast<uint16_t*>(out.data()), 0, s->Length(), v8::String::NO_NULL_TERMINATION);
  return out;
}

// An empty handle, undefined, or a value that no branch takes (a symbol, or an object for which
// dispatch gives null) leaves the VARIANT as VT_EMPTY.
void ToVariant(v8::Local<v8::Context> context, v8::Local<v8::Value> value, VARIANT* out,
               const ScriptToDispatch& dispatch) {
  VariantInit(out);
  v8::Isolate* isolate = context->GetIsolate();
  if (value.IsEmpty() || value->IsUndefined()) return;
  if (value->IsNull()) {
    out->vt = VT_NULL;
  } else if (value->IsBoolean()) {
    ole::ReturnBool(out, value->IsTrue());
  } else if (value->IsInt32()) {
    ole::ReturnI4(out, value.As<v8::Int32>()->Value());
  } else if (value->IsNumber()) {
    double d = value.As<v8::Number>()->Value();
    // Whole numbers in the LONG range go out as VT_I4 and the rest as VT_R8: 2147483648 and 0.5
    // stay doubles. Negative zero stays a double too, because an integer would lose its sign.
    if (std::isfinite(d) && d == std::trunc(d) && d >= -2147483648.0 && d <= 2147483647.0 && !(d == 0 && std::signbit(d)))
      ole::ReturnI4(out, static_cast<LONG>(d));
    else
      ole::ReturnR8(out, d);
  } else if (value->IsString()) {
    out->vt = VT_BSTR;
    out->bstrVal = ole::MakeBstr(ToU16(isolate, value));
  } else if (value->IsObject() && dispatch) {
    // The pointer is stored without AddRef, so its reference passes to the VARIANT and
    // VariantClear on it releases the object.
    if (IDispatch* d = dispatch(value.As<v8::Object>())) {
      out->vt = VT_DISPATCH;
      out->pdispVal = d;
    }
  }
}

v8::Local<v8::Value> FromVariant(v8::Isolate* isolate, const VARIANT& in, const DispatchToScript& dispatch) {
  const VARIANT* v = ole::Deref(&in);
  VARTYPE vt = v->vt;
  // The by-reference flag is split off so that one case serves both forms: VT_BYREF | VT_I2 reads
  // through piVal, plain VT_I2 reads iVal.
  bool byref = vt & VT_BYREF;
  vt &= ~VT_BYREF;
  switch (vt) {
    case VT_EMPTY:
      return v8::Undefined(isolate);
    case VT_NULL:
      return v8::Null(isolate);
    case VT_BOOL:
      return v8::Boolean::New(isolate, (byref ? *v->pboolVal : v->boolVal) != VARIANT_FALSE);
    case VT_I1:
      return v8::Integer::New(isolate, byref ? *v->pcVal : v->cVal);
    case VT_UI1:
      return v8::Integer::New(isolate, byref ? *v->pbVal : v->bVal);
    case VT_I2:
      return v8::Integer::New(isolate, byref ? *v->piVal : v->iVal);
    case VT_UI2:
      return v8::Integer::New(isolate, byref ? *v->puiVal : v->uiVal);
    case VT_I4:
    case VT_INT:
      return v8::Integer::New(isolate, byref ? *v->plVal : v->lVal);
    case VT_UI4:
    case VT_UINT:
      // The unsigned constructor keeps values above 2147483647 positive.
      return v8::Integer::NewFromUnsigned(isolate, byref ? *v->pulVal : v->ulVal);
    case VT_R4:
      return v8::Number::New(isolate, byref ? *v->pfltVal : v->fltVal);
    case VT_R8:
      return v8::Number::New(isolate, byref ? *v->pdblVal : v->dblVal);
    case VT_BSTR:
      return NewString(isolate, ole::BstrView(byref ? *v->pbstrVal : v->bstrVal));
    case VT_DISPATCH: {
      IDispatch* d = byref ? *v->ppdispVal : v->pdispVal;
      if (!d || !dispatch) return v8::Null(isolate);
      return dispatch(d);
    }
    default: {
      // Anything else as the text VariantChangeType gives it.
      VARIANT text;
      VariantInit(&text);
      if (SUCCEEDED(VariantChangeType(&text, const_cast<VARIANT*>(v), 0, VT_BSTR))) {
        // The script string is made before VariantClear frees the BSTR that its view points into.
        v8::Local<v8::Value> s = NewString(isolate, ole::BstrView(text.bstrVal));
        VariantClear(&text);
        return s;
      }
      return v8::Undefined(isolate);
    }
  }
}

}  // namespace platform::script
