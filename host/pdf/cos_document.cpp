// Reads and writes files of PDF objects, and resolves the handles of their objects.
#include "pdf/cos_document.h"

#include <algorithm>
#include <map>
#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDFWriter.hh>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>

#include "core/error.h"
#include "core/interrupts.h"
#include "pdf/objects.h"

namespace host {
namespace {

// Readers accept this much other data before a header.
constexpr size_t kHeaderSearchSize = 1024;

// The upper half of a handle is its document's serial, or this; the lower is the object's number.
constexpr uint32_t kLooseSerial = 0;

CosObj MakeHandle(uint32_t serial, uint32_t number) { return {uint64_t{serial} << 32 | number}; }
uint32_t SerialOf(CosObj handle) { return handle.bits >> 32; }
uint32_t NumberOf(CosObj handle) { return static_cast<uint32_t>(handle.bits); }

struct Registry {
  std::map<uint32_t, CosDoc> bySerial;
  std::set<CosDoc> open;
  uint32_t lastSerial = kLooseSerial;
  ObjectTable looseObjects;
  // One loose object serves all of the same type and text.
  std::map<std::pair<qpdf_object_type_e, std::string>, QPDFObjectHandle> looseByValue;
};

// Never destroyed, since static objects elsewhere own documents.
Registry& TheRegistry() {
  static auto& registry = *new Registry;
  return registry;
}

uint32_t Register(CosDoc document) {
  Registry& registry = TheRegistry();
  registry.open.insert(document);
  registry.bySerial[++registry.lastSerial] = document;
  return registry.lastSerial;
}

[[noreturn]] void RaiseClosed() { Raise(kErrorDocumentClosed, "The document has been closed."); }

// The file's bytes as libqpdf reads them, which it does whenever it first needs an object, and
// throughout a save. Once the run is to stop a read raises, so that work over the file's objects
// ends soon wherever it is. The error is no std::exception, which libqpdf would take for damage
// and repair by losing the object.
class StoppableInput : public InputSource {
 public:
  StoppableInput(const std::string& name, const std::string& bytes)
      : buffer_(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())), bytes.size()),
        source_(name, &buffer_) {}

  qpdf_offset_t findAndSkipNextEOL() override {
    RaiseIfStopRequested();
    return source_.findAndSkipNextEOL();
  }
  const std::string& getName() const override { return source_.getName(); }
  qpdf_offset_t tell() override { return source_.tell(); }
  void seek(qpdf_offset_t offset, int whence) override { source_.seek(offset, whence); }
  void rewind() override { source_.rewind(); }
  size_t read(char* buffer, size_t length) override {
    RaiseIfStopRequested();
    const size_t done = source_.read(buffer, length);
    // Where the read began, which libqpdf asks of this source rather than of the one inside.
    last_offset = source_.getLastOffset();
    return done;
  }
  void unreadCh(char ch) override { source_.unreadCh(ch); }

 private:
  Buffer buffer_;  // Borrows the bytes, which the document keeps.
  BufferInputSource source_;
};

}  // namespace

CosObj HandleOf(_t_CosDoc& document, QPDFObjectHandle object) {
  if (!object.isInitialized() || object.isNull()) return {};
  ObjectTable& table = document.objects();
  if (!object.isIndirect()) return MakeHandle(document.serial(), table.NumberOf(object));
  Require(object.getOwningQPDF() == &document.pdf(), "The object is another document's.");
  const QPDFObjGen id = object.getObjGen();
  if (const uint32_t known = table.NumberOf(id)) return MakeHandle(document.serial(), known);
  // A replaced object has two addresses; the one that its number leads to never changes.
  return MakeHandle(document.serial(), table.NumberOf(id, document.pdf().getObject(id)));
}

QPDFObjectHandle ObjectOf(CosObj handle) {
  const ObjectTable::Entry* entry = EntryOf(handle);
  return entry ? entry->object : QPDFObjectHandle::newNull();
}

CosObj LooseHandleOf(QPDFObjectHandle scalar) {
  Registry& registry = TheRegistry();
  const auto known =
      registry.looseByValue.try_emplace({scalar.getTypeCode(), scalar.unparse()}, scalar).first;
  return MakeHandle(kLooseSerial, registry.looseObjects.NumberOf(known->second));
}

CosDoc DocumentOf(CosObj handle) {
  if (SerialOf(handle) == kLooseSerial) return nullptr;
  const auto& documents = TheRegistry().bySerial;
  const auto found = documents.find(SerialOf(handle));
  if (found == documents.end()) RaiseClosed();
  return found->second;
}

namespace {

ObjectTable& TableOf(CosObj handle) {
  const CosDoc document = DocumentOf(handle);
  if (document) document->WriteDeferredEdits();
  return document ? document->objects() : TheRegistry().looseObjects;
}

}  // namespace

ObjectTable::Entry* EntryOf(CosObj handle) { return TableOf(handle).Find(NumberOf(handle)); }

std::string& TerminatedBytesOf(CosObj string) {
  return TableOf(string).TerminatedBytes(NumberOf(string));
}

void ForgetHandle(CosObj handle) {
  if (const CosDoc document = DocumentOf(handle)) document->objects().Forget(NumberOf(handle));
}

_t_CosDoc& OpenCosDoc(CosDoc document) {
  Require(document != nullptr, "A document is required.");
  if (!TheRegistry().open.contains(document)) RaiseClosed();
  return *document;
}

}  // namespace host

namespace {

// A copy of a stream shares its data, read once into memory, so that it keeps it whatever becomes
// of the document that it was copied from, without a copy of the bytes for each copy.
void ShareCopiedStreams(QPDF& pdf) { pdf.setImmediateCopyFrom(true); }

}  // namespace

_t_CosDoc::_t_CosDoc() {
  pdf_.setSuppressWarnings(true);
  ShareCopiedStreams(pdf_);
  pdf_.emptyPDF();
  serial_ = host::Register(this);
}

_t_CosDoc::_t_CosDoc(const std::string& name, std::string bytes, const std::string& password,
                     std::string_view header)
    : name_(name), password_(password) {
  const std::string failure = "Cannot open " + name + ": ";
  const size_t start = std::string_view(bytes).substr(0, host::kHeaderSearchSize).find(header);
  if (start == std::string_view::npos) {
    host::Raise(kErrorDamagedDocument,
                failure + "it does not start with " + std::string(header) + ".");
  }
  // The other kinds of file differ from PDF in their header alone.
  bytes.replace(start, kPdfHeader.size(), kPdfHeader);
  input_ = std::make_shared<const std::string>(std::move(bytes));

  pdf_.setSuppressWarnings(true);
  ShareCopiedStreams(pdf_);
  try {
    pdf_.processInputSource(std::make_shared<host::StoppableInput>(name, *input_),
                            password.c_str());
    pdf_.getRoot();
  } catch (const QPDFExc& error) {
    if (error.getErrorCode() == qpdf_e_password) {
      host::Raise(kErrorWrongPassword, failure + "the password is missing or wrong.");
    }
    host::Raise(kErrorDamagedDocument,
                failure + "it is damaged (" + error.getMessageDetail() + ").");
  } catch (const std::runtime_error& error) {
    // The library also gives up on damage without a QPDFExc, as on a number that overflows.
    host::Raise(kErrorDamagedDocument, failure + "it is damaged (" + error.what() + ").");
  }
  serial_ = host::Register(this);
}

_t_CosDoc::~_t_CosDoc() {
  host::TheRegistry().bySerial.erase(serial_);
  host::TheRegistry().open.erase(this);
}

namespace {

// The library would make the same first identifier for any two new documents written in one
// second, so a document that has none gets one of its own before it is first written, and keeps it.
void GiveIdentifier(QPDF& pdf) {
  QPDFObjectHandle trailer = pdf.getTrailer();
  if (trailer.hasKey("/ID")) return;
  std::random_device random;
  std::string bytes;
  while (bytes.size() < 16) {
    const uint32_t word = random();
    bytes.append(reinterpret_cast<const char*>(&word), sizeof word);
  }
  const QPDFObjectHandle id = QPDFObjectHandle::newString(bytes);
  trailer.replaceKey("/ID", QPDFObjectHandle::newArray(std::vector{id, id}));
}

// libqpdf writes the '#' of a name as it is, and readers then take it for the start of an escape,
// so that "release#20date" would come back as "release date". The Info dictionary's keys that hold
// one are written escaped, and are themselves again in memory afterwards.
class EscapedInfoKeys {
 public:
  explicit EscapedInfoKeys(QPDF& pdf) : info_(pdf.getTrailer().getKey("/Info")) {
    if (!info_.isDictionary()) return;
    for (const std::string& key : info_.getKeys()) {
      if (key.find('#') == key.npos) continue;
      std::string escaped;
      for (const char c : key) escaped += c == '#' ? std::string("#23") : std::string(1, c);
      renamed_.emplace_back(key, std::move(escaped));
    }
    for (const auto& [key, escaped] : renamed_) Rename(key, escaped);
  }
  EscapedInfoKeys(const EscapedInfoKeys&) = delete;
  EscapedInfoKeys& operator=(const EscapedInfoKeys&) = delete;
  ~EscapedInfoKeys() {
    for (const auto& [key, escaped] : renamed_) Rename(escaped, key);
  }

 private:
  void Rename(const std::string& from, const std::string& to) {
    QPDFObjectHandle value = info_.getKey(from);
    info_.removeKey(from);
    info_.replaceKey(to, value);
  }

  QPDFObjectHandle info_;
  std::vector<std::pair<std::string, std::string>> renamed_;
};

// Whether the file read had objects in object streams.
bool HasObjectStreams(QPDF& pdf) {
  return std::ranges::any_of(pdf.getXRefTable(),
                             [](const auto& entry) { return entry.second.getType() == 2; });
}

}  // namespace

std::string _t_CosDoc::Written(bool keepEncryption) {
  GiveIdentifier(pdf_);
  WriteDeferredEdits();
  if (std::exchange(pagesChanged_, false)) pdf_.updateAllPagesCache();
  const EscapedInfoKeys escaped(pdf_);
  std::string bytes;
  Pl_String output("document", nullptr, bytes);
  QPDFWriter writer(pdf_);
  writer.setOutputPipeline(&output);
  writer.setStreamDataMode(qpdf_s_preserve);
  if (!keepEncryption) writer.setPreserveEncryption(false);
  // A file of object streams keeps every object but streams in them. A reader may tell where a
  // long string ends by the file offsets of all the objects, taking a compressed object's stream
  // number for its offset: a string in an object outside the streams, at an offset below that
  // number, then seems to run into another object, and the object is lost to that reader.
  if (HasObjectStreams(pdf_)) writer.setObjectStreamMode(qpdf_o_generate);
  writer.write();
  return bytes;
}

std::string _t_CosDoc::Serialize() { return Written(/*keepEncryption=*/true); }

namespace {

// As the saved document has it, but with references that lead into the target.
QPDFObjectHandle Rebased(QPDFObjectHandle saved, QPDF& target, int depth = 0) {
  constexpr int kMaxDepth = 500;
  if (depth > kMaxDepth) host::Raise(kErrorNestedTooDeeply, "A saved PDF object lies too deep.");
  if (saved.isIndirect()) return target.getObject(saved.getObjGen());
  if (saved.isArray()) {
    QPDFObjectHandle copy = QPDFObjectHandle::newArray();
    for (const auto& element : saved.getArrayAsVector()) {
      copy.appendItem(Rebased(element, target, depth + 1));
    }
    return copy;
  }
  if (saved.isDictionary()) {
    QPDFObjectHandle copy = QPDFObjectHandle::newDictionary();
    for (const auto& [key, value] : saved.getDictAsMap()) {
      copy.replaceKey(key, Rebased(value, target, depth + 1));
    }
    return copy;
  }
  return saved.shallowCopy();
}

}  // namespace

void _t_CosDoc::RevertObject(QPDFObjGen number) {
  if (input_->empty()) return;
  QPDF saved;
  saved.setSuppressWarnings(true);
  saved.processMemoryFile(name_.c_str(), input_->data(), input_->size(), password_.c_str());
  QPDFObjectHandle original = saved.getObject(number);
  if (original.isNull()) return;

  QPDFObjectHandle current = pdf_.getObject(number);
  if (original.isStream()) {
    if (!current.isStream()) {
      host::Raise(kErrorWrongObjectType, "A PDF object that was a stream cannot be one again.");
    }
    QPDFObjectHandle dictionary = current.getDict();
    for (const std::string& key : dictionary.getKeys()) dictionary.removeKey(key);
    for (const auto& [key, value] : original.getDict().getDictAsMap()) {
      dictionary.replaceKey(key, Rebased(value, pdf_));
    }
    current.replaceStreamData(host::StreamDataOf(original, CosStreamForm::kStored), {}, {});
  } else {
    pdf_.replaceObject(number, Rebased(original.shallowCopy(), pdf_));
  }
  NoteChange();
}

std::string _t_CosDoc::SerializePlain() { return Written(/*keepEncryption=*/false); }
