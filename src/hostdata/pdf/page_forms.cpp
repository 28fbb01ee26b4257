// Forms made from pages. The form's data is composed as the host reads it, stream by stream.
#include "hostdata/pdf/page_forms.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "foundation/atoms.h"
#include "foundation/host_error.h"
#include "hostdata/cos/dictionaries.h"
#include "hostdata/pdf/fixed_geometry.h"
#include "hostdata/pdf/object_helpers.h"
#include "tezra/host/content_builder.h"
#include "tezra/host/content_inspector.h"
#include "tezra/host/document.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"

namespace {

using OwnedStream = Owned<QSStm, HostUtility_CloseStream>;

// The box of a page that has none, a US letter.
constexpr QSFixedRect kLetter{
    .left = 0, .top = 792 * kFixedOne, .right = 612 * kFixedOne, .bottom = 0};
// Annotation flags under which nothing is drawn.
constexpr int32_t kHiddenFlags = 0x22;
// How deeply arrays of content streams may nest.
constexpr int kMaxContentNesting = 32;

// The streams of a page's contents, in order: a stream itself, or the streams of an array and of
// the arrays within it. Anything else counts as nothing, so that no "q" or "Q" goes astray.
void CollectContentStreams(CosObj contents, std::vector<CosObj>& streams) {
  // Holds the arrays on the path now being walked, not all those ever met. An array that contains
  // itself is skipped at the inner place, while one listed twice side by side gives its streams
  // twice, as the page would draw them twice.
  std::unordered_set<uint64_t> walking;
  const auto collect = [&](const auto& self, CosObj value, int depth) -> void {
    switch (HostObjects_GetType(value)) {
      case CosType::kStream:
        streams.push_back(value);
        break;
      case CosType::kArray:
        // The depth is tested first, so an array refused for depth is never put in the set. The
        // outermost has depth 0, so arrays at depths 0 to 31 are read.
        if (depth >= kMaxContentNesting || !walking.insert(value.bits).second) return;
        for (int32_t i = 0, count = HostObjects_ArrayLength(value); i < count; ++i) {
          self(self, HostObjects_ArrayGet(value, i), depth + 1);
        }
        walking.erase(value.bits);
        break;
      default:
        break;
    }
  };
  collect(collect, contents, 0);
}

// Reads "q\n", the page's streams, "Q\n", and then the annotations' streams, each ending in a
// line end. A null object in the list stands for a "q" or a "Q".
class ContentList {
 public:
  explicit ContentList(std::vector<CosObj> parts) : parts_(std::move(parts)) {}

  // The host calls back with the pointer that was given with the procedure, so the list must stay
  // where it is and outlive the stream that reads through it.
  static size_t ContentListReadProc(char* buffer, size_t size, void* self) {
    return static_cast<ContentList*>(self)->Read(buffer, size);
  }

 private:
  // 0 only at the end.
  size_t Read(char* buffer, size_t size) {
    size_t written = 0;
    // Queued text goes out before anything else, then the open stream, and only then is the next
    // part begun. All state is in members, so a line end or a "q" may fall across two calls.
    while (written < size) {
      if (!pending_.empty()) {
        buffer[written++] = pending_.front();
        pending_.remove_prefix(1);
        continue;
      }
      if (open_) {
        const size_t count =
            HostUtility_ReadStream(buffer + written, 1, size - written, open_.get());
        if (count > 0) {
          last_ = buffer[written + count - 1];
          // A short count is returned at once instead of filling the buffer. It is never 0 here,
          // which the reader would take for the end.
          return written + count;
        }
        open_.reset();
        // Without a line end, the last token of one stream could run into the first of the next:
        // "1 0" and "0 rg" would read as "1 00 rg". An empty stream leaves the last byte at 0 and
        // adds nothing.
        if (last_ != 0 && last_ != '\n') Queue("\n");
        continue;
      }
      if (next_ == parts_.size()) break;
      const CosObj part = parts_[next_++];
      if (HostObjects_GetType(part) == CosType::kStream) {
        open_.reset(HostObjects_OpenStream(part, CosStreamForm::kDecoded));
        last_ = 0;
      } else {
        // The flag flips with each null part, so the first one gives "q" and the second "Q".
        Queue(std::exchange(opened_, !opened_) ? "Q\n" : "q\n");
      }
    }
    return written;
  }

  void Queue(std::string_view text) {
    pending_ = text;
    last_ = text.back();
  }

  std::vector<CosObj> parts_;
  size_t next_ = 0;
  OwnedStream open_;
  char last_ = 0;
  bool opened_ = false;
  std::string_view pending_;  // Of a constant.
};

QSFixedRect CosArrayGetFixedRect(CosObj array) {
  const auto side = [&](int32_t index) {
    return HostObjects_GetFixedValue(HostObjects_ArrayGet(array, index));
  };
  // PDF writes a box as left, bottom, right, top, so the top is at index 3 and the bottom at index
  // 1.
  return {.left = side(0), .top = side(3), .right = side(2), .bottom = side(1)};
}

QSFixed HalfWay(QSFixed low, QSFixed high) {
  // The difference is taken in 64 bits, as the distance between two 32-bit sides may not fit in
  // 32. Sides 0 and 612 give 306.
  return static_cast<QSFixed>(low + std::abs(int64_t{high} - low) / 2);
}

// Undoes the page's rotation about the centre of the box.
QSFixedMatrix FormMatrix(const QSFixedRect& box, PDPage page, CosObj pageDict) {
  QSFixedMatrix matrix{.a = kFixedOne, .b = 0, .c = 0, .d = kFixedOne, .h = 0, .v = 0};
  // The centre goes to the origin first, because the rotation that follows turns about the origin.
  // A letter page moves by -306 and -396.
  QFFixedMatrixTranslate(matrix, -HalfWay(box.left, box.right), -HalfWay(box.bottom, box.top));
  int32_t turn = 0;
  if (page) {
    turn = HostDocument_PageGetRotate(page) - 360;
  } else {
    // The stored value may be negative or more than a full turn, and is brought to a turn from
    // -360 up to -1. For 450 the remainder is 90, the turn -270, and the matrix is rotated by 270;
    // a stored -90 stays and gives 90.
    turn = QFCosGetGetRotate(pageDict) % 360;
    if (turn >= 0) turn -= 360;
  }
  QFFixedMatrixRotate(&matrix, static_cast<int16_t>(-turn));
  return matrix;
}

bool ContentEditingUsable() {
  // Both tables must be there, as the page is read with the one and changed with the other. Each
  // pointer is tested for null before its table is checked.
  return gHostContentInspectorHFT && HostUtility_IsTableValid(gHostContentInspectorHFT) &&
         gHostContentBuilderHFT && HostUtility_IsTableValid(gHostContentBuilderHFT);
}

// Makes a content object, and gives it up when it goes.
class OwnedContent {
 public:
  explicit OwnedContent(ContentObject object) : object_(object) {}
  OwnedContent(const OwnedContent&) = delete;
  OwnedContent& operator=(const OwnedContent&) = delete;
  ~OwnedContent() {
    // A destructor must not let an error out, least of all while another is already on its way.
    IgnoreErrors([&] { HostContentInspector_Release(object_); });
  }
  ContentObject get() const { return object_; }
  // Gives the object to the caller, who then answers for it; the guard holds null afterwards.
  ContentObject release() { return std::exchange(object_, nullptr); }

 private:
  ContentObject object_;
};

// An opaque white rectangle over the box, painted first, under everything that the page draws.
void AddWhiteBackground(ContentObject content, const QSFixedRect& box) {
  OwnedContent path(HostContentBuilder_NewPath());
  // The segment takes a corner with a width and a height, not two corners, hence the differences.
  HostContentBuilder_AddPathSegment(path.get(), PathSegment::kRectangle, box.left, box.top,
                                    box.right - box.left, box.bottom - box.top, 0, 0);
  HostContentBuilder_SetPathPaintOp(path.get(), kPathFill);
  const OwnedContent gray(HostContentBuilder_ColorSpaceFromName("DeviceGray"));
  ContentGraphicStateRec white;
  white.set = kStateFillSpace | kStateFillColor;
  white.fillSpace = gray.get();
  // In DeviceGray, 1 is white and 0 is black.
  white.fill[0] = kFixedOne;
  HostContentBuilder_SetGraphicState(path.get(), &white);
  HostContentBuilder_AddElement(content, -1, path.get());
  // The path is let go only after the content has taken it. Had adding it raised, the guard would
  // still hold the path and give it up.
  path.release();
}

// Takes out each element that lies wholly outside the box. A failure ends the walk and leaves the
// rest as it is.
void RemoveElementsOutside(ContentObject content, const QSFixedRect& box) {
  for (int32_t i = 0;;) {
    const bool goOn = OrOnHostError<bool>(false, [&] {
      const ContentObject element = HostContentInspector_GetElement(content, i);
      if (!element) return false;
      QSFixedRect bounds, common;
      HostContentInspector_GetElementBBox(element, &bounds);
      // The index moves on only past an element that stays; after a removal the next element has
      // slid into the same index. An element that merely touches the box's edge counts as meeting
      // it and is kept.
      if (QFFixedRectIntersect(common, bounds, box)) {
        ++i;
      } else {
        HostContentBuilder_RemoveElement(content, i);
      }
      return true;
    });
    if (!goOn) return;
  }
}

// The page's drawing with a white background or without what lies outside the box, written as new
// objects in the destination: contents and resources are replaced by them.
void EditContent(CosDoc destination, CosObj& contents, CosObj& resources, const QSFixedRect& box,
                 bool whiteBackground, bool removeOutside) {
  // Contents and resources are read here and overwritten at the end, so an error in between leaves
  // the caller's two values unchanged. The background goes in before the trimming and survives it,
  // as it covers the box itself.
  const OwnedContent content(HostContentInspector_ContentFromObjects(contents, resources));
  if (whiteBackground) AddWhiteBackground(content.get(), box);
  if (removeOutside) RemoveElementsOutside(content.get(), box);
  HostContentBuilder_ContentToObjects(content.get(), kContentCompressed, destination, &contents,
                                      &resources);
}

// The page's annotations that would be drawn into its form, in page order.
std::vector<PDAnnot> AnnotationsToFlatten(PDPage page, bool skipHandler) {
  std::vector<PDAnnot> kept;
  for (int32_t i = 0, count = HostDocument_PageGetNumAnnots(page); i < count; ++i) {
    const PDAnnot annotation = HostDocument_PageGetAnnot(page, i);
    if (ShouldFlattenAnnot(page, annotation, skipHandler)) kept.push_back(annotation);
  }
  return kept;
}

struct FormOptions {
  bool whiteBackground = false;
  const QSFixedRect* box = nullptr;
  bool flatten = false;
  bool skipHandler = false;
};

CosObj QFPDFormFromPageImpl(CosDoc destination, PDPage page, CosObj pageDict,
                            const FormOptions& options, int32_t* flattened) {
  // Set before anything can fail, so that the early returns also leave a defined count.
  if (flattened) *flattened = 0;
  const CosDoc source =
      OrOnHostError<CosDoc>(nullptr, [&] { return HostObjects_GetDocument(pageDict); });
  const PDDoc doc = source ? OrOnHostError<PDDoc>(
                                 nullptr, [&] { return HostDocument_DocFromCosDocument(source); })
                           : nullptr;
  if (!HasPermmissionToBeSourceForCosAppearance(doc)) return {};

  // A host error anywhere within ends in the null object instead of reaching the caller.
  return OrOnHostError<CosObj>({}, [&]() -> CosObj {
    CosObj contents = HostObjects_DictGet(pageDict, Contents_K);
    const CosObj resources = PICosObjInheritedValue(pageDict, Resources_K, false);
    const CosObj group = PICosObjInheritedValue(pageDict, Group_K, false);
    // Annotations are reached through the page handle, so a form made from a bare dictionary never
    // has them.
    const bool flatten = options.flatten && page;
    const std::vector<PDAnnot> annotations =
        flatten ? AnnotationsToFlatten(page, options.skipHandler) : std::vector<PDAnnot>{};

    // The box comes from the first source at hand: the caller's, then the page's own, then the
    // dictionary's crop or media box. The letter size stays only for a dictionary with neither.
    QSFixedRect box = kLetter;
    if (options.box) {
      box = *options.box;
    } else if (page) {
      box = HostDocument_PageGetBBox(page);
      // The box grows to take in the annotations, which may lie beyond the page's drawing, and is
      // cut to the crop box afterwards. Drawing from 100 to 200 with an annotation from 150 to 650
      // gives 100 to 650, and a crop box ending at 612 leaves 100 to 612.
      for (const PDAnnot annotation : annotations) {
        const QSFixedRect rect = HostDocument_AnnotGetRect(annotation);
        box = {.left = std::min(box.left, rect.left),
               .top = std::max(box.top, rect.top),
               .right = std::max(box.right, rect.right),
               .bottom = std::min(box.bottom, rect.bottom)};
      }
      const QSFixedRect crop = HostDocument_PageGetCropBox(page);
      // A blank page has a box of no size.
      if (box.right <= box.left || box.top <= box.bottom) {
        box = crop;
      } else {
        QFFixedRectIntersect(box, QSFixedRect(box), crop);
      }
    } else {
      CosObj value = PICosObjInheritedValue(pageDict, CropBox_K, false);
      if (HostObjects_GetType(value) == CosType::kNull) {
        value = PICosObjInheritedValue(pageDict, MediaBox_K, false);
      }
      if (HostObjects_GetType(value) != CosType::kNull) box = CosArrayGetFixedRect(value);
    }

    CosObj copiedResources = resources;
    // Where the editing tables are unavailable, the contents are taken as they stand, without a
    // background or trimming. The caller's box still limits what shows, since it becomes the
    // form's BBox.
    if ((options.box || options.whiteBackground) && ContentEditingUsable()) {
      EditContent(destination, contents, copiedResources, box, options.whiteBackground,
                  options.box != nullptr);
    } else {
      // Without a copy of its resources, a form would draw without its fonts and images.
      copiedResources = PICosObjCopy(destination, resources, false, false);
      // A null copy means failure only if there was something to copy; a page without resources
      // goes on.
      if (HostObjects_GetType(resources) != CosType::kNull &&
          HostObjects_GetType(copiedResources) == CosType::kNull) {
        return {};
      }
    }

    CosObj annotationContents;
    if (!annotations.empty()) {
      // Flattening is handed the form's resources, so there has to be a dictionary even if the
      // page had none.
      if (HostObjects_GetType(copiedResources) != CosType::kDict) {
        copiedResources = HostObjects_NewDict(destination, kIndirect);
      }
      annotationContents = HostDocument_FlattenAnnotations(
          destination, page, annotations.data(), std::ssize(annotations), copiedResources);
    }
    if (flattened) *flattened = static_cast<int32_t>(annotations.size());

    // The null parts before and after the page's streams become "q" and "Q". Whatever the page
    // does to the matrix, clipping or colours is thus undone before the annotations are drawn.
    std::vector<CosObj> parts{CosObj{}};
    CollectContentStreams(contents, parts);
    parts.push_back(CosObj{});
    CollectContentStreams(annotationContents, parts);
    ContentList list(std::move(parts));

    const CosObj filters = HostObjects_NewArray(destination, kDirect);
    HostObjects_ArrayPut(filters, 0, HostObjects_NewName(destination, kDirect, FlateDecode_K));
    const CosObj attributes = HostObjects_NewDict(destination, kDirect);
    HostObjects_DictPut(attributes, Filter_K, filters);
    // The stream holds a bare pointer to the list. Declared after it, the stream is closed first
    // when both go out of scope.
    const OwnedStream composed(
        HostUtility_NewProcReadStream(ContentList::ContentListReadProc, &list));
    // The composed bytes are passed as decoded data, and the attributes name the filter under
    // which the new stream keeps them.
    const CosObj form =
        HostObjects_NewStream(destination, composed.get(), CosStreamForm::kDecoded, attributes);

    const auto name = [&](QSAtom atom) { return HostObjects_NewName(destination, kDirect, atom); };
    HostObjects_DictPut(form, Type_K, name(XObject_K));
    HostObjects_DictPut(form, Subtype_K, name(Form_K));
    PICosPutRect(destination, form, BBox_K, box);
    HostObjects_DictPut(form, FormType_K, HostObjects_NewInteger(destination, kDirect, 1));
    // The matrix takes its centre from the same box that was just stored as BBox; the two must
    // agree for the form to be centred on the origin.
    PICosPutMatrix(destination, form, Matrix_K, FormMatrix(box, page, pageDict));
    HostObjects_DictPut(form, Name_K, name(FRM_K));
    HostObjects_DictPut(form, Resources_K, copiedResources);
    if (HostObjects_GetType(group) != CosType::kNull) {
      HostObjects_DictPut(form, Group_K, HostObjects_CopyObject(group, destination));
    }
    return form;
  });
}

}  // namespace

CosObj QFPDFormFromPageEx(CosDoc destination, PDPage page, bool whiteBackground,
                          const QSFixedRect* box, bool flatten, int32_t* flattened) {
  // A host error here gives a null dictionary, so it does not escape to the caller.
  const CosObj dictionary =
      OrOnHostError<CosObj>({}, [&] { return HostDocument_PageGetObject(page); });
  return QFPDFormFromPageImpl(destination, page, dictionary,
                              {.whiteBackground = whiteBackground, .box = box, .flatten = flatten},
                              flattened);
}

CosObj QFPDFormFromPageExIgnoreLayer(CosDoc destination, PDPage page, bool whiteBackground,
                                     const QSFixedRect* box, bool flatten, int32_t* flattened) {
  const CosObj dictionary =
      OrOnHostError<CosObj>({}, [&] { return HostDocument_PageGetObject(page); });
  return QFPDFormFromPageImpl(
      destination, page, dictionary,
      {.whiteBackground = whiteBackground, .box = box, .flatten = flatten, .skipHandler = true},
      flattened);
}

CosObj QFPDFormFromPage(CosDoc destination, PDPage page) {
  return QFPDFormFromPageEx(destination, page, false, nullptr, false, nullptr);
}

CosObj QFPDFormFromCoPage(CosDoc destination, CosObj page) {
  // With no page handle, the box and the rotation are read from the dictionary, and nothing is
  // flattened.
  return QFPDFormFromPageImpl(destination, nullptr, page, {}, nullptr);
}

bool ShouldFlattenAnnot(PDPage, PDAnnot annotation, bool) {
  if ((HostDocument_AnnotGetFlags(annotation) & kHiddenFlags) != 0) return false;
  const CosObj dictionary = HostDocument_AnnotGetObject(annotation);
  if (!HostObjects_DictKnown(dictionary, Icons_K)) return false;
  if (HostObjects_DictKnown(dictionary, InReplyTo_K)) {
    const CosObj type = HostObjects_DictGet(dictionary, ReplyType_K);
    // A reply is drawn only if its type is a name other than R. A missing type counts as R, as PDF
    // has it by default, and so keeps the annotation out.
    return HostObjects_GetType(type) == CosType::kName && HostObjects_GetNameValue(type) != R_K;
  }
  // The host has no annotation handlers that could say otherwise.
  return true;
}

bool HasPermmissionToBeSourceForCosAppearance(PDDoc doc) {
  if (!doc) return true;
  const auto granted = [&](PermissionOperation operation) {
    return HostDocument_RequestPermission(doc, PermissionObject::kDocument, operation) ==
           PermissionStatus::kGranted;
  };
  // Either permission is enough; the second is asked for only when the first is refused.
  return granted(PermissionOperation::kCopy) || granted(PermissionOperation::kSecure);
}

std::string QFCreateWrapperContents(CosObj page, const char* name) {
  QSFixedRect box;
  QFCosGetCropBox(page, box);
  QSFixedMatrix m{.a = kFixedOne,
                  .b = 0,
                  .c = 0,
                  .d = kFixedOne,
                  .h = static_cast<QSFixed>(-(int64_t{box.left} + box.right) / 2),
                  .v = static_cast<QSFixed>(-(int64_t{box.top} + box.bottom) / 2)};
  int32_t rotation = QFCosGetGetRotate(page);
  if (rotation != 0) {
    // The matrix is inverted below, which reverses the sense of the turn, so 90 and 270 change
    // places. 180 is the same either way.
    if (rotation == 90) {
      rotation = 270;
    } else if (rotation == 270) {
      rotation = 90;
    }
    QFFixedMatrixRotate(&m, static_cast<int16_t>(rotation));
  }
  // Up to here the matrix takes the page's centre to the origin; the inverse puts a form centred
  // on the origin back onto the page. An unrotated letter page ends up with "1 0 0 1 306 396 cm".
  HostUtility_InvertFixedMatrix(&m, &m);

  std::string text = "q";
  for (const QSFixed value : {m.a, m.b, m.c, m.d, m.h, m.v}) {
    // Each number is rounded to the nearest whole one: 297.64 is written as 298. It also clears
    // the slight error of a half turn, as -0xFFFF comes out as -1.
    text += ' ' + std::to_string((int64_t{value} + 0x8000) >> 16);
  }
  text += " cm ";
  QFWriteEscapedName(text, HostKernel_AtomFromString(name));
  return text + " Do Q";
}

void QFWriteEscapedName(std::string& text, QSAtom name) {
  constexpr std::string_view kDelimiters = "#%()/<>[]{}";
  constexpr char kDigits[] = "0123456789ABCDEF";
  text += '/';
  for (const char c : std::string_view(HostKernel_AtomToString(name))) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes outside the printable range, the space, the delimiters and "#" itself are written as
    // "#" and two hex digits, so a reader gets the same name back. "A B" becomes "/A#20B".
    if (byte >= 0x21 && byte <= 0x7E && kDelimiters.find(c) == std::string_view::npos) {
      text += c;
    } else {
      text.append({'#', kDigits[byte >> 4], kDigits[byte & 0xF]});
    }
  }
}

CosObj QFPDFormMakeStampAppearance(CosObj form, int32_t rotation, const QSFixedMatrix* extra) {
  QSFixedMatrix m;
  PICosGetMatrix(form, Matrix_K, m);
  QSFixedRect box;
  PICosGetRect(form, BBox_K, box);
  // The form's own matrix acts first, then the turn, then the extra matrix. The sign is reversed
  // because the rotation runs counter-clockwise for positive angles.
  QFFixedMatrixRotate(&m, static_cast<int16_t>(-rotation));
  if (extra) HostUtility_ConcatFixedMatrix(&m, extra, &m);
  QSFixedRect turned;
  HostUtility_TransformFixedRect(&turned, &m, &box);
  // The shift comes last, as it depends on where the earlier steps have put the box. With an
  // identity matrix, a box of 200 by 100 turned by 90 spans 0 to 100 across and about -200 to 0
  // upward, so it is raised by 200.
  QFFixedMatrixTranslate(m, -turned.left, -turned.bottom);
  PICosPutMatrix(HostObjects_GetDocument(form), form, Matrix_K, m);
  // The same form, changed in place; a second call would turn it further.
  return form;
}
