// Objects of class "printParams": a document's print settings for scripts to change, and the
// host's print record that they give back.
#pragma once

#include <memory>

#include "foundation/path_name.h"
#include "runtime/members.h"
#include "tezra/host/printing.h"

// A print record made from an object, with all that it points at.
class PrintRequest {
 public:
  PrintRequest() : block_(std::make_unique<QVDocPrintBlock>()) {}

  QVDocPrintParams* get() { return &block_->params; }
  QVDocPrintBlock& block() { return *block_; }
  // Keeps the output path for as long as the record.
  void SetOutput(CQSPathName path);

 private:
  std::unique_ptr<QVDocPrintBlock> block_;
  CQSPathName output_;
};

TZObject CreatePrintParams(TZContext context, const QVDocPrintParams& record);

// A relative file name is taken in the folder of the document in `view`. Throws InvalidArgsError
// for a file name that is unsafe or names an existing item, and NotAllowedError for printing into
// a file without a printer name outside the events of the user or start-up.
PrintRequest CreateQVDocPrintParamsFromPP(TZObject params, QVDoc view);

// Whether print output may go into a file there: a new one, safe for PostScript.
bool IsPrintFileAcceptable(const CQSPathName& path);
