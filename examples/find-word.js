// Lists the pages on which a word occurs, whatever its case and the punctuation around it. The
// pages are named by their labels, as the viewer shows them.
//
//   scripts/run manual.pdf -e "var word = 'structure'" -s examples/find-word.js
var wanted = String(word).toLowerCase();
var found = [];
for (var page = 0; page < this.numPages; page++) {
  for (var i = 0, count = this.getPageNumWords(page); i < count; i++) {
    if (this.getPageNthWord(page, i).toLowerCase() == wanted) {
      found.push(this.getPageLabel(page));
      break;
    }
  }
}
console.println(found.length ? word + ": " + found.join(", ") : word + ": on no page");
