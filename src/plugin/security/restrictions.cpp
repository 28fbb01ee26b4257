// Checks a member access against its row of the restriction tables.
#include "plugin/security/restrictions.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <ranges>

#include "foundation/ascii.h"
#include "foundation/host_error.h"
#include "plugin/security/path_safety.h"
#include "plugin/security/script_path.h"
#include "runtime/context.h"
#include "runtime/stack.h"
#include "runtime/typed_values.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "tezra/unicode.h"

namespace JSSec {
namespace {

using BaseDocType = Class::BaseDocType;
using Param = Class::Property::Param;

// kAllowedIfArgumentsAre means that the restriction itself is met but the row's parameters must
// still pass. kAllowed ends the check without looking at them.
enum class Verdict { kRefused, kAllowedIfArgumentsAre, kAllowed };

const EventList kDocumentEvents{{"Doc"},   {"Page"},   {"Bookmark"},    {"Link"},
                                {"Field"}, {"Screen"}, {"MediaPlayer"}, {"OCG"}};

// Throws DeadObjectError for an object whose document has gone.
PDDoc getPDDoc(BaseDocType type, TZObject object) {
  // For these two types the document comes from the object itself, so a dead one must be caught
  // before its private data is read.
  const bool isOfObject = type == BaseDocType::kDocProperty || type == BaseDocType::kSelf;
  if (isOfObject && IsDead(object)) throw ScriptError::DeadObject();
  switch (type) {
    case BaseDocType::kDocProperty:
      // A `doc` property that fails to give a document object counts as no document. The script
      // exception is cleared so that it does not surface in the caller's script.
      try {
        return GetPrivate<PDDoc>(GetProperty<TZObject>(object, "doc"), kPDDocKey);
      } catch (const PendingException&) {
        TZClearPendingException(TZObjectGetContext(object));
        return nullptr;
      }
    case BaseDocType::kSelf:
      return GetPrivate<PDDoc>(object, kPDDocKey);
    case BaseDocType::kActiveWindow:
      return HostApplication_DocGetPDDoc(HostApplication_GetActiveDoc());
    case BaseDocType::kRunningScript:
      return RunningDocument();
    default:
      return nullptr;
  }
}

// The entry is a copy because kFullSaveIfChanged is rewritten: an unchanged document is granted at
// once, and a changed one is asked for kFullSave instead.
bool IsGranted(PDDoc doc, Class::PermEntry entry) {
  using enum PermissionOperation;
  if (entry.operation == kFullSaveIfChanged) {
    if (!(HostDocument_GetFlags(doc) & kDocDirty)) return true;
    entry.operation = kFullSave;
  }
  const bool byEncryptionAlone = entry.object == PermissionObject::kForm &&
                                 (entry.operation == kExport || entry.operation == kOnline);
  const auto request =
      byEncryptionAlone ? HostDocument_RequestPermissionEx : HostDocument_RequestPermission;
  return request(doc, entry.object, entry.operation) == PermissionStatus::kGranted;
}

// The entries are alternatives, of which one must be granted before the first hard refusal.
bool HasPermission(PDDoc doc, std::span<const Class::PermEntry> entries) {
  for (const Class::PermEntry& entry : entries) {
    // A host error counts as a refusal. With kAnyPrinting, a refused kPrintHigh leads on to
    // kPrintLow because its continueWhenRefused is set; an entry without that flag ends the
    // search.
    if (OrOnHostError(false, [&] { return IsGranted(doc, entry); })) return true;
    if (!entry.continueWhenRefused) break;
  }
  // Reached with entries only when none was granted. A restriction that lists no permissions
  // passes here.
  return entries.empty();
}

// The number that a table's text stands for, if any; "true" and "false" count.
std::optional<int32_t> isInteger(std::string_view text) {
  // The whole text must be a number that fits: "12" gives 12, while "12pt" and a number too large
  // for int32_t give nothing.
  if (EqualsIgnoringCase(text, "true")) return 1;
  if (EqualsIgnoringCase(text, "false")) return 0;
  int32_t number = 0;
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
  return error == std::errc() && end == text.end() ? std::optional(number) : std::nullopt;
}

// The row's type decides, not the look of the text: "true" becomes a boolean for a kBoolean row
// but stays text for a kString one.
TZVal JSStringToVal(TZContext context, const char* text, TZValType type) {
  const auto number = isInteger(text);
  if (number && type == TZValType::kBoolean) return NewValue(context, *number != 0);
  if (number && type == TZValType::kNumber) return NewValue(context, *number);
  return NewValue(context, text);
}

// The table's text picks the kind of comparison: "false" stands for 0 and so matches a boolean
// false, while text that is no number must match exactly, case included.
bool JSTypeCompare(const char* text, TZVal value) {
  const auto number = isInteger(text);
  return number ? ValueAs<int32_t>(value) == *number : ValueAs<std::string>(value) == text;
}

// Drops spaces in front of a piece, so "xdp, xml" gives "xdp" and "xml". Spaces behind a piece
// stay, so the table must not have them before a comma.
std::vector<std::string> tokenize(std::string_view text, char delimiter) {
  std::vector<std::string> pieces;
  for (const auto range : std::views::split(text, delimiter)) {
    std::string piece(range.begin(), range.end());
    piece.erase(0, piece.find_first_not_of(' '));
    if (!piece.empty()) pieces.push_back(std::move(piece));
  }
  return pieces;
}

// A copy of named arguments that holds only data, and cannot itself be converted to anything.
TZObject Snapshot(TZObject named) {
  const TZObject copy = NewObject(TZObjectGetContext(named));
  // Without a prototype the copy inherits no toString or valueOf, and `take` leaves out the
  // object's own. No script function is then left to answer differently when the member converts
  // the object.
  TZObjectSetProto(copy, nullptr);
  const auto take = [](TZObject source, const char* name, TZVal value, void* target) -> QSBool {
    // The enumeration passes each name as the bytes of big-endian UTF-16, so it is decoded before
    // it is compared or defined.
    const std::u16string key = FromBigEndian(TerminatedBytes(name));
    if (key != u"toString" && key != u"valueOf" && TZObjectHasGivenProperty(source, name)) {
      DefineProperty(static_cast<TZObject>(target), key, value);
    }
    return true;
  };
  TZObjectEnumWithUnicodePropertyNames(named, take, copy);
  return copy;
}

// The check of one access. An argument is read and converted once and then put back as a primitive,
// so the member gets the very value that was checked, whatever its getters would do next.
class Check {
 public:
  Check(TZContext context, PDDoc doc, const Class::Property& row, TZObject arguments)
      : context_(context), doc_(doc), row_(row), arguments_(arguments) {
    if (arguments && !row.params.empty()) FixNamedArguments();
  }

  // The order matters: the two exemptions come first and skip events, permissions and arguments
  // alike. After them the event is tested before the permission, so the document is not asked when
  // the event already fails.
  Verdict enforceRestriction(const Class::Restriction* restriction) {
    if (!restriction) return Verdict::kAllowedIfArgumentsAre;
    if (restriction->allowWhenInternal && TZIsInternalCall()) return Verdict::kAllowed;
    if (restriction->allowForDocumentEvents && TZEventStackGetTop() &&
        TZIsOperationAllowed(context_, kDocumentEvents)) {
      return Verdict::kAllowed;
    }
    const bool isTriggered = restriction->triggers.empty() ||
                             TZIsOperationAllowed(context_, EventList(restriction->triggers));
    return isTriggered && HasPermission(DocumentToAsk(), restriction->permissions)
               ? Verdict::kAllowedIfArgumentsAre
               : Verdict::kRefused;
  }

  // Traced for mailMsg({bUI: false}) from a document's script: false equals the restricted value,
  // kByUser refuses, and forceDefault puts true in its place, so the call goes on. From the
  // console kByUser passes and false stays.
  bool enforceArgValue(const Param& param) {
    TZVal value = getParam(param);
    const bool isForbidden =
        param.defaultValue && param.defaultValue == std::string_view(kNeverAllowed);
    if (isForbidden) return !value;
    // An argument left out is judged as if its default had been passed, but the default is not
    // written into the arguments.
    if (!value && param.defaultValue) value = DefaultOf(param);
    if (!value || !IsSubject(param, value)) return true;

    const Verdict verdict = enforceRestriction(param.restriction);
    if (verdict == Verdict::kAllowed) return true;
    // With forceDefault and no restriction, a restricted value is replaced for everyone, since
    // nothing could permit it.
    if (param.forceDefault && (verdict == Verdict::kRefused || !param.restriction)) {
      // `value` may be the default by now, so getParam is asked again whether the argument was
      // given. One that was left out stays out.
      if (getParam(param)) Put(param, DefaultOf(param));
      return true;
    }
    // The path is examined only after the restriction has passed, and only for rows that list
    // extensions.
    return verdict != Verdict::kRefused && (!param.extensions || IsSafePath(param, value));
  }

 private:
  const Param* FindParam(auto matches) const {
    const auto param = std::ranges::find_if(row_.params, matches);
    return param != row_.params.end() ? &*param : nullptr;
  }

  // As for the parser, one plain object holds named arguments unless it may be the first itself.
  void FixNamedArguments() {
    if (TZObjectGetLen(arguments_) != 1) return;
    const TZVal only = GetProperty(arguments_, 0);
    if (TZValGetType(only) != TZValType::kObject) return;
    const auto object = ValueAs<TZObject>(only);
    const Param* first = FindParam([](const Param& param) { return param.position == 1; });
    // An object given for an object parameter is the argument itself unless it has a property of
    // that parameter's name. A first parameter of type kNull takes the object in either case.
    const bool isTheFirst =
        first &&
        (first->type == TZValType::kNull ||
         (first->type == TZValType::kObject && !TZObjectHasGivenProperty(object, first->name)));
    if (isTheFirst || TZObjectGetClassName(object) != std::string_view("Object")) return;
    // The copy replaces the caller's object in the arguments, so values that Put stores in
    // `named_` reach the member, and later changes to the original do not.
    named_ = Snapshot(object);
    DefineProperty(arguments_, 0, named_);
  }

  // Called only for an argument that getParam found, so a row with position 0 comes here with
  // `named_` set and does not yield the index -1.
  void Put(const Param& param, TZVal value) {
    named_ ? DefineProperty(named_, param.name, value)
           : DefineProperty(arguments_, param.position - 1, value);
  }

  // The argument as its row's type, or null when it was not given.
  TZVal getParam(const Param& param) {
    // A parameter with position 0 is found only among named arguments. cmp_less_equal compares
    // correctly even if the two integers differ in sign.
    const bool isGiven =
        named_
            ? TZObjectHasGivenProperty(named_, param.name)
            : param.position > 0 && std::cmp_less_equal(param.position, TZObjectGetLen(arguments_));
    if (!isGiven) return nullptr;
    const TZVal value =
        named_ ? GetProperty(named_, param.name) : GetProperty(arguments_, param.position - 1);
    if (param.type == TZValType::kBoolean) SetValue(value, ValueAs<bool>(value));
    if (param.type == TZValType::kNumber) SetValue(value, ValueAs<double>(value));
    // c_str() ends the text at its first zero character, so "a.txt", a zero and ".pdf" are
    // checked, and handed on, as "a.txt".
    if (param.type == TZValType::kString) {
      // The parser hands a member a terminated string.
      SetValue(value, ValueAs<std::u16string>(value).c_str());
    }
    // Reading may run a getter and converting may run a script's toString. Storing the result
    // means that later reads, here and in the member, find the same primitive.
    Put(param, value);
    return value;
  }

  TZVal DefaultOf(const Param& param) const {
    return JSStringToVal(context_, param.defaultValue, param.type);
  }

  // Whether the row's restriction applies to that value.
  static bool IsSubject(const Param& param, TZVal value) {
    const TZValType type = TZValGetType(value);
    const bool isEmpty = type == TZValType::kString && ValueAs<std::string>(value).empty();
    // The exemption is tested first and so wins over restrictedValue. Without a restrictedValue
    // every value but an empty string is subject.
    if (param.exemptValue && !isEmpty && JSTypeCompare(param.exemptValue, value)) return false;
    return param.restrictedValue ? JSTypeCompare(param.restrictedValue, value) : !isEmpty;
  }

  PDDoc DocumentToAsk() {
    // A row whose parameter has a baseDoc, as `document` of documentToStream has, asks that
    // argument's document. If the argument is missing, the document of the object is asked.
    const Param* param = FindParam([](const Param& p) { return p.baseDoc != BaseDocType::kNone; });
    const TZVal value = param ? getParam(*param) : nullptr;
    return value ? getPDDoc(param->baseDoc, ValueAs<TZObject>(value)) : doc_;
  }

  bool IsSafePath(const Param& param, TZVal value) {
    const Param* ofFileSystem = FindParam([](const Param& p) { return p.namesFileSystem; });
    const TZVal fileSystem = ofFileSystem ? getParam(*ofFileSystem) : nullptr;
    // A path that cannot be resolved because of a host error is refused.
    return OrOnHostError(false, [&] {
      const CQSPathName path = ResolveScriptPath(
          ValueAs<CQSText>(value), {doc_, fileSystem ? ValueAs<std::string>(fileSystem) : ""});
      // One matching extension is enough: with "xdp, xml", out.xml fails the first try and passes
      // the second. Each try repeats the whole path test, not just the extension.
      return std::ranges::any_of(
          tokenize(param.extensions, ','), [&](const std::string& extension) {
            return TZIsPathNameSafe(path.fileSys(), path.get(), extension.c_str());
          });
    });
  }

  TZContext context_;
  PDDoc doc_;
  const Class::Property& row_;
  TZObject arguments_;
  TZObject named_ = nullptr;
};

}  // namespace

// `arguments` may be null, and then the restriction alone decides. Otherwise the parameters are
// checked in the row's order up to the first refusal, and on success the arguments hold the
// converted values and forced defaults that the member should receive.
bool enforceRestrictions(BaseDocType baseDoc, const Class::Property& row,
                         const Class::Restriction* restriction, TZObject object, const char* member,
                         TZObject arguments) {
  const TZContext context = TZObjectGetContext(object);
  const TempScope scope(context);
  Check check(context, getPDDoc(baseDoc, object), row, arguments);
  const Verdict verdict = check.enforceRestriction(restriction);
  const bool isAllowed = verdict == Verdict::kAllowed ||
                         (verdict == Verdict::kAllowedIfArgumentsAre &&
                          (!arguments || std::ranges::all_of(row.params, [&](const Param& param) {
                            return check.enforceArgValue(param);
                          })));
  return isAllowed || ScriptError::NotAllowed().MakePending(object, member);
}

}  // namespace JSSec
