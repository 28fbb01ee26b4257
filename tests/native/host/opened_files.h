// Tests that open documents of their own making, each from a folder of its own, and close whatever
// is left open after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pdf/document.h"
#include "support/files.h"
#include "support/pdf_builder.h"

class OpenedFiles : public testing::Test {
 protected:
  PDDoc Open(const PdfBuilder& pdf, const std::string& name = "a.pdf") {
    pdf.Write(folder_ / name);
    return host::OpenDocument(folder_ / name, PasswordPrompt::kNever);
  }
  void TearDown() override { host::CloseRemainingDocuments(); }

  TempFolder folder_;
};
