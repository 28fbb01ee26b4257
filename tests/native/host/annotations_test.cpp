// A page's annotations, gone through by index as plug-ins do.
#include <gmock/gmock.h>

#include "foundation/host_error.h"
#include "opened_files.h"
#include "pdf/document.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/document.h"
#include "tezra/host/kernel.h"
#include "tezra/host/objects.h"

namespace {

using Annotations = OpenedFiles;

// Lists a page's annotations by index and uses the counter host::AnnotationListsRead to show that
// the list is read once and again after a change. Subtypes takes the count once, then joins the
// subtype names, each followed by a space.
std::string Subtypes(PDPage page) {
  std::string subtypes;
  for (int32_t i = 0, count = HostDocument_PageGetNumAnnots(page); i < count; ++i) {
    subtypes +=
        HostKernel_AtomToString(HostDocument_AnnotGetSubtype(HostDocument_PageGetAnnot(page, i)));
    subtypes += ' ';
  }
  return subtypes;
}

TEST_F(Annotations, APageListIsReadOnceAndAgainAfterAChange) {
  PdfBuilder pdf(2);
  const std::string link = pdf.AddObject("<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] >>");
  const std::string text = pdf.AddObject("<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] >>");
  // The repeated link counts twice and the number 7 not at all, so the valid indexes are 0 to 2
  // and index 3 raises.
  pdf.Page(1, "/Annots [" + link + " " + text + " " + link + " 7 ]");
  const PDDoc doc = Open(pdf);
  const PDPage page = HostDocument_AcquirePage(doc, 1);
  uint64_t before = host::AnnotationListsRead();
  const auto read = [&] {
    // Yields the reads since the previous call, as exchange returns the old mark while storing the
    // new one.
    return host::AnnotationListsRead() - std::exchange(before, host::AnnotationListsRead());
  };

  EXPECT_EQ(Subtypes(page), "Link Text Link ");
  EXPECT_EQ(Subtypes(HostDocument_AcquirePage(doc, 1)), "Link Text Link ");
  EXPECT_EQ(read(), 1);
  EXPECT_EQ(CatchHostError([&] { HostDocument_PageGetAnnot(page, 3); }), kErrorBadParameter);

  const CosObj annots =
      HostObjects_DictGet(HostDocument_PageGetObject(page), HostKernel_AtomFromString("Annots"));
  // The array changes in place and the page dictionary does not, yet the next listing has to
  // notice.
  HostObjects_ArrayRemoveNth(annots, 0);
  EXPECT_EQ(Subtypes(page), "Text Link ");
  EXPECT_EQ(read(), 1);
  HostObjects_DictPut(HostDocument_PageGetObject(page), HostKernel_AtomFromString("Annots"),
                      HostObjects_NewArray(HostObjects_GetDocument(annots), false));
  EXPECT_EQ(Subtypes(page), "");
  EXPECT_EQ(Subtypes(HostDocument_AcquirePage(doc, 0)), "");
}

}  // namespace
