// Makes sure of the entries of PDF dictionaries.
#include "hostdata/cos/dictionaries.h"

CosObj PICosDictEnsureEx(CosObj dictionary, QSAtom key, bool indirect) {
  const CosObj present = HostObjects_DictGet(dictionary, key);
  if (HostObjects_GetType(present) == CosType::kDict) return present;
  const CosObj made = HostObjects_NewDict(HostObjects_GetDocument(dictionary), indirect);
  HostObjects_DictPut(dictionary, key, made);
  return made;
}

CosObj PICosArrayEnsure(CosObj dictionary, QSAtom key) {
  const CosObj present = HostObjects_DictGet(dictionary, key);
  if (HostObjects_GetType(present) == CosType::kArray) return present;
  const CosObj made = HostObjects_NewArray(HostObjects_GetDocument(dictionary), kDirect);
  HostObjects_DictPut(dictionary, key, made);
  return made;
}
