// Stamps "DRAFT" across every page, upright however a page is turned, and lets the text show
// through.
//
//   scripts/run report.pdf -s examples/stamp-draft.js -o report-draft.pdf
this.addWatermarkFromText({
  cText: "DRAFT",
  nFontSize: 96,
  aColor: ["RGB", 0.8, 0, 0],
  nRotation: 45,
  nOpacity: 0.3,
});
