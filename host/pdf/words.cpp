// The words of pages as a reader lays them out, and the bounds of what a page draws.
#include <glib.h>

#include <poppler/cpp/poppler-page-renderer.h>
#include <algorithm>
#include <cmath>

#include "core/error.h"
#include "core/fixed.h"
#include "pdf/reading.h"
#include "pdf/words.h"
#include "tezra/host/document.h"
#include "tezra/numbers.h"

// Keeps the words of the page last asked for until another page is asked for or the document
// changes, by whatever edit, such as one of another plug-in through the object operations.
struct _t_PDWordFinder {
  PDDoc doc;
  int32_t page = -1;
  uint64_t changeCount = 0;  // The document's, when the words were read.
  std::vector<_t_PDWord> words;
};

// Owns its words, read afresh when the selection is made, so it needs no word finder and does not
// follow later changes of the document.
struct _t_PDTextSelect {
  std::vector<_t_PDWord> words;
};

namespace host {
namespace {

// GLib counts symbols such as + and $ as punctuation too. Half of a surrogate pair is neither, so
// a character written as two units is kept.
bool IsPunctuationOrBlank(char16_t unit) {
  return g_unichar_ispunct(unit) || g_unichar_isspace(unit);
}

// Trims the ends only: "(don't)" becomes "don't". Text of nothing but punctuation and blanks
// becomes empty.
std::u16string Stripped(std::u16string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && IsPunctuationOrBlank(text[first])) ++first;
  while (last > first && IsPunctuationOrBlank(text[last - 1])) --last;
  return std::u16string(text.substr(first, last - first));
}

// True if the middle of b lies within a's height and b does not start left of a. With a from 100
// to 112, a small b from 104 to 110 has its middle at 107 and stays on the line.
bool OnOneLine(const poppler::rectf& a, const poppler::rectf& b) {
  const double middle = b.y() + b.height() / 2;
  return middle >= a.y() && middle <= a.y() + a.height() && b.x() >= a.x();
}

QSFixedPoint FixedPointOf(std::pair<double, double> point) {
  return {NearestFixed(point.first), NearestFixed(point.second)};
}

// The box's corners as the text is turned on the shown page, in user space.
QSFixedQuad QuadOf(const poppler::rectf& r, int turns, const FromShownPage& toUserSpace) {
  const double x0 = r.x(), y0 = r.y(), x1 = r.x() + r.width(), y1 = r.y() + r.height();
  // One row for each quarter turn, holding the text's own top left, top right, bottom left and
  // bottom right. y grows downwards here, so y0 is the top; after one clockwise turn the text's
  // top left lies at the box's top right, (x1, y0).
  const std::pair<double, double> corners[4][4] = {
      {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}},
      {{x1, y0}, {x1, y1}, {x0, y0}, {x0, y1}},
      {{x1, y1}, {x0, y1}, {x1, y0}, {x0, y0}},
      {{x0, y1}, {x0, y0}, {x1, y1}, {x1, y0}},
  };
  // Adding four before the second remainder brings negative turns into range: -1 becomes 3.
  const auto& [tl, tr, bl, br] = corners[((turns % 4) + 4) % 4];
  const auto point = [&](std::pair<double, double> shown) {
    return FixedPointOf(toUserSpace(shown.first, shown.second));
  };
  return {.tl = point(tl), .tr = point(tr), .bl = point(bl), .br = point(br)};
}

}  // namespace

// Marks how each word ends: with a blank, or else with a line end if the next word is on another
// line or there is none. A word that runs straight on into the next gets neither mark.
std::vector<_t_PDWord> ReadWords(PDDoc doc, int32_t number) {
  auto [laidOut, toUserSpace] = ReadText(doc, number);
  std::vector<_t_PDWord> words;
  words.reserve(laidOut.size());
  int32_t position = 0;
  for (size_t i = 0; i < laidOut.size(); ++i) {
    LaidOutWord& box = laidOut[i];
    _t_PDWord& word = words.emplace_back();
    word.text = std::move(box.text);
    word.stripped = Stripped(word.text);
    if (box.blankFollows) {
      word.attributes |= kWordBlankFollows;
    } else if (i + 1 == laidOut.size() || !OnOneLine(box.box, laidOut[i + 1].box)) {
      word.attributes |= kWordEndsLine;
    }
    word.quad = QuadOf(box.box, box.turns, toUserSpace);
    word.position = position;
    // Positions count UTF-16 units, plus one for a blank or a line end: "Hello" at 0 puts the next
    // word at 6, or at 5 if it has neither mark. The ranges of CreateTextSelect are matched
    // against this count.
    position += static_cast<int32_t>(word.text.size()) + (word.attributes ? 1 : 0);
  }
  return words;
}

namespace {

// Returns the full length however little is copied, so a caller can pass null to learn the size
// first. With room for 3 of 5 units it copies 3 and returns 5; no terminator is written.
size_t Copy(std::u16string_view text, char16_t* units, size_t capacity) {
  if (units) std::copy_n(text.begin(), std::min(capacity, text.size()), units);
  return text.size();
}

const _t_PDWord& WordOf(PDWord word) { return Deref(word); }

}  // namespace

PDWordFinder HostDocument_CreateWordFinder(PDDoc doc) {
  Live(doc);
  return new _t_PDWordFinder{.doc = doc};
}

// Ends the life of the PDWord handles too, as they point into the finder's vector.
void HostDocument_WordFinderDestroy(PDWordFinder finder) { delete finder; }

int32_t HostDocument_WordFinderAcquireWordList(PDWordFinder finder, int32_t page) {
  _t_PDWordFinder& record = Deref(finder);
  const uint64_t now = CosDocOf(record.doc).changeCount();
  // Asking again for an unchanged page keeps the vector, and so the PDWord handles already given
  // out. A new read replaces them.
  if (record.page == page && record.changeCount == now) return std::ssize(record.words);
  // Forgotten before the read: if ReadWords throws, the old words must not pass for those of the
  // page.
  record.page = -1;
  record.words = ReadWords(record.doc, page);
  record.page = page;
  record.changeCount = now;
  return std::ssize(record.words);
}

void HostDocument_WordFinderReleaseWordList(PDWordFinder finder, int32_t page) {
  // A late release of one page leaves the words of another, acquired since, in place.
  if (Deref(finder).page != page) return;
  finder->page = -1;
  finder->words.clear();
}

PDWord HostDocument_WordFinderGetNthWord(PDWordFinder finder, int32_t number) {
  auto& words = Deref(finder).words;
  // Counts from 0, and null marks the end of the list. The pointer holds until the list is read
  // anew or released.
  return number >= 0 && number < std::ssize(words) ? &words[number] : nullptr;
}

size_t HostDocument_WordGetString(PDWord word, char16_t* units, size_t capacity) {
  return Copy(WordOf(word).text, units, capacity);
}

size_t HostDocument_WordGetStrippedString(PDWord word, char16_t* units, size_t capacity) {
  return Copy(WordOf(word).stripped, units, capacity);
}

uint16_t HostDocument_WordGetAttributes(PDWord word) { return WordOf(word).attributes; }

int32_t HostDocument_WordGetNumQuads(PDWord word) { return (WordOf(word), 1); }

QSFixedQuad HostDocument_WordGetNthQuad(PDWord word, int32_t number) {
  Require(number == 0, "The word has one quadrilateral.");
  return WordOf(word).quad;
}

int32_t HostDocument_WordGetPosition(PDWord word) { return WordOf(word).position; }

PDTextSelect HostDocument_CreatePageTextSelect(PDDoc doc, int32_t page, int32_t first,
                                               int32_t count) {
  Require(first >= 0 && count >= 0, "The words are out of range.");
  Live(doc);
  std::vector<_t_PDWord> words = ReadWords(doc, page);
  // Both ends are clamped: of 10 words, first 8 and count 5 give the last 2, and first 12 gives
  // none. The check for negative values must come before, as they would turn into huge sizes here.
  const auto begin = words.begin() + std::min<size_t>(first, words.size());
  const auto end = begin + std::min<size_t>(count, words.end() - begin);
  return new _t_PDTextSelect{{std::make_move_iterator(begin), std::make_move_iterator(end)}};
}

PDTextSelect HostDocument_CreateTextSelect(PDPage page, const PDTextSelectRangeRec* ranges,
                                           int32_t count) {
  Require(count >= 0 && (count == 0 || ranges), "The ranges are missing.");
  std::vector<_t_PDWord> words = ReadWords(Deref(page).doc, HostDocument_GetPageNumber(page));
  auto* selection = new _t_PDTextSelect;
  for (_t_PDWord& word : words) {
    const int64_t start = word.position;
    const int64_t end = start + static_cast<int64_t>(word.text.size());
    // A range includes both its ends and takes whole words: with "Hello" at 0, the range 3 to 3
    // selects it, but 5 to 6 does not, as the word ends before 5. An f2 below f1 counts as f1. The
    // test for an equal start lets a word without text be selected.
    const bool selected = std::any_of(ranges, ranges + count, [&](const PDTextSelectRangeRec& r) {
      const int64_t last = std::max(r.f1, r.f2);
      return start <= last && (end > r.f1 || start == r.f1);
    });
    if (selected) selection->words.push_back(std::move(word));
  }
  return selection;
}

void HostDocument_TextSelectDestroy(PDTextSelect selection) { delete selection; }

QSFixedRect HostDocument_TextSelectGetBoundingRect(PDTextSelect selection) {
  const std::vector<_t_PDWord>& words = Deref(selection).words;
  if (words.empty()) return {};
  // Starts inside out, so that the first corner sets all four sides. The return for an empty
  // selection keeps these infinities from the conversion.
  Box bounds{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const _t_PDWord& word : words) {
    for (const QSFixedPoint& corner : {word.quad.tl, word.quad.tr, word.quad.bl, word.quad.br}) {
      const double h = FixedToDouble(corner.h), v = FixedToDouble(corner.v);
      bounds = {std::min(bounds.left, h), std::min(bounds.bottom, v), std::max(bounds.right, h),
                std::max(bounds.top, v)};
    }
  }
  return FixedRectOf(bounds);
}

void HostDocument_TextSelectEnumQuads(PDTextSelect selection, PDTextSelectQuadProc visit,
                                      void* clientData) {
  Require(visit);
  for (const _t_PDWord& word : Deref(selection).words) {
    if (!visit(word.quad, clientData)) return;
  }
}

void HostDocument_TextSelectEnumTextUnicode(PDTextSelect selection, PDTextSelectTextProc visit,
                                            void* clientData) {
  Require(visit);
  for (const _t_PDWord& word : Deref(selection).words) {
    std::u16string text = word.text;
    if (word.attributes & kWordEndsLine) {
      text += u"\r\n";
    } else if (word.attributes & kWordBlankFollows) {
      text += u' ';
    }
    // The visitor gets UTF-16 with the high byte first, so "A" is 00 41, and a size in bytes. The
    // buffer lasts only for the one call.
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
      bytes += static_cast<char>(unit >> 8);
      bytes += static_cast<char>(unit & 0xFF);
    }
    if (!visit(bytes.data(), bytes.size(), clientData)) return;
  }
}

// The page drawn at one pixel a point: the bounds of every pixel that is not white.
QSFixedRect HostDocument_PageGetBBox(PDPage page) {
  const PDDoc doc = Deref(page).doc;
  const int32_t number = HostDocument_GetPageNumber(page);
  const PageReading shown = ReadPage(doc, number);
  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_gray8);
  const poppler::image image = renderer.render_page(shown.get(), 72, 72);
  if (!image.is_valid()) Raise(kErrorDamagedDocument, "The page cannot be drawn.");

  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    // Rows may be padded, so the step is bytes_per_row and not the width.
    const auto* row =
        reinterpret_cast<const uint8_t*>(image.const_data()) + y * image.bytes_per_row();
    for (int x = 0; x < image.width(); ++x) {
      if (row[x] == 0xFF) continue;
      left = std::min(left, x);
      // The right and bottom edges lie one past the pixel: a single dark pixel at x = 10 spans 10
      // to 11, not nothing.
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (right < 0) return {};
  const FromShownPage toUserSpace(page);
  const auto [x0, y0] = toUserSpace(left, top);
  const auto [x1, y1] = toUserSpace(right, bottom);
  // The change to user space can swap the corners, as y grows upwards there and the page may be
  // turned, so each pair is put in order again.
  return FixedRectOf({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
}

}  // namespace host
