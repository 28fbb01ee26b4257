// Objects that a file packs into its streams of objects, each read by itself.
#pragma once

#include <map>
#include <memory>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <utility>
#include <vector>

namespace host {

// libqpdf reads an object that lies in a stream of objects by reading every object of that stream,
// and keeps them all as long as the document: reading each page of a large file so comes to hold
// nearly the whole file. This reads one object alone, through libqpdf's own parser, and keeps
// nothing of it but the last stream's bytes. What it reads is what the file holds, so it serves
// only while the document's objects are still as read.
class PackedObjects {
 public:
  explicit PackedObjects(QPDF& pdf);
  PackedObjects(const PackedObjects&) = delete;
  PackedObjects& operator=(const PackedObjects&) = delete;

  // Whether the file packs the object into a stream of objects.
  bool Holds(QPDFObjGen id) const;
  // The object as a direct one, whose references lead to the document's objects; uninitialised
  // when it is not packed, or where its stream is not as libqpdf reads one without complaint, so
  // that libqpdf reads it and tells what it finds.
  QPDFObjectHandle Read(QPDFObjGen id);

 private:
  // A stream of objects as decoded, with where each of its objects starts, by object number.
  struct Stream {
    int number = 0;
    std::shared_ptr<Buffer> bytes;
    std::map<int, qpdf_offset_t> starts;
  };
  Stream Decode(int number);

  QPDF& pdf_;
  // The packed objects' numbers, in order, each with that of its stream.
  std::vector<std::pair<int, int>> streamOf_;
  const std::pair<int, int>* StreamOf(QPDFObjGen id) const;
  Stream last_;
  QPDFObjGen lastId_;
  QPDFObjectHandle lastRead_;
};

}  // namespace host
