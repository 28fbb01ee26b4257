// Writes the PDF files of tests.
#include "support/pdf_builder.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "support/files.h"
#include "support/process.h"
#include "tezra/unicode.h"

namespace {

// After these, each page has its dictionary and its contents; then come the added objects.
enum ObjectNumber { kCatalog = 1, kPageTree, kInfo, kFirstPage };

std::string Reference(size_t number) { return std::to_string(number) + " 0 R"; }

// In hex, parentheses, backslashes and zero bytes need no escapes: "A(" becomes <4128>. The bytes
// must be unsigned, or those from 0x80 up would give a negative index.
std::string HexString(std::string_view bytes) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string source = "<";
  for (const unsigned char byte : bytes) source += {kDigits[byte >> 4], kDigits[byte & 0xF]};
  return source + '>';
}

// /Length counts the data alone; the line break before "endstream" is not part of it.
std::string Stream(std::string_view data, std::string_view entries) {
  return "<< /Length " + std::to_string(data.size()) + ' ' + std::string(entries) +
         " >>\nstream\n" + std::string(data) + "\nendstream";
}

// A line break closes the string, shows it and moves down by the 14 points that TL sets, so "a\nb"
// becomes (a) Tj T* (b) Tj. Parentheses and backslashes are escaped because they would end or
// alter the string.
std::string Contents(std::string_view lines) {
  std::string operators = "BT /F1 12 Tf 14 TL 72 720 Td (";
  for (const char character : lines) {
    if (character == '(' || character == ')' || character == '\\') operators += '\\';
    operators += character == '\n' ? ") Tj T* (" : std::string(1, character);
  }
  return Stream(operators + ") Tj ET", "");
}

// An object's number is its place in the vector plus 1. Entry 0 of the table is the head of the
// free list, hence the extra one in the count.
std::string FileOf(const std::vector<std::string>& objects) {
  const std::string count = std::to_string(objects.size() + 1);
  std::string body = "%PDF-1.7\n";
  std::string table = "xref\n0 " + count + "\n0000000000 65535 f \n";
  for (size_t number = 1; const std::string& object : objects) {
    char row[32];
    // The offset must be taken before the object is appended: the first is 9, the length of the
    // header line. A table row has to be exactly 20 bytes, so the blank before the line break
    // matters.
    std::snprintf(row, sizeof row, "%010zu 00000 n \n", body.size());
    table += row;
    body += std::to_string(number++) + " 0 obj\n" + object + "\nendobj\n";
  }
  char digest[17];
  // The identifier comes from the body, so it does not vary from run to run as a random one would.
  // The 16 digits are themselves written as hex, which makes 16 bytes.
  std::snprintf(digest, sizeof digest, "%016zx", std::hash<std::string>()(body));
  const std::string id = HexString(digest);
  return body + table + "trailer\n<< /Size " + count + " /Root " + Reference(kCatalog) + " /Info " +
         Reference(kInfo) + " /ID [" + id + id + "] >>\nstartxref\n" + std::to_string(body.size()) +
         "\n%%EOF\n";
}

}  // namespace

// Text of bytes below 0x7F is written directly, and the empty text gives <>. With a higher byte,
// the whole text is first converted from UTF-8.
std::string PdfString(std::string_view text) {
  const bool ascii = std::ranges::all_of(text, [](unsigned char byte) { return byte < 0x7F; });
  return ascii ? HexString(text) : HexString(MarkedText(FromUtf8(text)).Bytes());
}

std::string JavaScriptAction(std::string_view code, std::string_view entries) {
  return "<< /S /JavaScript /JS " + PdfString(code) + ' ' + std::string(entries) + " >>";
}

PdfBuilder::PdfBuilder(int pageCount) {
  for (int page = 1; page <= pageCount; ++page) pages_.push_back({"Page " + std::to_string(page)});
}

// The setters answer the builder so that calls can be chained. at() throws for a page that does
// not exist. Operators given by Content win over this text, whichever call came first.
PdfBuilder& PdfBuilder::Text(int page, std::string_view lines) {
  pages_.at(page).text = lines;
  return *this;
}

PdfBuilder& PdfBuilder::Content(int page, std::string_view operators) {
  pages_.at(page).operators = operators;
  return *this;
}

PdfBuilder& PdfBuilder::Info(std::string_view key, std::string_view text) {
  info_.append(" /").append(key).append(PdfString(text));
  return *this;
}

PdfBuilder& PdfBuilder::InfoEntries(std::string_view entries) {
  info_.append(" ").append(entries);
  return *this;
}

// The name is stored as PDF source, ready for the name tree. A second script of the same name
// replaces the first.
PdfBuilder& PdfBuilder::Script(std::string_view name, std::string_view code) {
  scripts_[PdfString(name)] = JavaScriptAction(code);
  return *this;
}

PdfBuilder& PdfBuilder::Catalog(std::string_view entries) {
  catalog_.append(" ").append(entries);
  return *this;
}

PdfBuilder& PdfBuilder::Names(std::string_view entries) {
  names_.append(" ").append(entries);
  return *this;
}

PdfBuilder& PdfBuilder::Page(int page, std::string_view entries) {
  pages_.at(page).entries.append(" ").append(entries);
  return *this;
}

// This replaces both /Count and /Kids of the root, while its media box and font stay. Pages keep
// their object numbers, so PageReference can still be used in the new /Kids.
PdfBuilder& PdfBuilder::PageTree(std::string_view countAndKids) {
  pageTree_ = countAndKids;
  return *this;
}

PdfBuilder& PdfBuilder::Parent(int page, std::string reference) {
  pages_.at(page).parent = std::move(reference);
  return *this;
}

// Nothing is encrypted until Write runs qpdf. The order is fixed by qpdf's syntax: user password,
// owner password, key length, then the options. Another call starts the list anew.
PdfBuilder& PdfBuilder::Encrypt(std::string userPassword, std::string ownerPassword,
                                std::vector<std::string> restrictions) {
  encryption_ = {"--encrypt", std::move(userPassword), std::move(ownerPassword), "128",
                 "--use-aes=y"};
  encryption_.insert(encryption_.end(), restrictions.begin(), restrictions.end());
  return *this;
}

// The number is known before the file is written, since the page count is set by the constructor.
// With 5 pages the first added object is 4 + 2 * 5 = 14, so "14 0 R". The reference must be
// computed before emplace_back changes the size.
std::string PdfBuilder::AddObject(std::string_view source) {
  constexpr std::string_view kSelf = "@self";
  const std::string reference = Reference(kFirstPage + 2 * pages_.size() + added_.size());
  std::string& object = added_.emplace_back(source);
  for (size_t at; (at = object.find(kSelf)) != object.npos;) {
    object.replace(at, kSelf.size(), reference);
  }
  return reference;
}

std::string PdfBuilder::AddStream(std::string_view data, std::string_view entries) {
  // The empty object reserves the number; its source is then set directly, so the search for
  // "@self" does not touch the stream's bytes.
  const std::string reference = AddObject("");
  added_.back() = Stream(data, entries);
  return reference;
}

// A page takes two numbers, its dictionary and then its contents: page 0 is object 4 and page 1 is
// object 6.
std::string PdfBuilder::PageReference(int page) { return Reference(kFirstPage + 2 * page); }

// The order here must agree with ObjectNumber, PageReference and AddObject, which hand out numbers
// without seeing this list: three fixed objects, two for a page, then the added ones.
std::vector<std::string> PdfBuilder::Objects() const {
  std::string scripts;
  for (const auto& [name, action] : scripts_) scripts += name + ' ' + action;
  std::string names = names_;
  if (!scripts.empty()) names += " /JavaScript << /Names [" + scripts + "] >>";
  if (!names.empty()) names = " /Names <<" + names + " >>";

  std::string kids;
  for (size_t page = 0; page < pages_.size(); ++page) kids += PageReference(page) + ' ';

  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages " + Reference(kPageTree) + names + catalog_ + " >>",
      "<< /Type /Pages " +
          (pageTree_.empty() ? "/Count " + std::to_string(pages_.size()) + " /Kids [" + kids + "]"
                             : pageTree_) +
          " /MediaBox [0 0 612 792]"
          " /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica"
          " /Encoding /WinAnsiEncoding >> >> >> >>",
      "<<" + info_ + " >>"};
  for (const PageParts& page : pages_) {
    const std::string parent = page.parent.empty() ? Reference(kPageTree) : page.parent;
    // The dictionary about to be pushed gets number size + 1 and its contents size + 2. For the
    // first page the size is 3, which gives objects 4 and 5.
    objects.push_back("<< /Type /Page /Parent " + parent + " /Contents " +
                      Reference(objects.size() + 2) + page.entries + " >>");
    objects.push_back(page.operators.empty() ? Contents(page.text) : Stream(page.operators, ""));
  }
  objects.insert(objects.end(), added_.begin(), added_.end());
  return objects;
}

void PdfBuilder::Write(const std::string& path) const {
  // The plain file has to exist first, because qpdf then encrypts it in place.
  WriteFile(path, FileOf(Objects()));
  if (encryption_.empty()) return;
  std::vector<std::string> command = {"qpdf", path, "--replace-input"};
  command.insert(command.end(), encryption_.begin(), encryption_.end());
  command.push_back("--");
  const ProcessResult result = RunProgram(command);
  if (result.status != 0) throw std::runtime_error(result.err);
}
