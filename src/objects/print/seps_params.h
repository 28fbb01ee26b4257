// Objects of class "printSepsParams": the settings of printing colour separations.
#pragma once

#include <memory>
#include <vector>

#include "foundation/path_name.h"
#include "runtime/members.h"
#include "tezra/host/printing.h"

// A separations record with its parts. Plates that the host handed out are freed with it.
class SepsRequest {
 public:
  SepsRequest();
  SepsRequest(SepsRequest&&) noexcept;
  ~SepsRequest();

  QVDocPrintSepsParams* get() { return &parts_->params; }
  // Room for that many plates of our own, all zero.
  void MakePlates(uint32_t count);
  void SetOutput(CQSPathName path) { output_ = std::move(path); }
  // Fills it with the document's settings; false when the host cannot.
  bool FillWithDefaults(PDDoc doc);

 private:
  struct Parts {
    QVDocPrintSepsParams params;
    QVPrintRasterParams raster;
    QVPrintColorParams color;
    QVSeparationSpec spec;
  };
  void FreeHostPlates();

  std::unique_ptr<Parts> parts_;
  std::vector<QVSeparationPlate> plates_;
  std::vector<QVSeparationPlate*> platePointers_;
  bool platesAreTheHosts_ = false;
  CQSPathName output_;
};

TZObject CreatePrintParams(TZContext context, const QVDocPrintSepsParams& record);

// Raises host error kErrorGeneral for more than 256 plates, and for an output file that is unsafe,
// names an existing item or is not given by the user or at start-up.
SepsRequest CreateQVDocSepsParamsFromPP(TZObject params);
