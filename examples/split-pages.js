// Writes each page into a file of its own beside the document: report-1.pdf, report-2.pdf, …
//
//   scripts/run report.pdf -s examples/split-pages.js
var stem = this.path.replace(/\.pdf$/i, "");
for (var page = 0; page < this.numPages; page++) {
  var target = stem + "-" + (page + 1) + ".pdf";
  this.extractPages({nStart: page, cPath: target});
  console.println("Wrote " + target);
}
