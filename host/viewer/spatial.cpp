// A stand-in for a 3D runtime, which draws nothing. While a 3D annotation is activated it has a
// scene whose script context is a bag of properties with three methods: `run` calls its first
// argument back with the others, `fail` reports an error, and `toString` names the stand-in.
#include "viewer/spatial.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/plugin_call.h"
#include "tezra/host/document.h"
#include "tezra/host/objects.h"
#include "tezra/host/spatial.h"

namespace host {
namespace {

constexpr char kSceneName[] = "[object 3D stand-in scene]";
constexpr char kFailure[] = "The 3D stand-in scene failed as it was asked to.";

using Type = RuntimeScriptVariant::Type;

class HostValue : public RuntimeScriptVariant {
 public:
  virtual ~HostValue() = default;

  uint32_t AddRef() override { return ++references_; }
  uint32_t Release() override {
    const uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }
  bool GetBool() override { return false; }
  double GetDouble() override { return 0; }
  size_t GetString(char*) override { return 0; }
  int32_t Get(const char*, RuntimeScriptVariant**) override { return 1; }
  int32_t Put(const char*, RuntimeScriptVariant*) override { return 1; }
  int32_t Invoke(RuntimeScriptVariant*, int32_t, RuntimeScriptVariant* const*,
                 RuntimeScriptVariant**) override {
    return 1;
  }
  bool IsRuntimeObject() override { return true; }

 private:
  uint32_t references_ = 1;
};

class Primitive final : public HostValue {
 public:
  explicit Primitive(Type type, double number = 0, std::string text = {})
      : type_(type), number_(number), text_(std::move(text)) {}

  int32_t GetType() override { return type_; }
  bool GetBool() override { return number_ != 0; }
  double GetDouble() override { return number_; }
  size_t GetString(char* buffer) override {
    if (type_ != Type::kString) return 0;
    if (buffer) std::copy(text_.c_str(), text_.c_str() + text_.size() + 1, buffer);
    return text_.size();
  }

 private:
  Type type_;
  double number_;
  std::string text_;
};

// What the scene keeps of a client's value: its own copy of a primitive, a reference to an object.
RuntimeScriptVariant* Keep(RuntimeScriptVariant* value) {
  switch (value->GetType()) {
    case Type::kObject:
      value->AddRef();
      return value;
    case Type::kString: {
      std::string text(value->GetString(nullptr) + 1, '\0');
      value->GetString(text.data());
      text.pop_back();
      return new Primitive(Type::kString, 0, std::move(text));
    }
    case Type::kBoolean:
      return new Primitive(Type::kBoolean, value->GetBool());
    case Type::kNumber:
      return new Primitive(Type::kNumber, value->GetDouble());
    case Type::kNull:
      return new Primitive(Type::kNull);
    default:
      return new Primitive(Type::kUndefined);
  }
}

class Scene final : public HostValue, public SpatialRuntime {
 public:
  Scene(PDDoc doc) : doc_(doc) {}

  PDDoc doc() const { return doc_; }

  int32_t GetType() override { return Type::kObject; }
  int32_t Get(const char* name, RuntimeScriptVariant** value) override;
  int32_t Put(const char* name, RuntimeScriptVariant* value) override {
    if (ended_ || !value) return 1;
    RuntimeScriptVariant* kept = Keep(value);
    std::swap(kept, bag_[name]);
    if (kept) kept->Release();
    return 0;
  }

  void SetErrorProc(SpatialErrorProc proc, void* clientData) override {
    errorProc_ = proc;
    errorData_ = clientData;
  }
  RuntimeScriptVariant* GetScriptContext() override {
    AddRef();
    return this;
  }
  void Acknowledge(const char*) override {}

  void Report(const char* message) const {
    if (errorProc_) errorProc_(0, message, errorData_);
  }

  // Gives up what it holds; the scene stays readable, and empty, for those who still hold it.
  void End() {
    ended_ = true;
    for (const auto& [name, value] : std::exchange(bag_, {})) value->Release();
  }

 private:
  ~Scene() override { End(); }

  PDDoc doc_;
  bool ended_ = false;
  std::map<std::string, RuntimeScriptVariant*, std::less<>> bag_;
  SpatialErrorProc errorProc_ = nullptr;
  void* errorData_ = nullptr;
};

enum class MethodKind { kRun, kFail, kToString };

constexpr std::pair<std::string_view, MethodKind> kMethods[] = {
    {"run", MethodKind::kRun},
    {"fail", MethodKind::kFail},
    {"toString", MethodKind::kToString},
};

class Method final : public HostValue {
 public:
  Method(Scene* scene, MethodKind kind) : scene_(scene), kind_(kind) { scene_->AddRef(); }

  int32_t GetType() override { return Type::kObject; }
  int32_t Invoke(RuntimeScriptVariant*, int32_t count, RuntimeScriptVariant* const* arguments,
                 RuntimeScriptVariant** result) override {
    switch (kind_) {
      case MethodKind::kRun:
        if (count < 1 || arguments[0]->GetType() != Type::kObject) return 1;
        return arguments[0]->Invoke(nullptr, count - 1, arguments + 1, result);
      case MethodKind::kFail:
        scene_->Report(kFailure);
        return 1;
      case MethodKind::kToString:
        *result = new Primitive(Type::kString, 0, kSceneName);
        return 0;
    }
    return 1;
  }

 private:
  ~Method() override { scene_->Release(); }

  Scene* scene_;
  MethodKind kind_;
};

int32_t Scene::Get(const char* name, RuntimeScriptVariant** value) {
  *value = nullptr;
  for (const auto& [methodName, kind] : kMethods) {
    if (methodName == name) {
      *value = new Method(this, kind);
      return 0;
    }
  }
  if (const auto found = bag_.find(name); found != bag_.end()) {
    found->second->AddRef();
    *value = found->second;
  }
  return 0;
}

// The scenes of activated annotations; each holds one reference.
std::map<CosObj, Scene*> s_scenes;
std::vector<std::pair<SpatialEventProc, void*>> s_listeners;

// The listeners hear of the end while the annotation still answers the instance.
void EndScene(CosObj annot) {
  Scene* scene = s_scenes.at(annot);
  {
    const CallUnderWay call(CallUnderWay::Into::kPlugin);
    for (const auto& [proc, clientData] : std::vector(s_listeners)) {
      proc(static_cast<int32_t>(SpatialEvent::kInstanceEnded), scene, clientData);
    }
  }
  // A listener may have ended it already.
  const auto still = s_scenes.find(annot);
  if (still == s_scenes.end() || still->second != scene) return;
  s_scenes.erase(still);
  scene->End();
  scene->Release();
}

}  // namespace

void EndScenesOf(PDDoc doc) {
  for (auto entry = s_scenes.begin(); entry != s_scenes.end();) {
    if (entry->second->doc() != doc) {
      ++entry;
      continue;
    }
    EndScene(entry->first);
    entry = s_scenes.begin();
  }
}

SpatialRuntime* HostSpatial_GetRuntime(PDAnnot annot) {
  const auto found = s_scenes.find(annot);
  return found != s_scenes.end() ? found->second : nullptr;
}

bool HostSpatial_IsActivated(PDAnnot annot) { return s_scenes.contains(annot); }

void HostSpatial_SetActivated(PDAnnot annot, bool activated) {
  const auto found = s_scenes.find(annot);
  if (!activated) {
    if (found != s_scenes.end()) EndScene(annot);
    return;
  }
  if (found != s_scenes.end()) return;
  const PDDoc doc = HostDocument_DocFromCosDocument(HostObjects_GetDocument(annot));
  if (!doc) Raise(kErrorDocumentClosed, "The annotation belongs to no open document.");
  s_scenes.emplace(annot, new Scene(doc));
}

void HostSpatial_RegisterRuntimeCallback(SpatialEventProc proc, void* clientData) {
  s_listeners.emplace_back(proc, clientData);
}

}  // namespace host
