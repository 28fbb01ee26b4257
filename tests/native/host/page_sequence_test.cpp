// What changes of the page sequence cost, and that links and named destinations follow them.
#include <gmock/gmock.h>

#include <algorithm>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include "pdf/cos_document.h"
#include "pdf/document.h"
#include "pdf/name_tree.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/document.h"
#include "tezra/host/kernel.h"
#include "tezra/host/objects.h"

namespace {

using testing::ElementsAre;

class PageSequence : public testing::Test {
 protected:
  void TearDown() override { host::CloseRemainingDocuments(); }

  // Page n has `linksPerPage` links, alternately by /Dest and by a GoTo action, to the named
  // destinations of the pages that follow it; destination "dN" leads to page N. The tree of names
  // has a node for each ten of them, as files that other programs write have.
  PDDoc Manual(int pages, int linksPerPage, const std::string& name = "manual.pdf") {
    PdfBuilder pdf(pages);
    std::string kids;
    for (int first = 0; first < pages; first += 10) {
      std::string names;
      const int last = std::min(first + 10, pages) - 1;
      for (int n = first; n <= last; ++n) {
        names += "(d" + Key(n) + ") [" + PdfBuilder::PageReference(n) + " /Fit] ";
      }
      kids += pdf.AddObject("<< /Limits [(d" + Key(first) + ") (d" + Key(last) + ")] /Names [" +
                            names + "] >>") +
              " ";
    }
    pdf.Names("/Dests << /Kids [" + kids + "] >>");
    for (int page = 0; page < pages; ++page) {
      std::string links;
      for (int i = 0; i < linksPerPage; ++i) {
        const std::string name = "(d" + Key((page + 1 + i) % pages) + ")";
        const std::string target = i % 2 ? "/A << /S /GoTo /D " + name + " >>" : "/Dest " + name;
        links +=
            pdf.AddObject("<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] " + target + " >>") + " ";
      }
      pdf.Page(page, "/Annots [" + links + "]");
    }
    pdf.Write(folder_ / name);
    return host::OpenDocument(folder_ / name, PasswordPrompt::kNever);
  }

  static std::string Key(int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); }

  TempFolder folder_;
};

// The pages that the links of a page lead to, in order; -1 for a link without a destination.
std::vector<int> LinkTargets(PDDoc doc, int page) {
  std::vector<int> targets;
  for (QPDFObjectHandle link :
       QPDFObjectHandle(host::PagesOf(doc)[page]).getKey("/Annots").aitems()) {
    QPDFObjectHandle name = link.hasKey("/Dest") ? link.getKey("/Dest") : link.getKey("/A");
    if (name.isDictionary()) name = name.getKey("/D");
    auto named = host::EntriesOf(host::NameTreeOf(doc, "/Dests"));
    const auto found = name.isString() ? named.find(name.getStringValue()) : named.end();
    targets.push_back(
        found == named.end() ? -1 : host::PageNumberOf(doc, found->second.getArrayItem(0)));
  }
  return targets;
}

// The destinations are found once, whatever the links, and kept through the deletions that
// follow, so that deleting pages one call at a time costs what those pages cost.
TEST_F(PageSequence, DeletingReadsTheNamedDestinationsOnceWhateverTheLinksOrTheCalls) {
  for (const int linksPerPage : {2, 40}) {
    const PDDoc doc = Manual(30, linksPerPage);
    const uint64_t before = host::NameTreeReadings();
    HostDocument_DeletePages(doc, 5, 5, nullptr, nullptr);
    const uint64_t first = host::NameTreeReadings() - before;
    EXPECT_LE(first, 2) << linksPerPage << " links a page";
    for (int call = 0; call < 10; ++call) HostDocument_DeletePages(doc, 5, 5, nullptr, nullptr);
    EXPECT_EQ(host::NameTreeReadings() - before, first) << linksPerPage << " links a page";
    host::CloseRemainingDocuments();
  }

  // Page 4 led to pages 5 and 6; page 5 is gone, and what was page 6 is now page 5.
  const PDDoc doc = Manual(12, 2);
  HostDocument_DeletePages(doc, 5, 5, nullptr, nullptr);
  EXPECT_THAT(LinkTargets(doc, 4), ElementsAre(-1, 5));
  EXPECT_THAT(LinkTargets(doc, 3), ElementsAre(4, -1));
  auto named = host::EntriesOf(host::NameTreeOf(doc, "/Dests"));
  EXPECT_EQ(named.size(), 11);
  EXPECT_FALSE(named.contains("d05"));
  EXPECT_EQ(host::PageNumberOf(doc, named.at("d06").getArrayItem(0)), 5);
  // And once more, through what the first deletion kept.
  HostDocument_DeletePages(doc, 5, 5, nullptr, nullptr);
  EXPECT_THAT(LinkTargets(doc, 4), ElementsAre(-1, -1));
  EXPECT_THAT(LinkTargets(doc, 3), ElementsAre(4, -1));
  named = host::EntriesOf(host::NameTreeOf(doc, "/Dests"));
  EXPECT_EQ(named.size(), 10);
  EXPECT_EQ(host::PageNumberOf(doc, named.at("d07").getArrayItem(0)), 5);
  // A change that is not one of pages makes the destinations be found again.
  host::CosDocOf(doc).NoteChange();
  HostDocument_DeletePages(doc, 0, 0, nullptr, nullptr);
  EXPECT_THAT(LinkTargets(doc, 2), ElementsAre(3, -1));
}

// The named destinations of pages copied in go into the document's tree where they belong, so that
// inserting pages call after call never reads the document's names whole, only each source's. Each
// link of a copy leads to the copy of its page, through a name of its own.
TEST_F(PageSequence, InsertingPagesAddsTheirNamesWithoutReadingTheDocumentsWhole) {
  const PDDoc doc = Manual(30, 2);
  // Enough that the leaf of the first names splits.
  constexpr int kCalls = 8;
  std::vector<PDDoc> sources;
  for (int call = 0; call < kCalls; ++call) {
    sources.push_back(Manual(12, 2, "source-" + std::to_string(call) + ".pdf"));
  }
  const uint64_t before = host::NameTreeReadings();
  for (int call = 0; call < kCalls; ++call) {
    HostDocument_InsertPages(doc, 29 + 12 * call, sources[call], 0, 12, nullptr, nullptr, nullptr,
                             nullptr);
  }
  EXPECT_EQ(host::NameTreeReadings() - before, kCalls);

  auto named = host::EntriesOf(host::NameTreeOf(doc, "/Dests"));
  EXPECT_EQ(named.size(), 30 + 12 * kCalls);
  EXPECT_EQ(host::PageNumberOf(doc, named.at("d00").getArrayItem(0)), 0);
  EXPECT_EQ(host::PageNumberOf(doc, named.at("d00-2").getArrayItem(0)), 30);
  EXPECT_EQ(host::PageNumberOf(doc, named.at("d11-" + std::to_string(kCalls + 1)).getArrayItem(0)),
            30 + 12 * kCalls - 1);
  EXPECT_THAT(LinkTargets(doc, 0), ElementsAre(1, 2));
  EXPECT_THAT(LinkTargets(doc, 30), ElementsAre(31, 32));
  const int last = 30 + 12 * (kCalls - 1);
  EXPECT_THAT(LinkTargets(doc, last + 11), ElementsAre(last, last + 1));

  // What is saved is a tree in order that other readers take whole and search by its limits.
  host::SaveDocument(doc, folder_ / "merged.pdf");
  QPDF saved;
  saved.processFile((folder_ / "merged.pdf").c_str());
  QPDFNameTreeObjectHelper tree(saved.getRoot().getKey("/Names").getKey("/Dests"), saved);
  std::vector<std::string> keys;
  for (const auto& [key, value] : tree) keys.push_back(key);
  EXPECT_EQ(keys.size(), named.size());
  EXPECT_TRUE(std::ranges::is_sorted(keys));
  EXPECT_TRUE(std::ranges::all_of(keys, [&](const std::string& key) { return tree.hasName(key); }));
  EXPECT_TRUE(saved.getWarnings().empty());
}

// Each change of pages is written into the tree only once something reads it, so that changes
// one call at a time cost what their pages cost. What a plug-in reads of the tree after any of
// them, and what is saved, holds the pages in their order.
TEST_F(PageSequence, TheTreeThatIsReadOrSavedHoldsThePagesAfterEachChange) {
  const PDDoc doc = Manual(12, 2);
  const auto kidsAsRead = [&] {
    const auto atom = HostKernel_AtomFromString;
    const CosObj root =
        HostObjects_DictGet(HostObjects_GetRoot(HostDocument_GetCosDocument(doc)), atom("Pages"));
    const CosObj kids = HostObjects_DictGet(root, atom("Kids"));
    std::vector<QPDFObjGen> read;
    for (int i = 0; i < HostObjects_ArrayLength(kids); ++i) {
      read.push_back(host::ObjectOf(HostObjects_ArrayGet(kids, i)).getObjGen());
    }
    EXPECT_EQ(host::ObjectOf(HostObjects_DictGet(root, atom("Count"))).getIntValue(),
              std::ssize(read));
    return read;
  };
  const auto listed = [&] {
    std::vector<QPDFObjGen> pages;
    for (const QPDFObjectHandle& page : host::PagesOf(doc)) pages.push_back(page.getObjGen());
    return pages;
  };
  const std::vector<std::function<void()>> changes{
      [&] { HostDocument_DeletePages(doc, 3, 4, nullptr, nullptr); },
      [&] { HostDocument_MovePage(doc, 5, 0); },
      [&] {
        HostDocument_CreatePage(doc, 2, {0, 0, 100 << 16, 100 << 16});
      },
      [&] { HostDocument_InsertPages(doc, 0, doc, 6, 2, nullptr, nullptr, nullptr, nullptr); },
      [&] { HostDocument_ReplacePages(doc, 4, doc, 1, 1, nullptr, nullptr, nullptr, nullptr); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    if (i % 2) {
      EXPECT_EQ(kidsAsRead(), listed()) << "after change " << i;
    }
  }
  HostDocument_DeletePages(doc, 0, 0, nullptr, nullptr);
  const std::vector<QPDFObjGen> pages = listed();
  host::SaveDocument(doc, folder_ / "changed.pdf");
  EXPECT_EQ(kidsAsRead(), pages);

  QPDF saved;
  saved.processFile((folder_ / "changed.pdf").c_str());
  ASSERT_EQ(saved.getAllPages().size(), pages.size());
  for (QPDFObjectHandle page : saved.getAllPages()) {
    EXPECT_TRUE(page.getKey("/Parent").isSameObjectAs(saved.getRoot().getKey("/Pages")));
  }
}

}  // namespace
