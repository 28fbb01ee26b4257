// Mailing a document, which tezra-host records instead of sending.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

using DocMail = ScriptTest;

TEST_F(DocMail, TheRequestIsRecorded) {
  // The longest message accepted is 65536 characters; one more is refused. Without a dialog nobody
  // can fill in the recipient, so mailDoc(false) needs cTo.
  const ProcessResult run =
      Expect({{"mailDoc({cTo: 'ann@example.org', cSubject: 'Menu'})", "undefined"},
              {"mailDoc({bUI: false, cTo: 'bob@example.org'})", "undefined"},
              {"mailDoc(false)", Throws("MissingArgError", "cTo")},
              {"mailDoc({cMsg: 'x'.repeat(65537)})", Throws("InvalidArgsError")},
              {"mailDoc({cMsg: 'x'.repeat(65536)})", "undefined"}});
  EXPECT_THAT(run.err,
              HasSubstr("Mail: document.pdf, to ann@example.org, subject Menu: not sent\n"));
  EXPECT_THAT(run.err, HasSubstr("to bob@example.org, without a dialog: not sent\n"));
}

TEST_F(DocMail, AnUntrustedDocumentAlwaysGetsTheDialog) {
  // The leading false is the same bUI as above. From a document's script it raises no error but
  // has no effect, so the record must lack the words that the test above finds for bob.
  const ProcessResult run = ExpectInDocument({{"mailDoc(false, 'bob@example.org')", "undefined"}});
  EXPECT_THAT(run.err, HasSubstr("to bob@example.org: not sent"));
  EXPECT_THAT(run.err, Not(HasSubstr("without a dialog")));
}

}  // namespace
