// Writes a manual of many pages, links and destinations from copies of a real one.
#include "manual_file.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <map>
#include <stdexcept>
#include <vector>

#include "support/files.h"
#include "support/process.h"

namespace {

constexpr char kSource[] = "/usr/share/doc/libtasn1-doc/libtasn1.pdf";
constexpr int kSourcePages = 36;
constexpr int kLinksPerPage = 20;
constexpr int kNamesPerPage = 5;
constexpr int kNamesPerLeaf = 50;
constexpr int kChapters = 200;
constexpr int kSectionsPerChapter = 9;

using Handle = QPDFObjectHandle;

// Name(12, 3) gives "p12.3". Destinations, links and outline items all build their names here, so
// they match exactly.
std::string Name(int page, int number) {
  return "p" + std::to_string(page) + "." + std::to_string(number);
}

Handle Array(const std::vector<Handle>& items) { return Handle::newArray(items); }

// Two levels of nodes under the root, each leaf with its limits.
Handle NameTree(QPDF& pdf, const std::map<std::string, Handle>& names) {
  // A name tree must be sorted, and the map supplies the names in byte order, in which "p10.0"
  // comes before "p2.0". With 5,000 names at 50 a leaf this makes 100 leaves, then 10 middle nodes
  // of 10 leaves each.
  std::vector<Handle> leaves;
  for (auto at = names.begin(); at != names.end();) {
    std::vector<Handle> items;
    const std::string first = at->first;
    std::string last;
    for (int i = 0; i < kNamesPerLeaf && at != names.end(); ++i, ++at) {
      items.insert(items.end(), {Handle::newString(at->first), at->second});
      last = at->first;
    }
    Handle leaf = Handle::newDictionary();
    leaf.replaceKey("/Names", Array(items));
    leaf.replaceKey("/Limits", Array({Handle::newString(first), Handle::newString(last)}));
    leaves.push_back(pdf.makeIndirectObject(leaf));
  }
  std::vector<Handle> middles;
  for (size_t i = 0; i < leaves.size(); i += 10) {
    std::vector<Handle> kids(leaves.begin() + i, leaves.begin() + std::min(i + 10, leaves.size()));
    Handle middle = Handle::newDictionary();
    middle.replaceKey("/Kids", Array(kids));
    // The leaves are in order, so the lower limit of the first and the upper limit of the last
    // bound the whole node. A reader uses these limits to skip branches that cannot hold a name.
    middle.replaceKey("/Limits", Array({kids.front().getKey("/Limits").getArrayItem(0),
                                        kids.back().getKey("/Limits").getArrayItem(1)}));
    middles.push_back(pdf.makeIndirectObject(middle));
  }
  Handle root = Handle::newDictionary();
  root.replaceKey("/Kids", Array(middles));
  return pdf.makeIndirectObject(root);
}

Handle Outline(QPDF& pdf, std::vector<QPDFPageObjectHelper>& pages) {
  Handle outline = pdf.makeIndirectObject(Handle::parse("<< /Type /Outlines >>"));
  // Chains the items as siblings under the parent. Both must be indirect objects, because they
  // refer to each other in circles, and the list must not be empty, because its ends are read
  // unconditionally.
  const auto link = [&](Handle parent, const std::vector<Handle>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
      Handle item = items[i];
      item.replaceKey("/Parent", parent);
      if (i > 0) item.replaceKey("/Prev", items[i - 1]);
      if (i + 1 < items.size()) item.replaceKey("/Next", items[i + 1]);
    }
    parent.replaceKey("/First", items.front());
    parent.replaceKey("/Last", items.back());
    parent.replaceKey("/Count", Handle::newInteger(std::ssize(items)));
  };
  std::vector<Handle> chapters;
  for (int c = 0; c < kChapters; ++c) {
    // Spreads the chapters evenly: with 1,000 pages and 200 chapters, chapter c starts at page 5c.
    // The last starts at page 995, and its sections reach at most page 999, so the index into the
    // pages stays in range.
    const int page = c * kManualPages / kChapters;
    Handle chapter = pdf.makeIndirectObject(Handle::newDictionary());
    chapter.replaceKey("/Title", Handle::newUnicodeString("Chapter " + std::to_string(c + 1)));
    chapter.replaceKey("/Dest", Handle::newString(Name(page, 0)));
    std::vector<Handle> sections;
    for (int s = 0; s < kSectionsPerChapter; ++s) {
      Handle section = pdf.makeIndirectObject(Handle::newDictionary());
      section.replaceKey("/Title", Handle::newUnicodeString("Section " + std::to_string(s + 1)));
      const int target = page + s % 5;
      // Mixes the two ways of pointing at a page. Odd sections go by name, so s = 7 in the first
      // chapter gives "p2.2"; even ones carry an action that refers to the page object directly,
      // without the name tree.
      if (s % 2) {
        section.replaceKey("/Dest", Handle::newString(Name(target, s % kNamesPerPage)));
      } else {
        section.replaceKey("/A", Handle::parse("<< /S /GoTo >>"));
        section.getKey("/A").replaceKey(
            "/D", Array({pages[target].getObjectHandle(), Handle::newName("/Fit")}));
      }
      sections.push_back(section);
    }
    link(chapter, sections);
    chapters.push_back(chapter);
  }
  link(outline, chapters);
  return outline;
}

}  // namespace

void WriteManual(const std::string& path) {
  // Must outlive the writer below: qpdf reads objects from the merged file as it needs them, not
  // all when it is opened.
  const TempFolder folder;
  std::vector<std::string> command{"qpdf", "--empty", "--pages"};
  // Whole copies are added until there are enough pages: 28 copies of 36 make 1,008, and the 8 too
  // many are removed below.
  for (int copied = 0; copied < kManualPages; copied += kSourcePages) command.push_back(kSource);
  command.insert(command.end(), {"--", folder / "pages.pdf"});
  if (const ProcessResult run = RunProgram(command); run.status != 0) {
    throw std::runtime_error(run.err);
  }

  QPDF pdf;
  pdf.processFile((folder / "pages.pdf").c_str());
  QPDFPageDocumentHelper document(pdf);
  std::vector<QPDFPageObjectHelper> pages = document.getAllPages();
  // The vector was filled before the removal, so its indices do not shift while pages leave the
  // document. It is then cut to the same length, so that both agree.
  for (size_t extra = kManualPages; extra < pages.size(); ++extra)
    document.removePage(pages[extra]);
  pages.erase(pages.begin() + kManualPages, pages.end());
  std::map<std::string, Handle> names;
  for (int page = 0; page < kManualPages; ++page) {
    for (int n = 0; n < kNamesPerPage; ++n) {
      // The destinations of a page step down it from a height of 720 to 320, 100 apart. The null
      // leaves the zoom as the reader has it.
      names[Name(page, n)] =
          Array({pages[page].getObjectHandle(), Handle::newName("/XYZ"), Handle::newInteger(72),
                 Handle::newInteger(720 - 100 * n), Handle::newNull()});
    }
  }
  for (int page = 0; page < kManualPages; ++page) {
    std::vector<Handle> links;
    for (int i = 0; i < kLinksPerPage; ++i) {
      // Scatters the links over the file, so that nearly any page is the target of links from
      // distant ones. The remainders keep each name among those made above: link 0 of page 0 goes
      // to "p1.0", link 19 of page 999 to "p241.4".
      const std::string target = Name((page * 7 + i * 13 + 1) % kManualPages, i % kNamesPerPage);
      Handle link = Handle::parse("<< /Type /Annot /Subtype /Link /Border [0 0 0] >>");
      // Rows 12 high and 30 apart do not overlap, and the last, at i = 19, still lies on the page,
      // from 130 to 142.
      link.replaceKey("/Rect", Array({Handle::newInteger(72), Handle::newInteger(700 - 30 * i),
                                      Handle::newInteger(200), Handle::newInteger(712 - 30 * i)}));
      if (i % 2) {
        link.replaceKey("/Dest", Handle::newString(target));
      } else {
        link.replaceKey("/A", Handle::parse("<< /S /GoTo >>"));
        link.getKey("/A").replaceKey("/D", Handle::newString(target));
      }
      links.push_back(pdf.makeIndirectObject(link));
    }
    // Replaces whatever annotations the copied page had, so that each page has exactly the links
    // made here.
    pages[page].getObjectHandle().replaceKey("/Annots", Array(links));
  }
  Handle catalog = pdf.getRoot();
  Handle trees = Handle::newDictionary();
  trees.replaceKey("/Dests", NameTree(pdf, names));
  catalog.replaceKey("/Names", trees);
  catalog.replaceKey("/Outlines", Outline(pdf, pages));
  catalog.replaceKey("/PageMode", Handle::newName("/UseOutlines"));

  QPDFWriter writer(pdf, path.c_str());
  // Packs objects into compressed object streams, so whoever opens the file has to unpack these to
  // reach them.
  writer.setObjectStreamMode(qpdf_o_generate);
  writer.write();
}
