// Prints what a document says about its file.
//
//   scripts/run examples/sample.pdf -s examples/describe.js

console.println(`File:       ${this.documentFileName}`);
console.println(`Pages:      ${this.numPages}`);
console.println(`Size:       ${this.filesize} bytes`);
console.println(`Encryption: ${this.securityHandler ?? "none"}`);
console.println(`Identifier: ${String(this.docID[0]) || "none"}`);
