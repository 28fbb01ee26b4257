// The members of `util` that turn streams into strings and back in a named character set.
#pragma once

#include "runtime/members.h"

void QTZUtilStringFromStreamCall(Call& call);
void QTZUtilStreamFromStringCall(Call& call);
