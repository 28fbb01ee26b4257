# Where the links of a file lead, as qpdf reads the file: one line a link, in the order of the pages
# and of their annotations, "PAGE -> TARGET" with both counted from 1, or "PAGE -> none" for a link
# whose destination leads to no page. Named destinations are looked up in the catalog's name tree
# (strings) or its older dictionary (names). Run on the output of `qpdf --json`.
.qpdf[1] as $objects
| def resolved($value):
    if ($value | type) == "string" and ($value | test("^[0-9]+ [0-9]+ R$"))
    then $objects["obj:" + $value].value else $value end;
  def entries($node; $seen):
    resolved($node) as $dictionary
    | if ($dictionary | type) != "object" then [] else
        (resolved($dictionary["/Names"]) // []) as $names
        | [range(0; ($names | length) - 1; 2)
           | {key: resolved($names[.]), value: resolved($names[. + 1])}]
          + ([(resolved($dictionary["/Kids"]) // [])[]
              | select(. as $kid | $seen | index([$kid]) | not)
              | entries(.; $seen + [.])] | add // [])
      end;
  (.pages | to_entries | map({key: .value.object, value: (.key + 1)}) | from_entries) as $number
| resolved($objects.trailer.value["/Root"]) as $catalog
| (entries(resolved($catalog["/Names"])["/Dests"]; [])
   | reduce .[] as $entry ({}; if has($entry.key) then . else .[$entry.key] = $entry.value end))
  as $tree
| (resolved($catalog["/Dests"]) // {}) as $dictionary
| def target($destination):
    (if ($destination | type) == "string" and ($destination | startswith("/"))
     then resolved($dictionary[$destination])
     elif ($destination | type) == "string" and ($destination | test("^[0-9]+ [0-9]+ R$") | not)
     then $tree[$destination]
     else resolved($destination) end) as $named
    | (if ($named | type) == "object" then resolved($named["/D"]) else $named end) as $array
    | if ($array | type) == "array" and ($array[0] | type) == "string"
      then ($number[$array[0]] // "none") else "none" end;
  .pages | to_entries[] | (.key + 1) as $page
| (resolved(resolved(.value.object)["/Annots"]) // [])[] | resolved(.)
| select(.["/Subtype"] == "/Link")
| resolved(.["/A"]) as $action
| if has("/Dest") then "\($page) -> \(target(.["/Dest"]))"
  elif ($action | type) == "object" and $action["/S"] == "/GoTo"
  then "\($page) -> \(target($action["/D"]))"
  else empty end
