// What objects of class "Feat", which other plug-ins make and announce, get from us.
#pragma once

// Registers for their announcements, once however often it is called.
void QTZFeatInit();
