// CAgg, the tagged value through which script values, cabinets and PDF objects become one another.
//
// A value holds one of 27 kinds of host data. A consumer asks for the kind that it needs, and the
// value converts itself in place: its current type picks the first acceptable target in its own
// order of preference, and when none fits it takes the default of the first acceptable type. There
// is no conversion error; host errors raised on the way pass to the caller's frame.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/geometry.h"
#include "foundation/lazy_atom.h"
#include "foundation/str_class.h"
#include "foundation/text.h"
#include "hostdata/cos/shadow.h"
#include "tezra/host/documents.h"

// A host icon.
using QVIcon = void*;

class CAgg {
 public:
  // The numbers are fixed: type lists, masks and stored forms use them.
  enum CAggType : uint32_t {
    kVoid = 0,
    kCosObj = 1,
    kCosDoc = 2,
    kPDAnnot = 3,
    kPDPage = 4,
    kPDDoc = 5,
    kCQSText = 6,
    kTZStr = 7,
    kQSAtom = 8,
    kQSInt32 = 9,
    kQSBool = 10,
    kDouble = 11,
    kPDColorValueRec = 12,
    kQSTimeRec = 13,
    kFixedRect = 14,
    kFixedPoint = 15,
    kFixedQuad = 16,
    kFixedMatrix = 17,
    kCCosObjShadow = 18,
    kMap = 19,
    kQSAtomMap = 20,
    kVector = 21,
    kQSStm = 22,
    kPDActionClipboardData = 23,
    kQVIcon = 24,
    kPDTextSelectRangeRec = 25,
    kCFPRect = 26,
  };
  static constexpr size_t kTypeCount = 27;
  // The types that a conversion accepts; entry 0 is always set before a conversion runs.
  using Mask = std::array<bool, kTypeCount>;

  using Map = std::map<CTZStr, CAgg, CTZStrLessNumbersFirst>;
  using AtomMap = std::map<QSAtom, CAgg>;
  using Vector = std::vector<CAgg>;

  // Reference-counted holders, deleted through their virtual destructor at the last release.
  class CVoidStarRefCnt {
   public:
    CVoidStarRefCnt() = default;
    CVoidStarRefCnt(const CVoidStarRefCnt&) = delete;
    CVoidStarRefCnt& operator=(const CVoidStarRefCnt&) = delete;
    virtual ~CVoidStarRefCnt() = default;

    void acquire() { ++count_; }
    void release() {
      if (--count_ == 0) delete this;
    }

   private:
    int32_t count_ = 1;
  };

  // Owns copied action data, which it destroys with the last reference.
  class CPDActionClipboardData : public CVoidStarRefCnt {
   public:
    explicit CPDActionClipboardData(PDActionClipboardData data) : data_(data) {}
    ~CPDActionClipboardData() override;

    PDActionClipboardData& data() { return data_; }
    // Leaves the data to the caller, who destroys it.
    void keepData() { kept_ = true; }

   private:
    PDActionClipboardData data_;
    bool kept_ = false;
  };

  // A stream and whether it is closed when the last value that shares it lets go. Copies of a value
  // share one holder, so the stream is closed once, and only after no copy can use it any more.
  struct CStmHolder {
    CStmHolder(QSStm stream, bool closeFlag) : stream(stream), closeFlag(closeFlag) {}
    CStmHolder(const CStmHolder&) = delete;
    CStmHolder& operator=(const CStmHolder&) = delete;
    ~CStmHolder();

    QSStm stream;
    bool closeFlag;
  };

  CAgg() = default;
  CAgg(const CAgg& other);
  CAgg(CAgg&& other) noexcept;
  explicit CAgg(const CosObj& object);
  explicit CAgg(const CCosObjShadow& shadow);
  explicit CAgg(CosDoc document);
  // Adds a reference to the page; null is allowed.
  explicit CAgg(PDPage page);
  explicit CAgg(PDDoc doc);
  // With the flag set, the stream is closed when the last value that holds it goes.
  CAgg(QSStm stream, uint16_t closeFlag);
  explicit CAgg(const CQSText& text);
  // Copies the record, which stays the caller's.
  explicit CAgg(TZConstStr str);
  // Takes the data over.
  explicit CAgg(PDActionClipboardData data);
  explicit CAgg(const CLazyAtom& atom);
  explicit CAgg(int32_t number);
  explicit CAgg(double number);
  explicit CAgg(const PDColorValueRec& color);
  explicit CAgg(const QSTimeRec& time);
  explicit CAgg(const QSFixedPoint& point);
  explicit CAgg(const QSFixedRect& rect);
  explicit CAgg(const CFPRect& rect);
  explicit CAgg(const QSFixedQuad& quad);
  explicit CAgg(const QSFixedMatrix& matrix);
  explicit CAgg(QVIcon icon);
  explicit CAgg(const PDTextSelectRangeRec& range);

  // Deep: containers are copied at every level. Assigning a value one of its own entries is safe.
  CAgg& operator=(const CAgg& other);
  CAgg& operator=(CAgg&& other) noexcept;
  ~CAgg() = default;

  CAggType getType() const { return static_cast<CAggType>(value_.index()); }

  // Texts compare without case; PDF objects and shadows by identity; containers entry by entry.
  bool operator==(const CAgg& other) const;

  // True only for a map or an atom map without entries.
  bool isCollectionTypeEmpty() const;

  // Conversions. A value already of an accepted type stays as it is, except a PDF object or a
  // shadow, which may have to move into the target document.
  void convert(CAggType type);
  void convert(std::initializer_list<CAggType> types);
  void convert(const std::vector<CAggType>& types);
  void convert(Mask mask);
  // Into any type but those listed, when the value has one of them.
  void convertAway(std::initializer_list<CAggType> types);
  void convertAway(const std::vector<CAggType>& types);
  // Turns every PDF object, at any depth, into a shadow and every stream into a string.
  void makeIndependent();

  // The accessors convert first. What they give stays valid until the value changes type.

  // Objects are made in, or copied into, the document; without one, none is made.
  CosObj& toCosObj(CosDoc document = nullptr);
  CCosObjShadow& toCCosObjShadow(CosDoc document = nullptr);
  CCosObjShadow* toCCosObjShadowPtr(CosDoc document = nullptr) {
    return &toCCosObjShadow(document);
  }
  CosDoc& toCosDoc();
  PDAnnot& toPDAnnot();
  // The value keeps its reference to the page.
  PDPage& toPDPage();
  PDDoc& toPDDoc();
  QVIcon& toQVIcon();
  QSStm& toQSStm();
  QSStm& toQSStm(uint16_t closeFlag);
  CQSText& toCQSText();
  // The value keeps the record.
  TZStr& toTZStr();
  // With `keep` set, the data also outlives every value that holds it.
  PDActionClipboardData& toPDActionClipboardData(uint16_t keep = 0);
  QSAtom& toQSAtom();
  QSBool& toQSBool();
  int32_t& toQSInt32();
  double& todouble();
  PDColorValueRec& toPDColorValueRec();
  QSTimeRec& toQSTimeRec();
  QSFixedPoint& toFixedPoint();
  QSFixedRect& toFixedRect();
  QSFixedQuad& toFixedQuad();
  QSFixedMatrix& toFixedMatrix();
  PDTextSelectRangeRec& toPDTextSelectRangeRec();
  CFPRect& toCFPRect();
  Map& toMap();
  AtomMap& toQSAtomMap();
  Vector& toVector();
  Map* toMapPtr() { return &toMap(); }
  AtomMap* toQSAtomMapPtr() { return &toQSAtomMap(); }
  Vector* toVectorPtr() { return &toVector(); }

  // Entries. A missing one is made void; the value first becomes a container of the key's kind.
  // The reference stays valid until the container changes.
  CAgg& operator[](int32_t index);
  CAgg& operator[](const CTZStr& key);
  CAgg& operator[](TZConstStr key);
  CAgg& operator[](const char* key);
  CAgg& operator[](QSAtom atom);

  // Key tests: never convert and never insert; false for anything but a map or an atom map.
  bool has(QSAtom atom) const;
  bool has(TZConstStr key) const;
  bool has(const char* key) const;
  bool hasSameValue(QSAtom atom, const CAgg& value);
  bool hasSameAtomValue(QSAtom atom, QSAtom value);
  void remove(QSAtom atom);
  void remove(const CTZStr& key);

  // Convert the container, then each element or entry.
  Vector& toVectorOf(std::initializer_list<CAggType> types);
  Map& toMapOf(std::initializer_list<CAggType> types);
  AtomMap& toQSAtomMapOf(std::initializer_list<CAggType> types);

  // The flat form: key, value, key, value. A last key without a value is dropped.
  Vector& map2VectorPERLStyle();
  Map& vector2MapPERLStyle();
  AtomMap& vector2QSAtomMapPERLStyle();
  // Groups of `size` elements, at least 1, the last one holding the rest; and back.
  Vector& splitVector(int32_t size);
  Vector& joinVector();

  // On equal keys the other side wins; `deep` merges maps within maps.
  void combine(const Map& other, bool deep);
  void combine(const AtomMap& other, bool deep);
  void combine(CAgg& other, bool deep);
  // Keeps the entries that the other has with an equal value.
  void intersect(const Map& other);
  void intersect(const AtomMap& other);
  void intersect(CAgg& other);
  // Drops the entries that the other has with an equal value; `deep` takes maps within maps apart.
  void difference(const Map& other, bool deep);
  void difference(const AtomMap& other, bool deep);
  void difference(CAgg& other, bool deep);

  // The payloads, in type order. Each owns what the value owns.
  struct Annot {
    PDAnnot annot;
  };
  class PageRef {
   public:
    // Adds a reference to the page.
    explicit PageRef(PDPage page = nullptr);
    // Takes over the reference that acquiring the page gave.
    static PageRef Adopt(PDPage page) { return PageRef(page, 0); }
    PageRef(const PageRef& other) : PageRef(other.page) {}
    PageRef(PageRef&& other) noexcept : page(std::exchange(other.page, nullptr)) {}
    PageRef& operator=(PageRef other) noexcept {
      std::swap(page, other.page);
      return *this;
    }
    ~PageRef();

    PDPage page;

   private:
    PageRef(PDPage page, int) : page(page) {}
  };
  // A container that is copied deeply.
  template <class T>
  class Boxed {
   public:
    Boxed() : p(std::make_unique<T>()) {}
    explicit Boxed(T contents) : p(std::make_unique<T>(std::move(contents))) {}
    Boxed(const Boxed& other) : p(std::make_unique<T>(*other.p)) {}
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(const Boxed&) = delete;
    Boxed& operator=(Boxed&&) noexcept = default;

    std::unique_ptr<T> p;
  };
  using Stream = std::shared_ptr<CStmHolder>;
  class Clipboard {
   public:
    // A holder without data.
    Clipboard() : holder(new CPDActionClipboardData(nullptr)) {}
    explicit Clipboard(CPDActionClipboardData* holder) : holder(holder) {}
    Clipboard(const Clipboard& other) : holder(other.holder) { holder->acquire(); }
    Clipboard& operator=(Clipboard other) noexcept {
      std::swap(holder, other.holder);
      return *this;
    }
    ~Clipboard() { holder->release(); }

    CPDActionClipboardData* holder;
  };
  using Payload =
      std::variant<std::monostate, CosObj, CosDoc, Annot, PageRef, PDDoc, CQSText, CTZStr, QSAtom,
                   int32_t, QSBool, double, PDColorValueRec, QSTimeRec, QSFixedRect, QSFixedPoint,
                   QSFixedQuad, QSFixedMatrix, CCosObjShadow, Boxed<Map>, Boxed<AtomMap>,
                   Boxed<Vector>, Stream, Clipboard, QVIcon, PDTextSelectRangeRec, CFPRect>;

  // For the conversion rules: the payload of the current type, and a new one.
  template <CAggType type>
  auto& payload() {
    return std::get<type>(value_);
  }
  template <CAggType type, class... Arguments>
  void become(Arguments&&... arguments) {
    value_.emplace<type>(std::forward<Arguments>(arguments)...);
  }
  void set(Payload value) { value_ = std::move(value); }
  // Where conversions make PDF objects; null unless a toCosObj or toCCosObjShadow is running.
  CosDoc targetDoc() const { return targetDoc_; }

 private:
  template <CAggType type>
  auto& As();

  Payload value_;
  CosDoc targetDoc_ = nullptr;
};
