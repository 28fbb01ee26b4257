// The members that tell and change what the document's window shows.
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "tezra/host/application.h"

namespace {

int32_t PageNumber(DocCall& call) {
  return HostApplication_PageViewGetPageNumber(HostApplication_DocGetPageView(call.Window()));
}

void SetPageNumber(DocCall& call, int32_t number) {
  HostApplication_PageViewGoTo(HostApplication_DocGetPageView(call.Window()), number);
}

constexpr Member kMembers[] = {
    Property<PageNumber, SetPageNumber>("pageNum"),
};

}  // namespace

constinit const MemberList kDocViewMembers = kMembers;
