// The 3D annotations of documents and the scripts of their scenes, which run on the host's
// stand-in runtime: a bag of properties with the methods `run`, which calls back, and `fail`.
#include "support/script_test.h"

namespace {

class Annots3D : public ScriptTest {
 protected:
  // Page 1 holds the scenes "cube" and "cone", the second without "P" or "3DB", a 3D annotation
  // without data and a square; page 2 another "cube"; page 3 nothing.
  void SetUp() override {
    PdfBuilder pdf(3);
    const std::string data = pdf.AddStream("stand-in scene", "/Type /3D /Subtype /U3D");
    const auto scene = [&](const std::string& name, const std::string& entries) {
      return pdf.AddObject("<< /Type /Annot /Subtype /3D /NM (" + name + ") /3DD " + data + " " +
                           entries + " >>");
    };
    const std::string cube = scene("cube", "/Rect [300 400 100 200] /3DB [110 210 290 390] /P " +
                                               PdfBuilder::PageReference(0));
    const std::string cone = scene("cone", "/Rect [0 0 50 60]");
    const std::string bare =
        pdf.AddObject("<< /Type /Annot /Subtype /3D /NM (bare) /Rect [0 0 10 10] >>");
    const std::string square = pdf.AddObject("<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] >>");
    pdf.Page(0, "/Annots [" + square + " " + cube + " " + bare + " " + cone + "]");
    pdf.Page(1, "/Annots [" + scene("cube", "/Rect [0 0 20 20]") + "]");
    Open(pdf);
  }
};

TEST_F(Annots3D, ListedByPageAndName) {
  Expect({
      {"getAnnots3D(0).map(a => a.name)", "cube,cone"},
      {"[typeof getAnnots3D(2), typeof getAnnot3D(2, 'cube'), typeof getAnnot3D(0, 'bare')]",
       "undefined,undefined,undefined"},
      {"[getAnnot3D(0, 'cube').page, getAnnot3D(1, 'cube').page]", "0,1"},
      {"getAnnots3D(0)[0] === getAnnots3D(0)[0]", "false"},
      {"getAnnots3D(-1)", Throws("TypeError", "nPage")},
      {"getAnnots3D(4)", Throws("TypeError", "nPage")},
      {"getAnnots3D(3)", Throws("RaiseError")},
      {"getAnnot3D(0)", Throws("MissingArgError")},
  });
}

TEST_F(Annots3D, RectanglesAndPages) {
  Expect({
      {"var [cube, cone] = getAnnots3D(0); [cube.rect, cube.innerRect].join(' ')",
       "100,400,300,200 110,390,290,210"},
      {"[cone.rect, cone.innerRect].join(' ')", "0,60,50,0 0,0,0,0"},
      // The missing page links are repaired on the way.
      {"[cone.page, getAnnot3D(1, 'cube').page]", "0,1"},
  });
}

TEST_F(Annots3D, SceneValuesCrossBothWays) {
  Expect({
      {"var cube = getAnnot3D(0, 'cube'); [cube.activated, typeof cube.context3D]",
       "false,undefined"},
      {"cube.activated = 1; var scene = cube.context3D; [cube.activated, String(scene)]",
       "true,[object 3D stand-in scene]"},
      {"scene.speed = 3; scene.label = 'fäst'; scene.on = true; scene.none = null;"
       "[typeof scene.speed, scene.label, scene.on, scene.none === null, scene.unknown]",
       "number,fäst,true,true,"},
      // A script object comes back as itself; the scene's own objects as new proxies.
      {"var plain = {x: 1}; scene.kept = plain; [scene.kept === plain, scene.run === scene.run]",
       "true,false"},
      {"scene.run((a, b) => a + b, 2, 3)", "5"},
      {"scene.run(() => event.type + '/' + event.name)", "Doc/Exec"},
      {"[scene.run(x => x === plain, plain), scene.run(x => x === scene, scene),"
       " scene.run(x => String(x), scene)]",
       "true,false,[object 3D stand-in scene]"},
      {"scene.fail()", Throws("GeneralError", "stand-in scene failed")},
      {"scene.run(() => { try { scene.fail(); } catch (e) { return e.name; } })", "GeneralError"},
      {"scene.run(() => { throw new Error('mine'); })", Throws("Error", "mine")},
      // A call that the scene cannot make, without a word of its own, is caught as any error.
      {"var seen = []; for (const args of [[5], []]) {"
       "  try { scene.run(...args) } catch (e) { seen.push(e.name) } finally { seen.push('then') }"
       "} seen",
       "GeneralError,then,GeneralError,then"},
      {"scene.run(5)", Throws("GeneralError", "The 3D scene could not carry out the call.")},
      {"scene.run({x: 1})", Throws("GeneralError", "The 3D scene could not carry out the call.")},
  });
}

// A menu item runs with JavaScript off, but the scene calls back into the document only while the
// document's scripts may run.
TEST_F(Annots3D, NoCallBackWhileTheDocumentsScriptsMayNotRun) {
  AddUserScript("scene.js", R"(
      app.addMenuItem({cName: "Scene", cParent: "Help", cExec: `
          var cube = event.target.getAnnot3D(0, 'cube'), ran = false;
          cube.activated = true;
          try { cube.context3D.run(() => { ran = true; }) } catch (e) { console.println(e.name) }
          console.println(ran)`});)");
  EXPECT_EQ(Run({Document(), "--menu", "Scene"}).out, "true\n");
  const ProcessResult off =
      Run({Document(), "--pref", "JSPrefs/EnableJS=false", "--menu", "Scene"});
  EXPECT_EQ(off.out, "GeneralError\nfalse\n") << off.err;
}
TEST_F(Annots3D, ScenesKeepTheirObjects) {
  Expect({
      {"var [cube, cone] = getAnnots3D(0); cube.activated = cone.activated = true;"
       "var scene = cube.context3D, other = cone.context3D; scene.other = other",
       Throws("InvalidSetError")},
      {"scene.run(x => x, other)", Throws("InvalidArgsError")},
      {"scene.run(x => typeof x, cube)", "object"},
  });
}

TEST_F(Annots3D, ObjectsDieWithTheirScene) {
  Expect({
      // Enough proxies to be collected on the way, each with its reference to the scene.
      {"var kept = getAnnot3D(0, 'cone'); kept.activated = true; var held = kept.context3D;"
       "for (let i = 0; i < 50000; ++i) held.run; held.speed = 2; held.speed",
       "2"},
      {"var cube = getAnnot3D(0, 'cube'); cube.activated = true; var scene = cube.context3D;"
       "var again = getAnnot3D(0, 'cube'); cube.activated = false; scene.speed",
       Throws("DeadObjectError")},
      {"again.name", Throws("DeadObjectError")},
      {"var fresh = getAnnot3D(0, 'cube'); [fresh.activated, typeof fresh.context3D]",
       "false,undefined"},
  });
}

TEST_F(Annots3D, ClosingTheDocumentInACallback) {
  Expect({
      {"var [cube, cone] = getAnnots3D(0); cube.activated = true; var scene = cube.context3D;"
       "scene.kept = {}; var outcome = [];"
       "try { scene.run(() => { closeDoc(true); return 1; }); } catch (e) { outcome.push(e.name); }"
       "for (const read of [() => scene.kept, () => cone.rect, () => scene.run(() => 2)]) {"
       "  try { read(); outcome.push('read'); } catch (e) { outcome.push(e.name); }"
       "}"
       "outcome",
       "GeneralError,DeadObjectError,DeadObjectError,DeadObjectError"},
  });
}

}  // namespace
