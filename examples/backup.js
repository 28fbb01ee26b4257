// Saves a dated copy beside the document, and asks before it replaces one.
//
//   scripts/run report.pdf -s examples/backup.js

const today = new Date().toISOString().slice(0, 10);
const copy = `${this.path.replace(/\.pdf$/i, "")}-${today}.pdf`;
this.saveAs({cPath: copy, bCopy: true, bPromptToOverwrite: true});
console.println(`Saved ${copy}`);
