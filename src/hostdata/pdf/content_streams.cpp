// Content streams and the form XObjects that they become.
#include "hostdata/pdf/content_streams.h"

#include <string>

#include "foundation/atoms.h"
#include "hostdata/cos/dictionaries.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"

namespace {

using OwnedStream = Owned<QSStm, HostUtility_CloseStream>;

// Longer content is compressed when that is asked for.
constexpr size_t kCompressAbove = 300;
// Longer byte strings always become streams.
constexpr size_t kLongestString = 65535;

constexpr QSFixedRect kDefaultBox{
    .left = 0, .top = 100 * kFixedOne, .right = 100 * kFixedOne, .bottom = 0};
constexpr QSFixedMatrix kIdentity{.a = kFixedOne, .b = 0, .c = 0, .d = kFixedOne, .h = 0, .v = 0};

// The bytes are handed over as decoded data, so a Filter in the attributes names the encoding for
// the host to apply, not one already applied. The memory stream is closed on return.
CosObj NewStreamOf(CosDoc document, std::string_view bytes, CosObj attributes) {
  const OwnedStream source(HostUtility_OpenMemoryStream(bytes.data(), bytes.size()));
  return HostObjects_NewStream(document, source.get(), CosStreamForm::kDecoded, attributes);
}

}  // namespace

CosObj PKCreateStreamFromString(CosDoc document, std::string_view text, const QSFixedRect* box,
                                CosObj* resources, bool compress) {
  CosObj attributes{};
  // Exactly 300 bytes stay uncompressed. Without compression the attributes remain the null object
  // and the stream gets no Filter.
  if (compress && text.size() > kCompressAbove) {
    attributes = HostObjects_NewDict(document, kDirect);
    HostObjects_DictPut(attributes, Filter_K,
                        HostObjects_NewName(document, kDirect, FlateDecode_K));
  }
  const CosObj stream = NewStreamOf(document, text, attributes);
  PICosPutRect(document, stream, BBox_K, box ? *box : kDefaultBox);

  const CosObj procedures = HostObjects_NewArray(document, kDirect);
  HostObjects_ArrayPut(procedures, 0, HostObjects_NewName(document, kDirect, PDF_K));
  const CosObj made = HostObjects_NewDict(document, kDirect);
  HostObjects_DictPut(made, ProcSet_K, procedures);
  HostObjects_DictPut(stream, Resources_K, made);
  // The caller gets the dictionary that is already attached to the stream, so entries added later,
  // as PKXObjectToStream does, become the stream's resources.
  if (resources) *resources = made;
  return stream;
}

CosObj PKCreateStreamFromStringArray(CosDoc document, const std::vector<std::string_view>& texts,
                                     const QSFixedRect* box, CosObj* resources, bool lineEnds,
                                     bool compress) {
  std::string joined;
  for (const std::string_view text : texts) {
    // An empty text ends the list rather than being skipped: "a", "", "b" gives only "a".
    if (text.empty()) break;
    joined += text;
    // The last text gets a line end too, so "q" and "Q" become two complete lines.
    if (lineEnds) joined += '\n';
  }
  return PKCreateStreamFromString(document, joined, box, resources, compress);
}

CosObj PKStreamToXObject(CosObj stream, const QSFixedMatrix* matrix, const QSFixedRect* box,
                         bool inPlace) {
  if (HostObjects_GetType(stream) == CosType::kNull) return stream;
  const CosDoc document = HostObjects_GetDocument(stream);
  // All later changes go to this object, so the caller's stream stays as it was unless inPlace is
  // set.
  const CosObj form = inPlace ? stream : HostObjects_CopyObject(stream, document);
  HostObjects_DictPut(form, Type_K, HostObjects_NewName(document, kDirect, XObject_K));
  HostObjects_DictPut(form, Subtype_K, HostObjects_NewName(document, kDirect, Form_K));
  HostObjects_DictPut(form, FormType_K, HostObjects_NewInteger(document, kDirect, 1));
  if (box) PICosPutRect(document, form, BBox_K, *box);

  const bool hasMatrix = HostObjects_DictKnown(form, Matrix_K);
  // The form's own matrix stands when none is given. A form with neither goes on and gets the
  // identity written out.
  if (hasMatrix && !matrix) return form;
  QSFixedMatrix result = matrix ? *matrix : kIdentity;
  if (hasMatrix) {
    QSFixedMatrix existing;
    PICosGetMatrix(form, Matrix_K, existing);
    // The given matrix cannot be null here, since a form with its own matrix and no given one has
    // already returned.
    HostUtility_ConcatFixedMatrix(&result, matrix, &existing);
  }
  PICosPutMatrix(document, form, Matrix_K, result);
  return form;
}

CosObj PKXObjectToStream(CosObj form, const QSFixedMatrix* matrix, const QSFixedRect* box) {
  // The q and Q pair restores the graphics state after the form is drawn, so the matrix does not
  // reach content that follows.
  std::string content = "q 1 0 0 1 0 0 cm /FRM Do Q";
  if (matrix) {
    content = "q";
    // This is the operand order of the cm operator, with the translation last.
    for (const QSFixed value : {matrix->a, matrix->b, matrix->c, matrix->d, matrix->h, matrix->v}) {
      char number[32];
      HostUtility_FixedToCString(value, number, sizeof number, 4);
      content.append(" ").append(number);
    }
    content += " cm /FRM Do Q";
  }
  const CosDoc document = HostObjects_GetDocument(form);
  CosObj resources;
  const CosObj stream = PKCreateStreamFromString(document, content, box, &resources, false);
  // The key must match the name that the content draws with Do, or the form would not be found in
  // the resources.
  HostObjects_DictPut(PICosDictEnsure(resources, XObject_K), FRM_K, form);
  return stream;
}

CosObj PICosObjStringOrStream(CosDoc document, std::string_view bytes, uint32_t threshold) {
  if (bytes.empty()) return {};
  // Both limits must hold: 70000 bytes become a stream even with a threshold of 100000, and a
  // threshold of 0 makes every non-empty input a stream.
  if (bytes.size() <= kLongestString && bytes.size() <= threshold) {
    return HostObjects_NewString(document, kDirect, bytes.data(), bytes.size());
  }
  const CosObj filters = HostObjects_NewArray(document, kDirect);
  HostObjects_ArrayPut(filters, 0, HostObjects_NewName(document, kDirect, FlateDecode_K));
  const CosObj attributes = HostObjects_NewDict(document, kDirect);
  HostObjects_DictPut(attributes, Filter_K, filters);
  return NewStreamOf(document, bytes, attributes);
}
