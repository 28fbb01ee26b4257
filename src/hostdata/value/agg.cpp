// Making, copying, comparing and releasing tagged values, and the accessors.
#include "hostdata/value/agg.h"

#include <algorithm>

#include "foundation/host_error.h"
#include "hostdata/cos/colors.h"
#include "tezra/host/document.h"
#include "tezra/host/utility.h"

// Builds, copies, compares and hands out the payload of a tagged value. The constructors choose
// the payload's alternative by its index, and the accessors go through As, which converts in place
// and makes sure that the wanted alternative is there before a reference to it is given out.
// Ownership lies mostly in the payload types: pages are counted, containers are copied deeply, and
// streams share a holder. The value itself therefore only has to take care of the order of steps
// when one value is assigned to another that may contain it.
CAgg::CPDActionClipboardData::~CPDActionClipboardData() {
  if (owned_) IgnoreErrors([&] { HostDocument_DestroyActionClipboardData(data_); });
}

CAgg::CStmHolder::~CStmHolder() {
  if (closeFlag && stream) HostUtility_CloseStream(stream);
}

// Copying a PageRef comes through here as well, so each copy holds a reference of its own.
CAgg::PageRef::PageRef(PDPage page) : page(page) {
  if (page) HostDocument_RetainPage(page);
}

CAgg::PageRef::~PageRef() {
  // A PageRef that was moved from holds null, so its reference is released only once, by the new
  // holder.
  if (page) HostDocument_ReleasePage(page);
}

// Only the payload is copied. The target document stays null in the new value, as it belongs to a
// conversion running on the other one.
CAgg::CAgg(const CAgg& other) : value_(other.value_) {}
// Moving leaves the other variant on its old type with an emptied payload, for a container a null
// pointer. Making it void keeps a later access from following that pointer.
CAgg::CAgg(CAgg&& other) noexcept : value_(std::move(other.value_)) { other.value_ = {}; }
CAgg::CAgg(const CosObj& object) : value_(std::in_place_index<kCosObj>, object) {}
CAgg::CAgg(const CCosObjShadow& shadow) : value_(std::in_place_index<kCCosObjShadow>, shadow) {}
CAgg::CAgg(CosDoc document) : value_(std::in_place_index<kCosDoc>, document) {}
CAgg::CAgg(PDPage page) : value_(std::in_place_index<kPDPage>, page) {}
CAgg::CAgg(PDDoc doc) : value_(std::in_place_index<kPDDoc>, doc) {}
CAgg::CAgg(QSStm stream, uint16_t closeFlag)
    : value_(std::in_place_index<kQSStm>, std::make_shared<CStmHolder>(stream, closeFlag != 0)) {}
CAgg::CAgg(const CQSText& text) : value_(std::in_place_index<kCQSText>, text) {}
CAgg::CAgg(TZConstStr str)
    : value_(std::in_place_index<kTZStr>,
             str ? TZStrCopyImpl(str) : TZStrNewImpl("", TZEncoding::kPdfDoc)) {}
CAgg::CAgg(PDActionClipboardData data)
    : value_(std::in_place_index<kPDActionClipboardData>, new CPDActionClipboardData(data)) {}
// The atom is resolved now; the value keeps the plain atom.
CAgg::CAgg(const CLazyAtom& atom) : value_(std::in_place_index<kQSAtom>, QSAtom(atom)) {}
CAgg::CAgg(int32_t number) : value_(std::in_place_index<kQSInt32>, number) {}
CAgg::CAgg(double number) : value_(std::in_place_index<kDouble>, number) {}
CAgg::CAgg(const PDColorValueRec& color) : value_(std::in_place_index<kPDColorValueRec>, color) {}
CAgg::CAgg(const QSTimeRec& time) : value_(std::in_place_index<kQSTimeRec>, time) {}
CAgg::CAgg(const QSFixedPoint& point) : value_(std::in_place_index<kFixedPoint>, point) {}
CAgg::CAgg(const QSFixedRect& rect) : value_(std::in_place_index<kFixedRect>, rect) {}
CAgg::CAgg(const CFPRect& rect) : value_(std::in_place_index<kCFPRect>, rect) {}
CAgg::CAgg(const QSFixedQuad& quad) : value_(std::in_place_index<kFixedQuad>, quad) {}
CAgg::CAgg(const QSFixedMatrix& matrix) : value_(std::in_place_index<kFixedMatrix>, matrix) {}
CAgg::CAgg(QVIcon icon) : value_(std::in_place_index<kQVIcon>, icon) {}
CAgg::CAgg(const PDTextSelectRangeRec& range)
    : value_(std::in_place_index<kPDTextSelectRangeRec>, range) {}

CAgg& CAgg::operator=(const CAgg& other) {
  // The copy is made before the old payload goes, which may own `other`.
  if (this != &other) value_ = Payload(other.value_);
  return *this;
}

CAgg& CAgg::operator=(CAgg&& other) noexcept {
  if (this != &other) {
    // The other value may be an entry of this one's own container, as in v =
    // std::move(v.toVector()[0]). The payload is taken out to a local first, because replacing
    // value_ destroys that container and the entry with it.
    Payload moved = std::move(other.value_);
    other.value_ = {};
    value_ = std::move(moved);
  }
  return *this;
}

namespace {

// Serves the types without an overload of their own below, such as numbers, atoms and documents.
// Doubles compare exactly, so a NaN differs even from itself.
template <class T>
bool Same(const T& a, const T& b) {
  return a == b;
}

bool Same(std::monostate, std::monostate) { return true; }
bool Same(const CosObj& a, const CosObj& b) { return HostObjects_Equal(a, b); }
bool Same(const CAgg::Annot& a, const CAgg::Annot& b) {
  return HostDocument_AnnotsEqual(a.annot, b.annot);
}
bool Same(const CAgg::PageRef& a, const CAgg::PageRef& b) {
  // Null equals only null, and the host is not asked about a null page.
  if (!a.page || !b.page) return a.page == b.page;
  // Two handles count as the same page when document and page number agree, even if the handles
  // differ.
  return HostDocument_PageGetDocument(a.page) == HostDocument_PageGetDocument(b.page) &&
         HostDocument_GetPageNumber(a.page) == HostDocument_GetPageNumber(b.page);
}
bool Same(const CQSText& a, const CQSText& b) { return a.compare(b.get()) == 0; }
bool Same(const CTZStr& a, const CTZStr& b) { return TZStrCmp(a.get(), b.get()) == 0; }
bool Same(const CCosObjShadow& a, const CCosObjShadow& b) {
  return HostObjects_Equal(a.getCosObj(), b.getCosObj());
}
bool Same(const PDColorValueRec& a, const PDColorValueRec& b) {
  return QFPDColorValueEqual(&a, &b);
}
bool Same(const CAgg::Stream& a, const CAgg::Stream& b) { return a->stream == b->stream; }
// Copies of one value share a holder and are equal; two values made separately are not, whatever
// their data.
bool Same(const CAgg::Clipboard& a, const CAgg::Clipboard& b) { return a.holder == b.holder; }
bool Same(const CAgg::Boxed<CAgg::Map>& a, const CAgg::Boxed<CAgg::Map>& b) {
  // Both maps are sorted, so walking them side by side is enough, and the order of insertion plays
  // no part. Given both ends, std::equal also finds maps of different size unequal: {a: 1} differs
  // from {a: 1, b: 2}. Entries that are containers come back through CAgg's operator==.
  return std::equal(a.p->begin(), a.p->end(), b.p->begin(), b.p->end(),
                    [](const auto& x, const auto& y) {
                      return TZStrCmp(x.first.get(), y.first.get()) == 0 && x.second == y.second;
                    });
}
bool Same(const CAgg::Boxed<CAgg::AtomMap>& a, const CAgg::Boxed<CAgg::AtomMap>& b) {
  return *a.p == *b.p;
}
bool Same(const CAgg::Boxed<CAgg::Vector>& a, const CAgg::Boxed<CAgg::Vector>& b) {
  return *a.p == *b.p;
}

}  // namespace

bool CAgg::operator==(const CAgg& other) const {
  // Nothing is converted for a comparison: the int32 1 and the double 1.0 are unequal. Equal
  // indexes also guarantee that the get_if below finds its payload.
  if (value_.index() != other.value_.index()) return false;
  return std::visit(
      [&](const auto& mine) {
        return Same(mine, *std::get_if<std::decay_t<decltype(mine)>>(&other.value_));
      },
      value_);
}

bool CAgg::isCollectionTypeEmpty() const {
  if (const auto* map = std::get_if<kMap>(&value_)) return map->p->empty();
  if (const auto* map = std::get_if<kQSAtomMap>(&value_)) return map->p->empty();
  return false;
}

// A conversion always ends in the type that it was asked for alone, but a value can still be
// left in another one when a host error ends it half-way.
template <CAgg::CAggType type>
auto& CAgg::As() {
  convert(type);
  // A default payload takes the place of whatever was left, so that std::get cannot throw.
  if (getType() != type) value_.emplace<type>();
  return std::get<type>(value_);
}

CosObj& CAgg::toCosObj(CosDoc document) {
  // The document is set only while the conversion runs. The reference returned points into the
  // payload and does not depend on it.
  const ScopedValue target(targetDoc_, document);
  return As<kCosObj>();
}

CCosObjShadow& CAgg::toCCosObjShadow(CosDoc document) {
  const ScopedValue target(targetDoc_, document);
  return As<kCCosObjShadow>();
}

CosDoc& CAgg::toCosDoc() { return As<kCosDoc>(); }
PDAnnot& CAgg::toPDAnnot() { return As<kPDAnnot>().annot; }
// A page stored through this reference is not retained, yet the value releases it in the end, so
// the caller has to balance the references of the old page and the new.
PDPage& CAgg::toPDPage() { return As<kPDPage>().page; }
PDDoc& CAgg::toPDDoc() { return As<kPDDoc>(); }
QVIcon& CAgg::toQVIcon() { return As<kQVIcon>(); }

QSStm& CAgg::toQSStm() {
  Stream& holder = As<kQSStm>();
  // A defaulted payload is an empty pointer; a holder with a null stream gives the returned
  // reference something to point to.
  if (!holder) holder = std::make_shared<CStmHolder>(nullptr, false);
  return holder->stream;
}

QSStm& CAgg::toQSStm(uint16_t closeFlag) {
  QSStm& stream = toQSStm();
  // The flag lies in the shared holder, so it changes for every copy of this value as well; 0
  // turns the closing off.
  std::get<kQSStm>(value_)->closeFlag = closeFlag != 0;
  return stream;
}

CQSText& CAgg::toCQSText() { return As<kCQSText>(); }

TZStr& CAgg::toTZStr() {
  CTZStr& str = As<kTZStr>();
  if (!str) str = CTZStr("", TZEncoding::kPdfDoc);
  // The record stays the value's; the reference lets callers replace it.
  return *reinterpret_cast<TZStr*>(&str);
}

PDActionClipboardData& CAgg::toPDActionClipboardData(uint16_t keep) {
  CPDActionClipboardData* holder = As<kPDActionClipboardData>().holder;
  if (keep) holder->keep();
  return holder->data();
}

QSAtom& CAgg::toQSAtom() { return As<kQSAtom>(); }
QSBool& CAgg::toQSBool() { return As<kQSBool>(); }
int32_t& CAgg::toQSInt32() { return As<kQSInt32>(); }
double& CAgg::todouble() { return As<kDouble>(); }
PDColorValueRec& CAgg::toPDColorValueRec() { return As<kPDColorValueRec>(); }
QSTimeRec& CAgg::toQSTimeRec() { return As<kQSTimeRec>(); }
QSFixedPoint& CAgg::toFixedPoint() { return As<kFixedPoint>(); }
QSFixedRect& CAgg::toFixedRect() { return As<kFixedRect>(); }
QSFixedQuad& CAgg::toFixedQuad() { return As<kFixedQuad>(); }
QSFixedMatrix& CAgg::toFixedMatrix() { return As<kFixedMatrix>(); }
PDTextSelectRangeRec& CAgg::toPDTextSelectRangeRec() { return As<kPDTextSelectRangeRec>(); }
CFPRect& CAgg::toCFPRect() { return As<kCFPRect>(); }
// The container lies behind a pointer that each Boxed constructor but the move fills, and a CAgg
// that was moved from is void, so the pointer is set here.
CAgg::Map& CAgg::toMap() { return *As<kMap>().p; }
CAgg::AtomMap& CAgg::toQSAtomMap() { return *As<kQSAtomMap>().p; }
CAgg::Vector& CAgg::toVector() { return *As<kVector>().p; }
