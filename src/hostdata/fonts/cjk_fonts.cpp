// The CJK descendant fonts.
#include "hostdata/fonts/cjk_fonts.h"

#include <span>
#include <string_view>

#include "hostdata/fonts/font_store.h"
#include "tezra/host/kernel.h"

namespace {

// The registry of the standard character collections.
constexpr std::string_view kCollectionRegistry = "Adobe";

// A run of CIDs, both ends included, that share one width in thousandths of the font size. A row
// with equal ends stands for a single CID and is written in another form.
struct WidthRow {
  int16_t first, last, width;
};

// The numbers and names that one font's descriptor is filled from. The views point at constant
// arrays and literals with static lifetime, so copying a row is cheap and nothing is owned.
struct Descriptor {
  const char* name;
  int32_t ascent, capHeight, descent, flags, stemV, xHeight;
  int32_t box[4];
  std::string_view panose;  // Empty for none.
  std::span<const WidthRow> widths;
};

// In these tables the rows ascend and do not overlap. CIDs between rows, such as 6 to 229 here,
// are left to the default width.
constexpr WidthRow kKakuGoWidths[] = {{1, 2, 278},     {3, 3, 355},     {4, 5, 556},
                                      {230, 230, 556}, {231, 632, 500}, {8718, 8719, 500}};
constexpr WidthRow kMinchoWidths[] = {{1, 1, 250},     {2, 2, 333},     {3, 3, 408},
                                      {229, 229, 444}, {230, 632, 500}, {8718, 8719, 500}};
constexpr WidthRow kMHeiWidths[] = {{1, 2, 278},   {3, 3, 355},    {4, 5, 556},
                                    {96, 96, 737}, {97, 98, 1000}, {13648, 13742, 500}};
constexpr WidthRow kMSungWidths[] = {{1, 2, 250},   {3, 3, 408},    {4, 4, 668},
                                     {97, 97, 980}, {98, 98, 1000}, {13648, 13742, 500}};
constexpr WidthRow kSTSongWidths[] = {{1, 1, 207},      {2, 2, 270},       {3, 3, 342},
                                      {814, 939, 500},  {7714, 7714, 723}, {7715, 7715, 1000},
                                      {7716, 7716, 500}};
constexpr WidthRow kMyeongJoWidths[] = {{1, 1, 333},   {2, 3, 416},     {4, 4, 833},
                                        {97, 97, 500}, {98, 100, 1000}, {8094, 8190, 500}};
constexpr WidthRow kGoThicWidths[] = {{1, 1, 333},   {2, 3, 416},      {4, 4, 833},
                                      {99, 99, 963}, {100, 100, 1000}, {8094, 8190, 500}};

// The length 12 is spelled out because the bytes include zeros; built from the bare literal, the
// view would end at the first zero and hold 5 bytes.
constexpr Descriptor kKakuGo{
    "HeiseiKakuGo-W5",
    752,
    737,
    -221,
    4,
    114,
    553,
    {-92, -250, 1010, 922},
    std::string_view("\x08\x01\x02\x0B\x06\x00\x00\x00\x00\x00\x00\x00", 12),
    kKakuGoWidths};
constexpr Descriptor kMincho{
    "HeiseiMin-W3",
    723,
    709,
    -241,
    6,
    69,
    450,
    {-123, -257, 1001, 910},
    std::string_view("\x01\x05\x02\x02\x04\x00\x00\x00\x00\x00\x00\x00", 12),
    kMinchoWidths};
constexpr Descriptor kMHei{"MHei-Medium",          752, 737,        -271, 6, 58, 553,
                           {-45, -250, 1015, 887}, {},  kMHeiWidths};
constexpr Descriptor kMSung{"MSung-Light",           752, 737,         -271, 6, 58, 553,
                            {-160, -249, 1015, 888}, {},  kMSungWidths};
constexpr Descriptor kSTSong{"STSong-Light",         752, 737,          -271, 6, 58, 553,
                             {-25, -254, 1000, 880}, {},  kSTSongWidths};
constexpr Descriptor kMyeongJo{
    "HYSMyeongJo-Medium", 752, 737, -271, 6, 58, 553, {0, -148, 1001, 880}, {}, kMyeongJoWidths};
constexpr Descriptor kGoThic{"HYGoThic-Medium",     752, 737,          -271, 6, 58, 553,
                             {-6, -145, 1003, 880}, {},  kGoThicWidths};

// One character collection and its choice of two descriptors. The name is compared with the full
// Type0 name, CMap part included, not with the descendant's name.
struct Collection {
  const char* ordering;
  int32_t supplement;
  const char* firstFontName;  // The Type0 name that chooses the first descriptor.
  const Descriptor* first;
  const Descriptor* other;
};

// For example, HeiseiKakuGo-W5-UniJIS-UCS2-H takes kKakuGo, and every other name given for Japan1
// takes kMincho.
constexpr Collection kJapan1{"Japan1", 2, "HeiseiKakuGo-W5-UniJIS-UCS2-H", &kKakuGo, &kMincho};
constexpr Collection kCNS1{"CNS1", 0, "MSung-Light-UniCNS-UCS2-H", &kMSung, &kMHei};
// With a single descriptor there is nothing to choose, so the name is null and both pointers
// agree.
constexpr Collection kGB1{"GB1", 2, nullptr, &kSTSong, &kSTSong};
constexpr Collection kKorea1{"Korea1", 1, "HYSMyeongJo-Medium-UniKS-UCS2-H", &kMyeongJo, &kGoThic};

QSAtom Atom(const char* text) { return HostKernel_AtomFromString(text); }
CosObj Name(const char* text) { return HostObjects_NewName(nullptr, kDirect, Atom(text)); }
CosObj Integer(int32_t value) { return HostObjects_NewInteger(nullptr, kDirect, value); }

// Passes the length along, so that zero bytes inside the Panose data survive.
CosObj String(CosDoc document, std::string_view bytes) {
  return HostObjects_NewString(document, kDirect, bytes.data(), bytes.size());
}

void Put(CosObj dictionary, const char* key, CosObj value) {
  HostObjects_DictPut(dictionary, Atom(key), value);
}

// Puts at the index equal to the length, one past the last element, which makes the array one
// longer.
void Append(CosObj array, CosObj value) {
  HostObjects_ArrayPut(array, HostObjects_ArrayLength(array), value);
}

// Builds the tree from the inside out: each inner dictionary or array is filled and then put into
// its holder. A host error on the way leaves the resources dictionary untouched, since it is read
// here just for its document.
CosObj NewDescendantFonts(CosObj resources, QSAtom fullName, const Collection& collection) {
  // Atoms are unique for their text, so comparing them compares the names.
  const bool first = collection.firstFontName && Atom(collection.firstFontName) == fullName;
  const Descriptor& font =
      first || !collection.firstFontName ? *collection.first : *collection.other;
  const CosDoc document = HostObjects_GetDocument(resources);
  // The store's descendant name wins, and the descriptor's own name serves when the store has
  // none. The metrics come from the descriptor chosen above in either case.
  const QSAtom descendant = GetDescendantFontName(fullName) != kNullAtom
                                ? GetDescendantFontName(fullName)
                                : Atom(font.name);
  const CosObj fonts = HostObjects_NewArray(document, kDirect);
  const CosObj cidFont = HostObjects_NewDict(document, kDirect);
  Put(cidFont, "Type", Name("Font"));
  Put(cidFont, "Subtype", Name("CIDFontType0"));
  Put(cidFont, "BaseFont", HostObjects_NewName(nullptr, kDirect, descendant));

  const CosObj descriptor = HostObjects_NewDict(document, kDirect);
  Put(descriptor, "Type", Name("FontDescriptor"));
  // Must be the same name as BaseFont, as PDF requires of a CIDFont and its descriptor.
  Put(descriptor, "FontName", HostObjects_NewName(nullptr, kDirect, descendant));
  Put(descriptor, "ItalicAngle", Integer(0));
  const CosObj box = HostObjects_NewArray(document, kDirect);
  for (const int32_t side : font.box) Append(box, Integer(side));
  Put(descriptor, "FontBBox", box);
  const CosObj style = HostObjects_NewDict(document, kDirect);
  // Fonts without Panose data still get a Style dictionary, an empty one.
  if (!font.panose.empty()) Put(style, "Panose", String(document, font.panose));
  Put(descriptor, "Style", style);
  Put(descriptor, "Ascent", Integer(font.ascent));
  Put(descriptor, "CapHeight", Integer(font.capHeight));
  Put(descriptor, "Descent", Integer(font.descent));
  Put(descriptor, "Flags", Integer(font.flags));
  Put(descriptor, "StemV", Integer(font.stemV));
  Put(descriptor, "XHeight", Integer(font.xHeight));
  Put(cidFont, "FontDescriptor", descriptor);

  // Names the collection that gives the CIDs their meaning. It has to agree with the CMap of the
  // Type0 font, or the codes would select other characters.
  const CosObj systemInfo = HostObjects_NewDict(document, kDirect);
  Put(systemInfo, "Registry", String(document, kCollectionRegistry));
  Put(systemInfo, "Ordering", String(document, collection.ordering));
  Put(systemInfo, "Supplement", Integer(collection.supplement));
  Put(cidFont, "CIDSystemInfo", systemInfo);
  // Applies to each CID that the W array below does not list.
  Put(cidFont, "DW", Integer(1000));

  const CosObj widths = HostObjects_NewArray(document, kDirect);
  for (const WidthRow& row : font.widths) {
    Append(widths, Integer(row.first));
    // W allows two forms: a first CID with an array of widths, or first, last and one width. The
    // rows {1, 2, 278} and {3, 3, 355} thus become 1 2 278 3 [355].
    if (row.first == row.last) {
      const CosObj single = HostObjects_NewArray(document, kDirect);
      Append(single, Integer(row.width));
      Append(widths, single);
    } else {
      Append(widths, Integer(row.last));
      Append(widths, Integer(row.width));
    }
  }
  Put(cidFont, "W", widths);
  // A Type0 font has exactly one descendant, so slot 0 is the whole array.
  HostObjects_ArrayPut(fonts, 0, cidFont);
  return fonts;
}

}  // namespace

CosObj NewJapan1DescendantFonts(CosObj resources, QSAtom fullName) {
  return NewDescendantFonts(resources, fullName, kJapan1);
}

CosObj NewCNS1DescendantFonts(CosObj resources, QSAtom fullName) {
  return NewDescendantFonts(resources, fullName, kCNS1);
}

// The full name affects just the descendant's name here, because the collection has one
// descriptor.
CosObj NewGB1DescendantFonts(CosObj resources, QSAtom fullName) {
  return NewDescendantFonts(resources, fullName, kGB1);
}

// HYSMyeongJo-Medium-UniKS-UCS2-H takes kMyeongJo; other names take kGoThic.
CosObj NewKorea1DescendantFonts(CosObj resources, QSAtom fullName) {
  return NewDescendantFonts(resources, fullName, kKorea1);
}
