// Objects of class "colorConvertAction": rules for converting the colours of a page, and the host's
// record of a list of them.
#pragma once

#include <vector>

#include "runtime/typed_values.h"
#include "tezra/host/printing.h"

// The rules, which own their profiles.
class ColorConvertRequest {
 public:
  ColorConvertRequest() = default;
  ColorConvertRequest(ColorConvertRequest&&) = default;
  ~ColorConvertRequest();

  const PDColorConvertParams* get();

 private:
  friend ColorConvertRequest CreatePDColorConvertParams(TZVal actions, TZVal inkActions);

  std::vector<PDColorConvertAction> actions_;
  std::vector<PDColorConvertAction> inkActions_;
  PDColorConvertParams params_;
};

// False when the host has no colour services.
bool HasHostChroma();

TZObject CreateColorConvertAction(TZContext context);

// From two arrays of rule objects; anything else counts as an empty array. A profile that the host
// does not know leaves the rule without one.
ColorConvertRequest CreatePDColorConvertParams(TZVal actions, TZVal inkActions);
