// What the content tables hand out: fonts and encodings, and page content with its elements and
// colour spaces. Each is counted; HostContentInspector_Release gives up a reference.
#pragma once

#include <cstdint>

#include "core/error.h"
#include "tezra/host/typefaces.h"

struct _t_ContentObject {
  _t_ContentObject() = default;
  _t_ContentObject(const _t_ContentObject&) = delete;
  _t_ContentObject& operator=(const _t_ContentObject&) = delete;
  virtual ~_t_ContentObject() = default;

  int32_t references = 1;
};

namespace host {

// What a handle points to, as that kind; raises for null and for another kind.
template <class Kind>
Kind& ContentAs(ContentObject object) {
  auto* kind = dynamic_cast<Kind*>(&Deref(object));
  Require(kind != nullptr, "The content object is of another kind.");
  return *kind;
}

}  // namespace host
