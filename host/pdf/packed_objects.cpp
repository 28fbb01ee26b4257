// Reads objects out of a file's streams of objects one at a time, as libqpdf reads them all.
#include "pdf/packed_objects.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QUtil.hh>
#include <string>
#include <vector>

namespace host {
namespace {

// Runs `read` and answers whether libqpdf warned meanwhile, leaving its warnings as they were: what
// it warns of here, it warns of again when it reads the object itself. A document's libqpdf is
// quiet, so the warnings given again show nowhere.
template <class F>
bool Warns(QPDF& pdf, F&& read) {
  const size_t before = pdf.numWarnings();
  const auto restore = [&] {
    if (pdf.numWarnings() == before) return false;
    std::vector<QPDFExc> warnings = pdf.getWarnings();
    warnings.erase(warnings.begin() + static_cast<std::ptrdiff_t>(before), warnings.end());
    for (const QPDFExc& warning : warnings) pdf.warn(warning);
    return true;
  };
  try {
    read();
  } catch (...) {
    restore();
    throw;
  }
  return restore();
}

}  // namespace

PackedObjects::PackedObjects(QPDF& pdf) : pdf_(pdf) {
  for (const auto& [id, entry] : pdf.getXRefTable()) {
    if (entry.getType() == 2) streamOf_.emplace_back(id.getObj(), entry.getObjStreamNumber());
  }
}

const std::pair<int, int>* PackedObjects::StreamOf(QPDFObjGen id) const {
  const auto found =
      std::ranges::lower_bound(streamOf_, id.getObj(), {}, &std::pair<int, int>::first);
  return id.getGen() == 0 && found != streamOf_.end() && found->first == id.getObj() ? &*found
                                                                                     : nullptr;
}

bool PackedObjects::Holds(QPDFObjGen id) const { return StreamOf(id) != nullptr; }

// With the same checks as libqpdf's, which warns of a stream that is not marked as one of objects,
// and refuses one whose header it cannot read: either leaves the stream without bytes here. The
// stream's own object is read as libqpdf reads it first.
PackedObjects::Stream PackedObjects::Decode(int number) {
  Stream stream{.number = number};
  QPDFObjectHandle object = pdf_.getObjectByID(number, 0);
  if (!object.isStream()) return stream;
  const auto unpack = [&] {
    QPDFObjectHandle dictionary = object.getDict();
    QPDFObjectHandle count = dictionary.getKey("/N");
    QPDFObjectHandle first = dictionary.getKey("/First");
    if (!dictionary.isDictionaryOfType("/ObjStm") || !count.isInteger() || !first.isInteger()) {
      return;
    }
    std::shared_ptr<Buffer> bytes = object.getStreamData(qpdf_dl_specialized);
    auto input = std::make_shared<BufferInputSource>("", bytes.get());
    QPDFTokenizer tokenizer;
    for (int i = 0, n = count.getIntValueAsInt(); i < n; ++i) {
      const QPDFTokenizer::Token id = tokenizer.readToken(input, "", true);
      const QPDFTokenizer::Token start = tokenizer.readToken(input, "", true);
      if (id.getType() != QPDFTokenizer::tt_integer ||
          start.getType() != QPDFTokenizer::tt_integer) {
        return;
      }
      // A number met twice is where it was met last. A start past what libqpdf counts in is
      // refused, as it is there.
      const long long at =
          QUtil::string_to_int(start.getValue().c_str()) + 0LL + first.getIntValueAsInt();
      if (at > std::numeric_limits<int>::max()) return;
      stream.starts[QUtil::string_to_int(id.getValue().c_str())] = at;
    }
    stream.bytes = std::move(bytes);
  };
  if (Warns(pdf_, unpack)) stream.bytes.reset();
  return stream;
}

QPDFObjectHandle PackedObjects::Read(QPDFObjGen id) {
  if (lastRead_.isInitialized() && id == lastId_) return lastRead_;
  const std::pair<int, int>* stream = StreamOf(id);
  if (!stream) return {};
  try {
    if (last_.number != stream->second) {
      // A stream that cannot be read so is not tried again.
      last_ = {.number = stream->second};
      last_ = Decode(stream->second);
    }
    const auto start = last_.starts.find(id.getObj());
    if (!last_.bytes || start == last_.starts.end()) return {};
    auto input = std::make_shared<BufferInputSource>("", last_.bytes.get());
    input->seek(start->second, SEEK_SET);
    QPDFTokenizer tokenizer;
    bool empty = false;
    QPDFObjectHandle object;
    const bool warned = Warns(pdf_, [&] {
      object = QPDFObjectHandle::parse(input, "", tokenizer, empty, nullptr, &pdf_);
    });
    // What libqpdf would warn of is left to it.
    if (empty || warned) return {};
    lastId_ = id;
    lastRead_ = object;
    return object;
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace host
