// Small, real PDF files for tests.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// UTF-8 text as the source of a PDF text string.
std::string PdfString(std::string_view text);

// The source of a JavaScript action, with further entries such as "/Next ...".
std::string JavaScriptAction(std::string_view code, std::string_view entries = {});

// Pages are numbered from 0, measure 612 by 792 points and at first read "Page 1", "Page 2" and so
// on. `entries` are PDF source, as in "/Rotate 90 /CropBox [0 0 100 100]".
//
//   PdfBuilder(3).Info("Title", "Menu").Script("init", "var x = 1").Page(1, "/Rotate 90")
class PdfBuilder {
 public:
  explicit PdfBuilder(int pageCount = 5);

  // Replaces a page's text, which is ASCII in 12-point Helvetica from (72, 720) down.
  PdfBuilder& Text(int page, std::string_view lines);
  // Replaces a page's content by these operators, which may use the font /F1.
  PdfBuilder& Content(int page, std::string_view operators);
  PdfBuilder& Info(std::string_view key, std::string_view text);
  // Entries of the Info dictionary as PDF source, as in "/Title (Caf\351) /Pages 5".
  PdfBuilder& InfoEntries(std::string_view entries);
  // A document-level script. They run in the order of their names.
  PdfBuilder& Script(std::string_view name, std::string_view code);

  PdfBuilder& Catalog(std::string_view entries);
  // For the catalog's dictionary of name trees.
  PdfBuilder& Names(std::string_view entries);
  PdfBuilder& Page(int page, std::string_view entries);
  // For trees of other shapes: the root's /Count and /Kids as PDF source, and a page's parent.
  PdfBuilder& PageTree(std::string_view countAndKids);
  PdfBuilder& Parent(int page, std::string reference);

  // With AES and qpdf's restrictions, such as "--modify=none".
  PdfBuilder& Encrypt(std::string userPassword, std::string ownerPassword,
                      std::vector<std::string> restrictions = {});

  // These answer references, such as "12 0 R". In its own source, "@self" refers to the object.
  std::string AddObject(std::string_view source);
  std::string AddStream(std::string_view data, std::string_view entries = {});
  static std::string PageReference(int page);

  void Write(const std::string& path) const;

 private:
  struct PageParts {
    std::string text;
    std::string operators;  // In place of the text when there are any.
    std::string entries;
    std::string parent;
  };

  std::vector<std::string> Objects() const;

  std::vector<PageParts> pages_;
  std::vector<std::string> added_;
  std::map<std::string, std::string> scripts_;
  std::string info_;
  std::string catalog_;
  std::string names_;
  std::string pageTree_;
  std::vector<std::string> encryption_;
};
