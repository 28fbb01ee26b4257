// The members of `util` that turn streams into strings and back in a named character set, and
// icons into streams of their pixels.
#pragma once

#include "runtime/members.h"

void QTZUtilStringFromStreamCall(Call& call);
void QTZUtilStreamFromStringCall(Call& call);
void QTZUtilIconStreamFromIconCall(LiveCall& call);
