// Page content split into its top-level elements, with a small interpreter of the graphics and text
// state that bounds what each one draws.
#include "pdf/content_bounds.h"

#include <qpdf/QPDF.hh>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "pdf/objects.h"
#include "pdf/text_fonts.h"

namespace host {

void Extent::Add(double x, double y) {
  // A NaN would slip through std::min and std::max without moving the box, which would then be too
  // small. Any coordinate that is not finite, overflow included, therefore makes the extent
  // everywhere, and no later Add takes that back.
  if (!std::isfinite(x) || !std::isfinite(y)) {
    everywhere = true;
    return;
  }
  left = std::min(left, x);
  bottom = std::min(bottom, y);
  right = std::max(right, x);
  top = std::max(top, y);
}

void Extent::Add(const Extent& other) {
  if (other.everywhere) {
    everywhere = true;
  } else if (!other.empty()) {
    // Two opposite corners are enough here, because both boxes are parallel to the axes.
    Add(other.left, other.bottom);
    Add(other.right, other.top);
  }
}

namespace {

// Maps (x, y) to (a·x + c·y + e, b·x + d·y + f).
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  // This one applied first, then `next`.
  Matrix Then(const Matrix& next) const {
    // The order matters: Translation(10, 0).Then(a scaling by 2) takes the origin to 20, since e
    // becomes 10 * 2, while the reverse order takes it to 10.
    return {a * next.a + b * next.c,          a * next.b + b * next.d,
            c * next.a + d * next.c,          c * next.b + d * next.d,
            e * next.a + f * next.c + next.e, e * next.b + f * next.d + next.f};
  }
  // Adds the four corners of the box, mapped.
  void AddBox(Extent& extent, double x0, double y0, double x1, double y1) const {
    // Under rotation any corner can become the outermost. A quarter turn with b = 1 and c = -1
    // maps the box (0, 0)-(2, 1) to x from -1 to 0 and y from 0 to 2, which two corners alone need
    // not show in general.
    for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
      extent.Add(a * x + c * y + e, b * x + d * y + f);
    }
  }
  // How far a unit length may reach.
  double Reach() const { return std::max(std::hypot(a, b), std::hypot(c, d)); }
};

Matrix Translation(double x, double y) { return {1, 0, 0, 1, x, y}; }

struct GraphicsState {
  Matrix ctm;
  // Cleared when a cm has unusable operands. From then on nothing can be placed, so whatever draws
  // is bounded as everywhere until the end of the enclosing group brings back a state in which the
  // matrix was known.
  bool ctmKnown = true;
  double lineWidth = 1;
  double miterLimit = 10;
  double charSpace = 0;
  double wordSpace = 0;
  // Horizontal scaling as a factor: Tz gives percent, so 100 is stored as 1.
  double scale = 1;
  double leading = 0;
  double rise = 0;
  double size = 0;
  int render = 0;
  std::shared_ptr<const TextFont> font;  // Null until one is set.
};

// One operator with its operands, or an inline image whole, as offsets into the data.
struct Instruction {
  // Empty when operands were followed by no operator of their own.
  std::string op;
  std::vector<QPDFObjectHandle> operands;
  // The instruction covers the bytes from begin up to but not including end, and begin is that of
  // its first operand, not of the operator.
  size_t begin = 0;
  size_t end = 0;
};

// Lists the instructions as the parser meets their parts.
class Lister : public QPDFObjectHandle::ParserCallbacks {
 public:
  std::vector<Instruction> list;

  void handleObject(QPDFObjectHandle object, size_t offset, size_t length) override {
    const bool isOperator = object.isOperator();
    const std::string op = isOperator ? object.getOperatorValue() : std::string();
    // An instruction starts at the first token after the previous one ended. Operands left over
    // before a BI are closed off as an instruction without operator, so that the inline image
    // starts exactly at its BI.
    if (!pending_ || (isOperator && op == "BI" && !inlineImage_)) {
      if (pending_) Finish("");
      pending_.emplace(Instruction{.begin = offset});
    }
    pending_->end = offset + length;
    // Between BI and EI the tokens only move the end forward. They are not kept as operands, and
    // no operator but EI finishes the instruction.
    if (inlineImage_) {
      if (isOperator && op == "EI") Finish("BI");
    } else if (!isOperator) {
      pending_->operands.push_back(object);
    } else if (op == "BI") {
      inlineImage_ = true;
    } else {
      Finish(op);
    }
  }
  void handleEOF() override {
    // Data that ends in mid-instruction is still listed, so none of its tokens are lost from the
    // pieces.
    if (pending_) Finish(inlineImage_ ? "BI" : "");
  }

  // Where the data that has not been listed starts.
  size_t resumeAt() const {
    // After a parse that broke off, the unfinished instruction belongs to the unread rest, so the
    // rest starts at its first operand. Otherwise it starts behind the last listed instruction.
    if (pending_) return pending_->begin;
    return list.empty() ? 0 : list.back().end;
  }

 private:
  void Finish(std::string op) {
    // All four steps belong together: the next token must find no pending instruction and no open
    // inline image.
    pending_->op = std::move(op);
    list.push_back(std::move(*pending_));
    pending_.reset();
    inlineImage_ = false;
  }

  std::optional<Instruction> pending_;
  bool inlineImage_ = false;
};

// How deeply groups and text objects are followed.
constexpr size_t kMaxNesting = 64;

const std::set<std::string, std::less<>> kPathConstruction = {"m", "l", "c", "v", "y", "h", "re"};
const std::set<std::string, std::less<>> kPainting = {"S", "s",  "f", "F",  "f*",
                                                      "B", "B*", "b", "b*", "n"};
const std::set<std::string, std::less<>> kStroking = {"S", "s", "B", "B*", "b", "b*"};
const std::set<std::string, std::less<>> kTextOperators = {"Td", "TD", "Tm", "T*",
                                                           "Tj", "TJ", "'",  "\""};
// Operators that change no more than the state for what follows, or do nothing here.
const std::set<std::string, std::less<>> kStateOperators = {
    "",    "w",  "J",   "j",  "M",  "d",   "ri",  "i",   "gs", "cm", "CS", "cs", "SC",
    "SCN", "sc", "scn", "G",  "g",  "RG",  "rg",  "K",   "k",  "Tc", "Tw", "Tz", "TL",
    "Tf",  "Tr", "Ts",  "MP", "DP", "BMC", "BDC", "EMC", "BX", "EX", "d0", "d1", "Q",
    "ET",  "EI", "ID",  "n",  "W",  "W*",  "Td",  "TD",  "Tm", "T*"};

std::optional<double> NumberOf(QPDFObjectHandle object) {
  // Callers get no value for anything but a finite number, so one test covers wrong types and
  // infinities alike.
  if (!object.isNumber()) return std::nullopt;
  const double value = NumericValueOf(object);
  return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// The last `count` operands but `skip` as numbers, as an operator takes them.
bool Numbers(const Instruction& instruction, size_t count, double* values, size_t skip = 0) {
  const auto& operands = instruction.operands;
  // Too few operands fail, while surplus ones at the front are ignored. On failure some of the
  // values may already have been written, so callers must not read them.
  if (operands.size() < count + skip) return false;
  for (size_t i = 0; i < count; ++i) {
    // Counts from the back: for the operands 1 0.5 (text) with count 2 and skip 1, the indices are
    // 3 - 1 - 2 + i, which are 0 and 1, and the string is passed over.
    const std::optional<double> value = NumberOf(operands[operands.size() - skip - count + i]);
    if (!value) return false;
    values[i] = *value;
  }
  return true;
}

std::optional<Matrix> MatrixOf(const Instruction& instruction) {
  double m[6];
  if (!Numbers(instruction, 6, m)) return std::nullopt;
  return Matrix{m[0], m[1], m[2], m[3], m[4], m[5]};
}

QPDFObjectHandle LastOperand(const Instruction& instruction) {
  return instruction.operands.empty() ? QPDFObjectHandle::newNull() : instruction.operands.back();
}

class Splitter {
 public:
  // The data is held as a view and must outlive the splitter; the pieces copy their text out of
  // it.
  Splitter(std::string_view data, const QPDFObjectHandle& resources, std::vector<Instruction> list)
      : data_(data), resources_(resources), list_(std::move(list)) {}

  std::vector<ContentPiece> Split() {
    std::vector<ContentPiece> pieces;
    // Each round reads at least one instruction, which ends the loop and makes list_[at_ - 1]
    // below the last one of the element.
    while (at_ < list_.size()) {
      const size_t first = at_;
      closing_.clear();
      const Reach reach = ReadElement();
      const size_t begin = list_[first].begin;
      ContentPiece& piece = pieces.emplace_back();
      // The text runs from the first instruction's start to the last one's end, so operators and
      // operands keep their original spelling.
      piece.text = data_.substr(begin, list_[at_ - 1].end - begin);
      // Groups and text objects left open by the data are closed inside their own piece, so that
      // pieces put after it are not drawn within them.
      piece.text += closing_;
      // A piece that changes the state affects whatever follows, wherever that lies, so its own
      // drawing does not bound its effect.
      piece.extent = reach.state ? Extent::Everywhere() : reach.extent;
    }
    return pieces;
  }

 private:
  // What an element draws, and whether it changes the state for what follows it.
  struct Reach {
    Extent extent;
    bool state = false;
  };

  bool AtEnd() const { return at_ >= list_.size(); }
  const std::string& NextOp() const { return list_[at_].op; }

  Reach ReadElement() {
    const std::string& op = NextOp();
    // Groups and text objects recurse through this method, so their combined depth is capped here,
    // before another level is entered.
    if ((op == "q" || op == "BT") && saved_.size() + inText_ >= kMaxNesting) return SkipNested();
    if (op == "q") return ReadGroup();
    if (op == "BT") return ReadText();
    if (kPathConstruction.contains(op)) return ReadPath();
    // The index moves on before the instruction is applied, so a stray Q or ET is consumed as an
    // ordinary operator and cannot stall the loop.
    return Apply(list_[at_++]);
  }

  Reach ReadGroup() {
    // The saved states also serve as the count of open groups in the depth check, so each push
    // must be matched by the pop below.
    saved_.push_back(state_);
    ++at_;
    Extent extent;
    while (!AtEnd() && NextOp() != "Q") {
      const Reach reach = ReadElement();
      if (!reach.state) extent.Add(reach.extent);
    }
    if (AtEnd()) {
      // The data ran out before the Q. Inner elements add their closers first, so an open q BT
      // yields ET and then Q.
      closing_ += "\nQ";
    } else {
      ++at_;
    }
    state_ = std::move(saved_.back());
    saved_.pop_back();
    // The state flag stays false because the state from before the group is in force again.
    return {extent};
  }

  // A group or text object nested too deeply to follow is passed over whole and left alone.
  Reach SkipNested() {
    // Holds the closing operator awaited at each open level, the innermost last.
    std::vector<std::string_view> open;
    // The first instruction is known to be q or BT, so the list is never empty when its last entry
    // is looked at.
    do {
      const std::string& op = list_[at_++].op;
      if (op == "q" || op == "BT") {
        // A closer that does not match the innermost level is passed over without closing
        // anything.
        open.push_back(op == "q" ? "Q" : "ET");
      } else if (op == open.back()) {
        open.pop_back();
      }
    } while (!open.empty() && !AtEnd());
    // Closers are written from the inside out, as nesting demands.
    for (auto closing = open.rbegin(); closing != open.rend(); ++closing) {
      closing_.append("\n").append(*closing);
    }
    return {Extent::Everywhere()};
  }

  Reach ReadPath() {
    Extent extent;
    bool known = state_.ctmKnown;
    for (; !AtEnd() && kPathConstruction.contains(NextOp()); ++at_) {
      // AddPoints stands first so that it runs for every instruction. One unreadable operand list
      // makes the whole path unknown.
      known = AddPoints(list_[at_], extent) && known;
    }
    bool clips = false;
    if (!AtEnd() && (NextOp() == "W" || NextOp() == "W*")) {
      clips = true;
      ++at_;
    }
    // A path that is never painted is left alone.
    if (AtEnd() || !kPainting.contains(NextOp())) return {Extent::Everywhere()};
    const std::string& paint = list_[at_++].op;
    // A clip narrows everything drawn after it, so the path counts as a change of state.
    if (clips) return {paint == "n" ? Extent() : Extent::Everywhere(), true};
    // A path that is ended by n without a clip leaves no mark, and its extent is empty.
    if (paint == "n") return {};
    if (!known) return {Extent::Everywhere()};
    if (kStroking.contains(paint)) Widen(extent, StrokeReach());
    return {extent};
  }

  bool AddPoints(const Instruction& instruction, Extent& extent) const {
    const std::string& op = instruction.op;
    double v[6];
    // The count is of numbers, not points: v and y take two points, and re takes a corner, a width
    // and a height. For h it is zero, so the operand check passes and nothing is added.
    const size_t count = op == "c"                              ? 6
                         : op == "v" || op == "y" || op == "re" ? 4
                         : op == "h"                            ? 0
                                                                : 2;
    if (!Numbers(instruction, count, v)) return false;
    const Matrix& m = state_.ctm;
    if (op == "re") {
      // 10 20 30 40 re gives the box (10, 20)-(40, 60). A negative width or height needs no
      // special case, as the extent sorts the corners.
      m.AddBox(extent, v[0], v[1], v[0] + v[2], v[1] + v[3]);
      return true;
    }
    // A curve lies within the hull of its points.
    for (size_t i = 0; i + 1 < count; i += 2) m.AddBox(extent, v[i], v[i + 1], v[i], v[i + 1]);
    return true;
  }

  // How far a stroke may reach beyond its path, joins and caps included.
  double StrokeReach() const {
    // Half the width times the miter limit is the farthest a mitred join can reach from the path.
    // Width 2 with limit 10 gives 10 units before the matrix. Width 0 still draws a thin line and
    // is taken as 1, which gives 5.
    return std::max(state_.lineWidth, 1.0) * std::max(state_.miterLimit, 1.0) / 2 *
           state_.ctm.Reach();
  }

  static void Widen(Extent& extent, double by) {
    // An extent without a box has no edges to move, and one that is everywhere cannot grow.
    if (extent.everywhere || extent.empty()) return;
    extent.Add(extent.left - by, extent.bottom - by);
    extent.Add(extent.right + by, extent.top + by);
  }

  Reach ReadText() {
    ++at_;
    ++inText_;
    // Both start as the identity in each text object. The first marks the start of the current
    // line, the second moves on with the glyphs.
    Matrix line, text;
    Extent extent;
    bool clips = false;
    while (!AtEnd() && NextOp() != "ET") {
      // Other operators, such as font or colour changes, take the ordinary route and work on the
      // same graphics state.
      if (!kTextOperators.contains(NextOp())) {
        const Reach reach = ReadElement();
        if (!reach.state) extent.Add(reach.extent);
        continue;
      }
      const Instruction& instruction = list_[at_++];
      const std::string& op = instruction.op;
      double v[6];
      if (op == "Td" || op == "TD") {
        if (!Numbers(instruction, 2, v)) {
          // Without its operands the position is lost. Later additions cannot shrink the extent
          // again, so the object stays everywhere whatever follows.
          extent = Extent::Everywhere();
          continue;
        }
        // 0 -14 TD stores a leading of 14, and a later T* then moves down by the same 14.
        if (op == "TD") state_.leading = -v[1];
        // The offset counts from the start of the line, not from where the last glyph ended.
        text = line = Translation(v[0], v[1]).Then(line);
      } else if (op == "Tm") {
        const std::optional<Matrix> matrix = MatrixOf(instruction);
        if (!matrix) {
          extent = Extent::Everywhere();
          continue;
        }
        // Tm replaces both matrices and does not build on the earlier ones.
        text = line = *matrix;
      } else {
        if (op == "\"") {
          // The spacings come before the string, which is skipped here and shown below.
          if (!Numbers(instruction, 2, v, 1)) {
            extent = Extent::Everywhere();
            continue;
          }
          state_.wordSpace = v[0];
          state_.charSpace = v[1];
        }
        // T* and both quote operators step to the next line before anything is shown; Tj and TJ go
        // on from where the text stands.
        if (op != "Tj" && op != "TJ") text = line = Translation(0, -state_.leading).Then(line);
        if (op == "T*") continue;
        // Modes 4 to 7 add the glyphs to the clip, which takes effect at ET and outlives the text
        // object.
        clips = clips || state_.render >= 4;
        Show(LastOperand(instruction), text, extent);
      }
    }
    if (AtEnd()) {
      closing_ += "\nET";
    } else {
      ++at_;
    }
    --inText_;
    if (clips) return {Extent::Everywhere(), true};
    return {extent};
  }

  // Bounds the glyphs of a string, or of an array of strings and adjustments, and moves the text
  // matrix past them.
  void Show(QPDFObjectHandle shown, Matrix& text, Extent& extent) const {
    const TextFont* font = state_.font.get();
    // Without a usable matrix or font the string cannot be measured. The text matrix stays where
    // it was, which does not matter, since the caller's extent is now everywhere for good.
    if (!state_.ctmKnown || !font || !font->known || !(shown.isString() || shown.isArray())) {
      extent = Extent::Everywhere();
      return;
    }
    // Horizontal length of one em in text space, with the scaling already included.
    const double across = state_.size * state_.scale;
    double x = 0;
    // Starting inverted, the range stays so when no glyph is shown, and the test below then adds
    // no box.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    const auto glyphs = [&](const std::string& bytes) {
      const size_t step = font->twoByte ? 2 : 1;
      for (size_t i = 0; i < bytes.size(); i += step) {
        int32_t code = static_cast<uint8_t>(bytes[i]);
        // An odd last byte of a two-byte string is completed with zero, so it still counts as a
        // glyph.
        if (step == 2) code = code << 8 | (i + 1 < bytes.size() ? uint8_t(bytes[i + 1]) : 0);
        const double width = font->Width(code) / 1000;
        // Takes in both the advance and the font's box, because glyphs may overhang their advance.
        // With width 0.5, llx -200, urx 1000 and an em of 10, the glyph covers -2 to 10 from its
        // origin.
        for (const double edge :
             {std::min(0.0, font->llx / 1000), std::max(width, font->urx / 1000)}) {
          // Both edges go through min and max, since a negative size or scale swaps left and
          // right.
          low = std::min(low, x + edge * across);
          high = std::max(high, x + edge * across);
        }
        // Word spacing applies to the single-byte code 32 only, never to two-byte codes.
        const double spacing = state_.charSpace + (step == 1 && code == ' ' ? state_.wordSpace : 0);
        // Spacing is not multiplied by the font size but is scaled horizontally: width 0.5 at size
        // 12 with spacing 1 and scale 0.5 advances by (6 + 1) * 0.5 = 3.5.
        x += (width * state_.size + spacing) * state_.scale;
      }
    };
    const std::vector<QPDFObjectHandle> items =
        shown.isArray() ? shown.getArrayAsVector() : std::vector{shown};
    for (QPDFObjectHandle item : items) {
      if (item.isString()) {
        glyphs(item.getStringValue());
      } else if (const std::optional<double> adjustment = NumberOf(item)) {
        // Adjustments are thousandths of an em and are subtracted: -250 at an em of 12 moves the
        // text 3 units forward.
        x -= *adjustment / 1000 * across;
      }
    }
    if (low <= high) {
      Extent shownExtent;
      // The rise is in text space units already, so it is added without the font size.
      const double y0 = state_.rise + font->lly / 1000 * state_.size;
      const double y1 = state_.rise + font->ury / 1000 * state_.size;
      // One box spans the whole string, mapped by the text matrix first and the page matrix after
      // it.
      text.Then(state_.ctm).AddBox(shownExtent, low, y0, high, y1);
      // Outlines that are stroked reach further.
      if (state_.render % 4 == 1 || state_.render % 4 == 2) {
        Widen(shownExtent, StrokeReach());
      }
      extent.Add(shownExtent);
    }
    // Done even when no glyph was shown, as an array of adjustments alone still moves the text.
    text = Translation(x, 0).Then(text);
  }

  // An operator outside paths, groups and text objects.
  Reach Apply(const Instruction& instruction) {
    const std::string& op = instruction.op;
    double v[2];
    if (op == "cm") {
      const std::optional<Matrix> matrix = MatrixOf(instruction);
      if (matrix) {
        // The new matrix applies before the existing one: under a scaling by 2, a cm that shifts
        // by 10 moves the origin by 20.
        state_.ctm = matrix->Then(state_.ctm);
      } else {
        state_.ctmKnown = false;
      }
    } else if (op == "Do") {
      return {XObjectExtent(Resource("/XObject", LastOperand(instruction)))};
    } else if (op == "BI") {
      // An image fills the unit square of the current space whatever its size in pixels, so the
      // inline data need not be read.
      return {UnitSquare()};
    } else if (op == "sh") {
      return {ShadingExtent(Resource("/Shading", LastOperand(instruction)))};
    } else if (op == "gs") {
      SetExtGState(Resource("/ExtGState", LastOperand(instruction)));
    } else if (op == "Tf") {
      const size_t count = instruction.operands.size();
      if (count >= 2 && Numbers(instruction, 1, v)) {
        state_.font = FontOf(Resource("/Font", instruction.operands[count - 2]));
        state_.size = v[0];
      } else {
        state_.font = std::make_shared<TextFont>();
      }
    } else if (op == "w" || op == "M" || op == "Tc" || op == "Tw" || op == "Tz" || op == "TL" ||
               op == "Ts" || op == "Tr") {
      if (Numbers(instruction, 1, v)) SetNumber(op, v[0]);
    } else if (!kStateOperators.contains(op)) {
      // It may draw anything.
      return {Extent::Everywhere()};
    }
    // Reached by operators that draw nothing themselves; the flag makes Split treat them as
    // affecting everything after them.
    return {{}, true};
  }

  void SetNumber(const std::string& op, double value) {
    if (op == "w") state_.lineWidth = value;
    if (op == "M") state_.miterLimit = value;
    if (op == "Tc") state_.charSpace = value;
    if (op == "Tw") state_.wordSpace = value;
    if (op == "Tz") state_.scale = value / 100;
    if (op == "TL") state_.leading = value;
    if (op == "Ts") state_.rise = value;
    // Clamped before the cast, because converting a double that is out of range for int is
    // undefined.
    if (op == "Tr") state_.render = static_cast<int>(std::clamp(value, 0.0, 7.0));
  }

  QPDFObjectHandle Resource(const char* category, QPDFObjectHandle name) const {
    // Every failed lookup ends as a null object, which the extent methods answer with everywhere
    // and SetExtGState with no change.
    if (!resources_.isDictionary() || !name.isName()) return QPDFObjectHandle::newNull();
    QPDFObjectHandle named = resources_.getKey(category);
    return named.isDictionary() ? named.getKey(name.getName()) : QPDFObjectHandle::newNull();
  }

  Extent UnitSquare() const {
    if (!state_.ctmKnown) return Extent::Everywhere();
    Extent extent;
    state_.ctm.AddBox(extent, 0, 0, 1, 1);
    return extent;
  }

  // A box in the space that `matrix` maps into the present one.
  Extent BoxExtent(QPDFObjectHandle box, const Matrix& matrix = {}) const {
    if (!state_.ctmKnown || !box.isRectangle()) return Extent::Everywhere();
    const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
    Extent extent;
    // The box goes through its own matrix first and then through the current one.
    matrix.Then(state_.ctm).AddBox(extent, r.llx, r.lly, r.urx, r.ury);
    return extent;
  }

  Extent XObjectExtent(QPDFObjectHandle object) const {
    if (!object.isStream()) return Extent::Everywhere();
    QPDFObjectHandle dictionary = object.getDict();
    QPDFObjectHandle subtype = dictionary.getKey("/Subtype");
    // Like an inline image, an image object is bounded by the matrix alone.
    if (subtype.isNameAndEquals("/Image")) return UnitSquare();
    if (!subtype.isNameAndEquals("/Form")) return Extent::Everywhere();
    QPDFObjectHandle matrix = dictionary.getKey("/Matrix");
    Matrix placed;
    // A form without a usable matrix keeps the identity, the default for forms.
    if (matrix.isMatrix()) {
      const QPDFObjectHandle::Matrix m = matrix.getArrayAsMatrix();
      placed = {m.a, m.b, m.c, m.d, m.e, m.f};
    }
    // A form is clipped to its box, so the box bounds it without a look at its content.
    return BoxExtent(dictionary.getKey("/BBox"), placed);
  }

  // A shading without a box fills whatever the clip leaves.
  Extent ShadingExtent(QPDFObjectHandle shading) const {
    if (shading.isStream()) shading = shading.getDict();
    return shading.isDictionary() ? BoxExtent(shading.getKey("/BBox")) : Extent::Everywhere();
  }

  void SetExtGState(QPDFObjectHandle parameters) {
    if (!parameters.isDictionary()) return;
    // Entries that are absent or not numbers leave the present value standing.
    if (const std::optional<double> width = NumberOf(parameters.getKey("/LW"))) {
      state_.lineWidth = *width;
    }
    if (const std::optional<double> limit = NumberOf(parameters.getKey("/ML"))) {
      state_.miterLimit = *limit;
    }
    QPDFObjectHandle font = parameters.getKey("/Font");
    if (font.isArray() && font.getArrayNItems() == 2) {
      state_.font = FontOf(font.getArrayItem(0));
      state_.size = NumberOf(font.getArrayItem(1)).value_or(0);
    }
  }

  std::shared_ptr<const TextFont> FontOf(const QPDFObjectHandle& dictionary) {
    // Only indirect fonts have a number that identifies them. Direct ones all share the same null
    // number, so caching them would mix them up, and they are read anew each time.
    const QPDFObjGen number = dictionary.getObjGen();
    if (number.isIndirect()) {
      if (const auto known = fonts_.find(number); known != fonts_.end()) return known->second;
    }
    auto font = std::make_shared<const TextFont>(TextFontOf(dictionary));
    if (number.isIndirect()) fonts_[number] = font;
    return font;
  }

  std::string_view data_;
  mutable QPDFObjectHandle resources_;
  std::vector<Instruction> list_;
  size_t at_ = 0;
  // The state in force at the present instruction; it carries over from one piece to the next.
  GraphicsState state_;
  std::vector<GraphicsState> saved_;
  size_t inText_ = 0;    // How many text objects enclose the present instruction.
  std::string closing_;  // What closes the groups and text objects that the data leaves open.
  std::map<QPDFObjGen, std::shared_ptr<const TextFont>> fonts_;
};

}  // namespace

std::vector<ContentPiece> SplitContent(std::string_view data, const QPDFObjectHandle& resources) {
  // Only lends the stream an owning document for the parser. It is declared first so that it is
  // destroyed after the objects parsed from it.
  QPDF scratch;
  scratch.emptyPDF();
  scratch.setSuppressWarnings(true);
  Lister lister;
  bool damaged = false;
  try {
    QPDFObjectHandle::parseContentStream(QPDFObjectHandle::newStream(&scratch, std::string(data)),
                                         &lister);
  } catch (const std::exception&) {
    // Instructions listed before the failure stay valid and are still split below.
    damaged = true;
  }
  // Asked before the list is moved out on the next line, because the answer may depend on the
  // list's last entry.
  const size_t resumeAt = lister.resumeAt();
  std::vector<ContentPiece> pieces = Splitter(data, resources, std::move(lister.list)).Split();
  // What cannot be read stays, whole and in place.
  if (damaged && resumeAt < data.size()) {
    // Nothing is known of what this rest draws, so its extent is everywhere.
    pieces.push_back({.text = std::string(data.substr(resumeAt)), .extent = Extent::Everywhere()});
  }
  return pieces;
}

}  // namespace host
