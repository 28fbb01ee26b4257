// Puts the question to the host.
#include "ui/dialogs/response.h"

#include "tezra/host/application.h"

bool WDGDisplayResponse(const ResponseRequest& request, CQSText& answer) {
  CQSText question(request.question);
  if (!TextUnits(request.label).empty()) question += (CQSText(' ') + request.label).get();
  CQSText reply(request.defaultAnswer);
  HostApplication_AskForText(request.title, question.get(), request.password, reply.ensure());
  reply.stripSpaces();
  reply.ensure();
  answer = std::move(reply);
  return true;
}
