// Writes values down from their own data, where the engine's `toSource` would call their methods.
#include "runtime/source_text.h"

#include <js/CompilationAndEvaluation.h>
#include <js/Date.h>
#include <js/RegExp.h>
#include <js/RegExpFlags.h>
#include <js/SourceText.h>

#include "foundation/ascii.h"
#include "runtime/engine/properties.h"
#include "runtime/engine/strings.h"
#include "tezra/unicode.h"

using namespace engine;

namespace {

// Ends a cycle, and keeps the text within what the parser can nest.
constexpr size_t kDeepestNesting = 200;

constexpr std::pair<uint8_t, char16_t> kRegExpFlags[] = {
    {JS::RegExpFlag::HasIndices, 'd'}, {JS::RegExpFlag::Global, 'g'},
    {JS::RegExpFlag::IgnoreCase, 'i'}, {JS::RegExpFlag::Multiline, 'm'},
    {JS::RegExpFlag::DotAll, 's'},     {JS::RegExpFlag::Unicode, 'u'},
    {JS::RegExpFlag::Sticky, 'y'},
};

std::u16string LiteralOf(JS::Value primitive) {
  const JS::RootedValue value(cx, primitive);
  return UnitsOf(Sure(JS_ValueToSource(cx, value)));
}

bool Compiles(const std::u16string& text) {
  const JS::AutoSaveExceptionState pending(cx);
  JS::SourceText<char16_t> source;
  const bool compiled = source.init(cx, text.data(), text.size(), JS::SourceOwnership::Borrowed) &&
                        JS::Compile(cx, JS::CompileOptions(cx), source);
  JS_ClearPendingException(cx);
  return compiled;
}

// Each member answers false when the value cannot be written, or the text has become too long.
class SourceWriter {
 public:
  explicit SourceWriter(size_t limit) : limit_(limit) {}

  bool Write(JS::HandleValue value, size_t depth) {
    if (value.isSymbol() || depth > kDeepestNesting) return false;
    if (value.isString() && JS_GetStringLength(value.toString()) > limit_) return false;
    if (!value.isObject()) return Append(LiteralOf(value));

    const JS::RootedObject object(cx, &value.toObject());
    js::ESClass kind = js::ESClass::Other;
    Sure(JS::GetBuiltinClass(cx, object, &kind));
    switch (kind) {
      case js::ESClass::Object:
        return depth == 0 ? Append(u"(") && WriteObject(object, depth) && Append(u")")
                          : WriteObject(object, depth);
      case js::ESClass::Array:
        return WriteArray(object, depth);
      case js::ESClass::Function:
        return WriteFunction(object);
      case js::ESClass::RegExp:
        return WriteRegExp(object);
      case js::ESClass::Date:
        return WriteDate(object, depth);
      case js::ESClass::Error:
        return WriteError(object, depth);
      case js::ESClass::Boolean:
      case js::ESClass::Number:
      case js::ESClass::String:
        // A wrapper keeps its value in its first slot.
        return WriteNew(object, JS::GetReservedSlot(object, 0), depth);
      default:
        return false;
    }
  }

  std::u16string& text() { return text_; }

 private:
  using Descriptor = JS::Rooted<JS::PropertyDescriptor>;

  bool Append(std::u16string_view piece) { return (text_ += piece).size() <= limit_; }

  bool WriteData(JS::Handle<JS::PropertyDescriptor> property, size_t depth) {
    return property.isDataDescriptor() && Write(property.value(), depth + 1);
  }

  bool WriteKey(const std::u16string& name) {
    // As a plain or quoted key, this name would set the prototype.
    if (name == u"__proto__") return Append(u"[\"__proto__\"]");
    return Append(TZIsPlainName(name) ? name : TZQuoteString(name));
  }

  bool WriteObject(JS::HandleObject object, size_t depth) {
    JS::RootedId id(cx);
    Descriptor property(cx);
    Append(u"{");
    for (bool first = true; const std::u16string& name : OwnNamesOf(object)) {
      if (!std::exchange(first, false)) Append(u", ");
      id = KeyOf(name);
      if (!GetOwnProperty(object, id, &property) || !WriteKey(name) || !Append(u":") ||
          !WriteData(property, depth)) {
        return false;
      }
    }
    return Append(u"}");
  }

  bool WriteArray(JS::HandleObject array, size_t depth) {
    uint32_t length = 0;
    Sure(JS::GetArrayLength(cx, array, &length));
    JS::RootedId id(cx);
    Descriptor property(cx);
    Append(u"[");
    for (uint32_t index = 0; index < length; ++index) {
      Sure(JS_IndexToId(cx, index, &id));
      const bool isHole = !GetOwnProperty(array, id, &property);
      if (!isHole && !WriteData(property, depth)) return false;
      if ((isHole || index + 1 < length) && !Append(u", ")) return false;
    }
    return Append(u"]");
  }

  // Evaluating a class runs its code. Methods and native functions have no text that compiles.
  bool WriteFunction(JS::HandleObject object) {
    const JS::RootedFunction function(cx, JS_GetObjectFunction(object));
    const std::u16string source = u'(' + UnitsOf(Sure(JS_DecompileFunction(cx, function))) + u')';
    const bool isClass = source.starts_with(u"(class") && JS_IsConstructor(function);
    return !isClass && Append(source) && Compiles(source);
  }

  bool WriteRegExp(JS::HandleObject pattern) {
    const std::u16string source = UnitsOf(Sure(JS::GetRegExpSource(cx, pattern)));
    std::u16string flags;
    for (const auto& [flag, letter] : kRegExpFlags) {
      if (JS::GetRegExpFlags(cx, pattern).value() & flag) flags += letter;
    }
    return Append(u"(new RegExp(" + TZQuoteString(source) + u", \"" + flags + u"\"))");
  }

  bool WriteDate(JS::HandleObject date, size_t depth) {
    double milliseconds = 0;
    Sure(js::DateGetMsecSinceEpoch(cx, date, &milliseconds));
    return WriteNew(date, JS_NumberValue(milliseconds), depth);
  }

  bool WriteError(JS::HandleObject error, size_t depth) {
    const JS::RootedId id(cx, KeyOf(u"message"));
    Descriptor message(cx);
    const bool hasText =
        GetOwnProperty(error, id, &message) && message.hasValue() && message.value().isString();
    return WriteNew(error, hasText ? message.value().get() : JS_GetEmptyStringValue(cx), depth);
  }

  // The argument must be a primitive, or the constructor would run its code.
  bool WriteNew(JS::HandleObject object, JS::Value primitive, size_t depth) {
    const JS::RootedValue argument(cx, primitive);
    return Append(u"(new " + FromUtf8(JS::GetClass(object)->name) + u'(') &&
           Write(argument, depth) && Append(u"))");
  }

  size_t limit_;
  std::u16string text_;
};

}  // namespace

std::optional<std::u16string> TZValGetSource(TZVal value, size_t limit) {
  SourceWriter writer(limit);
  if (!writer.Write(value->value, 0)) return std::nullopt;
  return std::move(writer.text());
}

std::u16string TZQuoteString(std::u16string_view text) {
  return LiteralOf(JS::StringValue(NewString(text)));
}

bool TZIsPlainName(std::u16string_view name) {
  const auto isDigit = [](char16_t c) { return c >= '0' && c <= '9'; };
  const auto fits = [&](char16_t c) {
    return c == '_' || c == '$' || isDigit(c) || (c < 0x80 && IsAsciiLetter(static_cast<char>(c)));
  };
  return !name.empty() && !isDigit(name.front()) && std::ranges::all_of(name, fits);
}
