// Points a document's relative links at the place where it is published.
//
//   scripts/run examples/sample.pdf -e 'var site = "https://example.org/docs/"' \
//       -s examples/rebase-links.js -o published.pdf

console.println(`Links were relative to ${this.URL}`);
this.baseURL = site;
console.println(`They are now relative to ${this.URL}`);
