// A host's own context on the runtime: run text, call functions, offer host functions.
#include <memory>
#include <vector>

#include "platform/scriptruntime_v8.h"

namespace platform {

using script::Runtime;

struct ScriptContext::Impl {
  Runtime* rt = nullptr;
  v8::Global<v8::Context> context;
  int timeLimitMs = kScriptTimeLimitDefaultMs;
  std::vector<std::unique_ptr<HostFunction>> functions;

  static void HostCall(const v8::FunctionCallbackInfo<v8::Value>& info) {
    v8::Isolate* isolate = info.GetIsolate();
    auto* fn = static_cast<HostFunction*>(info.Data().As<v8::External>()->Value());
    Runtime* rt = Runtime::Instance();
    v8::Local<v8::Context> context = isolate->GetCurrentContext();
    std::vector<VARIANT> args(static_cast<size_t>(info.Length()));
    for (int i = 0; i < info.Length(); ++i) script::ToVariant(context, info[i], &args[static_cast<size_t>(i)]);
    VARIANT result;
    VariantInit(&result);
    if (rt->Guard([&] { (*fn)(args, &result); })) info.GetReturnValue().Set(script::FromVariant(isolate, result));
    VariantClear(&result);
    for (VARIANT& a : args) VariantClear(&a);
  }
};

ScriptContext::ScriptContext(int heapLimitMb) : impl_(std::make_unique<Impl>()) {
  impl_->rt = Runtime::Acquire(heapLimitMb);
  if (!impl_->rt) return;
  v8::Isolate* isolate = impl_->rt->isolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = impl_->rt->NewContext(impl_.get());
  if (context.IsEmpty()) {
    Runtime::Release();
    impl_->rt = nullptr;
    return;
  }
  impl_->context.Reset(isolate, context);
}

ScriptContext::~ScriptContext() {
  if (!impl_->rt) return;
  impl_->context.Reset();
  impl_->functions.clear();
  Runtime::Release();
}

bool ScriptContext::Valid() const { return impl_->rt != nullptr; }

void ScriptContext::SetTimeLimitMs(int ms) { impl_->timeLimitMs = ms > 0 ? ms : kScriptTimeLimitDefaultMs; }

void ScriptContext::AddFunction(std::u16string_view name, HostFunction fn) {
  if (!impl_->rt) return;
  v8::Isolate* isolate = impl_->rt->isolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = impl_->context.Get(isolate);
  v8::Context::Scope enter(context);
  impl_->functions.push_back(std::make_unique<HostFunction>(std::move(fn)));
  v8::Local<v8::Function> f;
  v8::Local<v8::String> n = script::NewString(isolate, name);
  if (!v8::Function::New(context, Impl::HostCall, v8::External::New(isolate, impl_->functions.back().get()))
           .ToLocal(&f))
    return;
  f->SetName(n);
  if (context->Global()->Set(context, n, f).IsNothing()) return;
}

bool ScriptContext::Run(std::u16string_view source, VARIANT* result, ScriptError* error) {
  if (result) VariantInit(result);
  if (!impl_->rt) return false;
  Runtime& rt = *impl_->rt;
  v8::Isolate* isolate = rt.isolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = impl_->context.Get(isolate);
  Runtime::Entry entry(rt, context, impl_->timeLimitMs);
  v8::Local<v8::Script> script;
  if (!v8::Script::Compile(context, script::NewString(isolate, source)).ToLocal(&script))
    return entry.Finish(false, error, true);
  v8::Local<v8::Value> value;
  bool ok = script->Run(context).ToLocal(&value);
  ok = entry.Finish(ok, error);
  if (ok && result) script::ToVariant(context, value, result);
  return ok;
}

bool ScriptContext::Call(std::u16string_view function, const std::vector<VARIANT>& args, VARIANT* result,
                         ScriptError* error) {
  if (result) VariantInit(result);
  if (!impl_->rt) return false;
  Runtime& rt = *impl_->rt;
  v8::Isolate* isolate = rt.isolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> context = impl_->context.Get(isolate);
  Runtime::Entry entry(rt, context, impl_->timeLimitMs);
  v8::Local<v8::Value> fn;
  if (!context->Global()->Get(context, script::NewString(isolate, function)).ToLocal(&fn) || !fn->IsFunction()) {
    if (!entry.tryCatch().HasCaught())
      isolate->ThrowException(v8::Exception::ReferenceError(script::NewString(
          isolate, std::u16string(function) + u" is not a function")));
    return entry.Finish(false, error);
  }
  std::vector<v8::Local<v8::Value>> argv;
  for (const VARIANT& a : args) argv.push_back(script::FromVariant(isolate, a));
  v8::Local<v8::Value> value;
  bool ok = fn.As<v8::Function>()
                ->Call(context, context->Global(), static_cast<int>(argv.size()), argv.data())
                .ToLocal(&value);
  ok = entry.Finish(ok, error);
  if (ok && result) script::ToVariant(context, value, result);
  return ok;
}

}  // namespace platform
