// New script values as CTZ::Val.
#include "runtime/cpp/make.h"

#include "runtime/context.h"
#include "runtime/upcalls.h"

namespace CTZ {
namespace {

// Holds the temporary object that `make` answers.
template <class Make>
Val Made(const Context& context, Make make) {
  return Bridged(context.get(), [&] {
    const TempScope scope(context.get());
    const TZObject object = make();
    if (!object && TZIsExceptionPending(context.get())) throw PendingException();
    return Val(object, context);
  });
}

Val Construct(const Context& context, const char* className, TZObject arguments) {
  return Made(context,
              [&] { return TZObjectCreate(context.get(), kTemporary, className, arguments); });
}

}  // namespace

Val newObject(const Context& context, const char* className) {
  return Construct(context, className, nullptr);
}

Val newObject(const Context& context, const char* className, const Val& arguments) {
  return Construct(context, className, Object(arguments).get());
}

Val newArray(const Context& context, std::span<const Val> elements) {
  return Made(context,
              [&] { return NewArray(context.get(), std::views::transform(elements, &Val::get)); });
}

Val fromURL(const Context& context, const char* url, bool singleByte) {
  const auto create = [&] { return TZValCreateFromURL(context.get(), kLasting, url, singleByte); };
  return Val(Bridged(context.get(), create), /*adopt=*/true);
}

Val docObject(PDDoc doc) {
  return Val(Needed(nullptr, Bridged(nullptr, [&] { return TZDocObjFromPDDoc(doc); })));
}

Val errorObject(TZObject object, const char* member, const char* name, const char* message) {
  Val error(TZObjectGetContext(object));
  TZNewException(object, member, name, message, error.get());
  return error;
}

}  // namespace CTZ
