// Keeps the records that shadows share, and moves their objects out of documents that change.
#include "hostdata/cos/shadow.h"

#include <map>
#include <utility>

#include "foundation/host_error.h"
#include "foundation/notifications.h"
#include "tezra/host/document.h"

// Maps each live object to one record that its shadows share through shared_ptr, so replacing the
// object in the record redirects them all at once. The first record or scratch acquisition creates
// a factory, which listens for saves and closes and then swaps the objects of that document for
// scratch copies. The map holds plain pointers, so a record's destructor must take its own entry
// out. One count covers both the records whose object lies in the scratch document and the outside
// acquisitions. When the map is empty and the count is zero, the factory deletes itself and closes
// the scratch document.
class CCosObjShadowData : public std::enable_shared_from_this<CCosObjShadowData> {
 public:
  explicit CCosObjShadowData(CosObj object) : object_(object) {}
  CCosObjShadowData(const CCosObjShadowData&) = delete;
  CCosObjShadowData& operator=(const CCosObjShadowData&) = delete;
  ~CCosObjShadowData();

  CosObj getCosObj() const { return object_; }
  void setCosObj(const CosObj& object) { object_ = object; }

 private:
  CosObj object_;  // Null once the object is lost; the factory then no longer knows the record.
};

namespace {

// Orders by the host's comparison, so two handles on one object find the same record.
struct CosObjLess {
  bool operator()(CosObj a, CosObj b) const { return HostObjects_CompareObjects(a, b) < 0; }
};

// Null for an object of no open PDF document.
PDDoc OwnerOf(CosObj object) {
  return OrOnHostError<PDDoc>(
      nullptr, [&] { return HostDocument_DocFromCosDocument(HostObjects_GetDocument(object)); });
}

// Exists while there are records or users of the scratch document.
class CCosObjShadowDataFactory {
 public:
  CCosObjShadowDataFactory();
  CCosObjShadowDataFactory(const CCosObjShadowDataFactory&) = delete;
  CCosObjShadowDataFactory& operator=(const CCosObjShadowDataFactory&) = delete;
  ~CCosObjShadowDataFactory();

  std::shared_ptr<CCosObjShadowData> fromCosObj(CosObj object);
  void dying(CosObj object);
  CosDoc acquireCosDoc();
  void releaseCosDoc() { --scratchUsers_; }
  bool IsUnused() const { return records_.empty() && scratchUsers_ == 0; }

 private:
  // The two differ when a copy fails: on a save the record keeps its original, on a close it loses
  // the object.
  enum class Change { kSave, kClose };

  static void PDDocWillSaveExHdl(PDDoc doc, void* self) {
    static_cast<CCosObjShadowDataFactory*>(self)->doPDDocWillChange(doc, Change::kSave);
  }
  static void PDDocWillCloseHdl(PDDoc doc, void* self);
  static void Idle(void* self) { static_cast<CCosObjShadowDataFactory*>(self)->doIdle(); }

  void doPDDocWillChange(PDDoc doc, Change change);
  void doIdle();
  // The object as one of the scratch document, which counts it as a user.
  CosObj MoveToScratch(CosObj object);

  // By each record's present object.
  std::map<CosObj, CCosObjShadowData*, CosObjLess> records_;
  CosDoc scratch_ = nullptr;
  int scratchUsers_ = 0;
};

CCosObjShadowDataFactory* s_factory = nullptr;

CCosObjShadowDataFactory& CCosObjShadowDataFactoryInstance() {
  if (!s_factory) s_factory = new CCosObjShadowDataFactory;
  return *s_factory;
}

void DropFactoryIfUnused() {
  // The pointer is cleared before the destructor runs, so nothing reaches a half-destroyed factory
  // through it.
  if (s_factory && s_factory->IsUnused()) delete std::exchange(s_factory, nullptr);
}

CCosObjShadowDataFactory::CCosObjShadowDataFactory() {
  RegisterNotification<Notification::kDocWillClose>(MakeCallback(PDDocWillCloseHdl), this);
  RegisterNotification<Notification::kDocWillSaveEx>(MakeCallback(PDDocWillSaveExHdl), this);
  HostApplication_RegisterIdleProc(Idle, this, kTicksPerSecond);
}

CCosObjShadowDataFactory::~CCosObjShadowDataFactory() {
  IgnoreErrors([&] {
    UnregisterNotification<Notification::kDocWillClose>(PDDocWillCloseHdl, this);
    UnregisterNotification<Notification::kDocWillSaveEx>(PDDocWillSaveExHdl, this);
    HostApplication_UnregisterIdleProc(Idle, this);
    if (scratch_) HostObjects_CloseDocument(scratch_);
  });
}

std::shared_ptr<CCosObjShadowData> CCosObjShadowDataFactory::fromCosObj(CosObj object) {
  if (const auto known = records_.find(object); known != records_.end()) {
    return known->second->shared_from_this();
  }
  // An object already in the scratch document also comes this way; it is not copied, but is
  // counted.
  if (!OwnerOf(object)) object = MoveToScratch(object);
  auto record = std::make_shared<CCosObjShadowData>(object);
  records_[object] = record.get();
  return record;
}

void CCosObjShadowDataFactory::dying(CosObj object) {
  // The entry goes before the object can be destroyed below, because finding it compares objects.
  records_.erase(object);
  if (!scratch_ || HostObjects_GetDocument(object) != scratch_) return;
  releaseCosDoc();
  // Other shadows' objects may refer to an indirect one, so that lasts as long as the document.
  if (!HostObjects_IsIndirect(object)) HostObjects_Destroy(object);
}

CosDoc CCosObjShadowDataFactory::acquireCosDoc() {
  if (!scratch_) scratch_ = HostObjects_NewDocument();
  ++scratchUsers_;
  return scratch_;
}

CosObj CCosObjShadowDataFactory::MoveToScratch(CosObj object) {
  // Keeps the document open during the copy. From a count of 0 the guard makes 1, the acquisition
  // below makes 2, and the guard's end leaves 1 for the record. If the copy raises, the count
  // falls back to 0.
  const TempCosDoc scratch;
  if (HostObjects_GetDocument(object) != scratch.get()) {
    object = HostObjects_CopyObject(object, scratch.get());
  }
  acquireCosDoc();
  return object;
}

void CCosObjShadowDataFactory::PDDocWillCloseHdl(PDDoc doc, void* self) {
  static_cast<CCosObjShadowDataFactory*>(self)->doPDDocWillChange(doc, Change::kClose);
  DropFactoryIfUnused();
}

void CCosObjShadowDataFactory::doPDDocWillChange(PDDoc doc, Change change) {
  // Walks a copy of the map, as the body erases and inserts entries.
  for (const auto& [object, record] : std::map(records_)) {
    if (OwnerOf(object) != doc) continue;
    CosObj copy;
    CatchHostError([&] {
      if (HostObjects_GetType(object) != CosType::kNull) copy = MoveToScratch(object);
    });
    const bool copied = copy != CosObj();
    if (!copied && change == Change::kSave) continue;
    // The old key must go while it is still known; afterwards the record's destructor looks itself
    // up by the new object.
    records_.erase(object);
    record->setCosObj(copy);
    if (copied) records_[copy] = record;
  }
}

void CCosObjShadowDataFactory::doIdle() {
  // Closes a scratch document that nobody uses while records of open documents still keep the
  // factory alive.
  if (scratch_ && scratchUsers_ == 0) HostObjects_CloseDocument(std::exchange(scratch_, nullptr));
  DropFactoryIfUnused();
}

}  // namespace

CCosObjShadowData::~CCosObjShadowData() {
  // A lost object has no entry, and the factory may be gone by now. Otherwise the record's own
  // entry keeps the factory in existence for the call below.
  if (object_ == CosObj()) return;
  IgnoreErrors([&] { s_factory->dying(object_); });
  DropFactoryIfUnused();
}

CCosObjShadow::CCosObjShadow(const CosObj& object) {
  if (HostObjects_GetType(object) == CosType::kNull) return;
  data_ = CCosObjShadowDataFactoryInstance().fromCosObj(object);
}

CosObj CCosObjShadow::getCosObj() const {
  return data_ ? data_->getCosObj() : HostObjects_NewNull();
}

CosDoc CCosObjShadow::acquireTempCosDoc() {
  return CCosObjShadowDataFactoryInstance().acquireCosDoc();
}

void CCosObjShadow::releaseTempCosDoc() {
  // The acquisition being released has kept the factory alive, so the pointer needs no test.
  s_factory->releaseCosDoc();
  DropFactoryIfUnused();
}
