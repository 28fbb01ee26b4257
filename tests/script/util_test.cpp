// The object `util`: formats, masks and conversions.
#include "support/script_test.h"

namespace {

using Util = ScriptTest;

// The digit after the comma in "%," picks the separators: 0 gives 1,234,567.89, 2 gives
// 1.234.567,89 and 3 drops the grouping but keeps the decimal comma. Halves round away from zero,
// so 0.125 becomes 0.13 where C writes 0.12.
TEST_F(Util, PrintfFormatsNumbersWithGroupingAndItsOwnRounding) {
  // Hex digits come out in upper case, and -1 wraps to 32 bits. An unknown conversion, "%%"
  // included, is copied as it stands. Surplus arguments are ignored, while a missing one throws.
  Expect({
      {"util.printf('%,0.2f|%,2.2f|%,3.2f|%.2f', 1234567.891, 1234567.891, 1234567.891, "
       "1234567.891)",
       "1,234,567.89|1.234.567,89|1234567,89|1234567.89"},
      {"util.printf('%.2f %.0f %f %.0f %#.0f', 0.125, 2.4995, 1.5, 1.5, 2.5)", "0.13 3 2. 2 3."},
      {"util.printf('%,0d|%,0 8d|%+05d|%-6d|%.3d', -1234567, 1234, 42, 42, 5)",
       "-1,234,567|    1,234|+0042|42    |005"},
      {"util.printf('%x %08x %x', 255, 255, -1)", "FF FF FFFFFFFF"},
      {"util.printf('%5s|%s', 'ab', 'Ω😀')", "ab|Ω😀"},
      {"util.printf('100%% abc%5q %-')", "100%% abc%5q %-"},
      {"util.printf('%d %s', 1, 2, 3)", "1 2"},
      {"util.printf()", "undefined"},
      {"util.printf('%d')", Throws("InvalidArgsError")},
      {"util.printf('%,9d', 1)", Throws("InvalidArgsError")},
      {"util.printf('%.x', 1)", Throws("InvalidArgsError")},
  });
}

// Size letters, great widths and precisions, and numbers that C cannot write.
TEST_F(Util, PrintfSurvivesAnyFormat) {
  // Both huge widths end at 128 characters. The right-aligned 1 falls beyond that cut and leaves
  // just blanks; the left-aligned 1 survives. Infinity ignores the zero flag and is padded with
  // blanks to 8.
  Expect({
      {"util.printf('%Lf|%hhlld|%llx', 2.5, 7, 10)", "3.|7|A"},
      {"[util.printf('%99999999999999999999d', 1), util.printf('%-2000000000d', 1)]"
       ".map(s => s.length + ':' + s.trim())",
       "128:,128:1"},
      {"var big = util.printf('%.999999999f', 1e308); [big.length, big.slice(0, 4)]", "513,1000"},
      {"util.printf('%.400f', 1e-300).length", "402"},
      {"util.printf('%f %08.2f %,0f', NaN, -Infinity, 1e21)",
       "nan     -inf 1,000,000,000,000,000,000,000."},
  });
}

// A 9 skips input up to the next digit, and the output ends where the input runs out: seven digits
// fill "(555) 121-2" and the rest of the mask is dropped. "*" takes all that remains, and ">", "<"
// and "=" set the case for what follows.
TEST_F(Util, PrintxCopiesThroughAMask) {
  // Backslashes pass through two literals: four in C++ are two in JavaScript and one in the mask.
  Expect({
      {"util.printx('(999) 999-9999', 'aaa5551212bbb')", "(555) 121-2"},
      {"util.printx('>?<*', 'aBCD')", "Abcd"},
      {"util.printx('\\\\*?', 'x')", "*x"},
      {"util.printx('>AAX=?', '1é-ß2Ωz')", "Éß2Ω"},
      {"util.printx('99\\\\', '123')", "12"},
  });
}

// The parser receives the date first and the format second, the reverse of scand's own order.
// Without a parser, or when it throws, the answer is null.
TEST_F(Util, ScandNeedsTheParserOfAFolderScript) {
  Expect({{"util.scand('yyyy', '2020')", "null"}});
  AddUserScript("dates.js", "function QFParseDateEx(date, format) { return format + ':' + date }");
  // Expect starts a new process, so the script just written is loaded here.
  Expect({{"util.scand('yyyy', '2020')", "yyyy:2020"}});
  AddUserScript("dates.js", "function QFParseDateEx() { throw new Error('no') }");
  Expect({{"util.scand('yyyy', '2020')", "null"}});
}

// Numbers are taken modulo 256, so 321 is 65, "A", and 256 is 0, the empty string. The old string
// is read as UTF-8 bytes: C3 A9 joins to é, a lone E9 becomes U+FFFD, 4E00 is no byte and stays,
// and the zero ends the text.
TEST_F(Util, ConvertsBytesAndOldStrings) {
  Expect({
      {"[util.charToByte('A'), util.charToByte(''), util.charToByte('é')]", "65,0,233"},
      {"util.charToByte(Object.create(null))", Throws("TypeError", "===> Parameter cStr.")},
      {"[util.byteToChar(321), util.byteToChar(256) === '', util.byteToChar(233)]", "A,true,é"},
      {"util.fixOldString('\\u00c3\\u00a9t\\u00e9\\u4e00\\u0000z')", "ét\uFFFD一"},
  });
}

// read() answers hex digits and uses the stream up. Names of character sets are case-sensitive:
// "UTF-8" gives null on reading and throws on writing.
TEST_F(Util, StreamsCarryStringsInNamedCharacterSets) {
  Expect({
      {"util.stringFromStream(util.streamFromString('h\u00e9 \u20ac\\ud83d\\ude00'))",
       "h\u00e9 \u20ac\U0001F600"},
      {"['utf-8', 'utf-16', 'utf-16BE', 'utf-16LE', 'Shift-JIS']"
       ".map(c => util.streamFromString('A\u65e5', c).read()).join()",
       "41e697a5,004165e5,004165e5,4100e565,4193fa"},
      {"util.stringFromStream(util.streamFromString('\u0416\u0436', 'cyrillic'), 'cyrillic')",
       "\u0416\u0436"},
      // Every unit read is swapped, also those after a zero unit.
      {"var chunks = ['41000000', '4200']; var source = {read: () => chunks.shift() || ''};"
       "escape(util.stringFromStream(source, 'utf-16LE'))",
       "A%00B"},
      {"['utf-8', 'utf-16', 'utf-16LE'].map(c => util.streamFromString('a\\0b', c).read()).join()",
       "610062,006100000062,610000006200"},
      {"util.stringFromStream(util.streamFromString('x'), 'UTF-8')", "null"},
      {"util.streamFromString('x', 'UTF-8')", Throws("InvalidArgsError")},
      {"util.streamFromString('x', 'Latin-1')", Throws("InvalidArgsError")},
      {"var s = util.streamFromString('once'); [util.stringFromStream(s), s.read()]", "once,"},
      {"[util.stringFromStream(null), util.stringFromStream({oStream: null})].map(String)",
       "undefined,undefined"},
      {"util.stringFromStream({cCharSet: 'utf-8'})", Throws("MissingArgError", "oStream")},
  });
}

// Pixels are four bytes, alpha first, from the top row down. The blue row is higher on the page,
// so ff0000ff comes first and ffff0000 follows after 16 bytes. The second row of the test goes on
// reading the `s` of the first.
TEST_F(Util, IconStreamHoldsTheIconsPixels) {
  Expect({
      {"var icon = createIcon('1 0 0 rg 0 0 4 1 re f 0 0 1 rg 0 1 4 1 re f', 4, 2);"
       "var s = util.iconStreamFromIcon(icon); [s.width, s.height, s.read(4), s.read(12).length]",
       "4,2,ff0000ff,24"},
      {"s.read(4) + '|' + s.read().length + '|' + s.read()", "ffff0000|24|"},
      {"util.iconStreamFromIcon(createIcon('', 3000, 5))", "null"},
      {"util.iconStreamFromIcon({})", Throws("TypeError", "oIcon")},
      {"[util.iconStreamFromIcon(null), util.iconStreamFromIcon({oIcon: null})]"
       ".map(v => v === null)",
       "true,true"},
  });
}

// The comparison is of JSON text, so the order of the properties counts. Absent parts have no
// property, the port of https is filled in as 443, and "%20" stays encoded.
TEST_F(Util, CrackUrlSplitsTheUsualKinds) {
  Expect({
      {"JSON.stringify(util.crackURL('http://u:p@h:8080/a/b?x=1#f'))",
       R"({"cScheme":"http","cUser":"u","cPassword":"p","cHost":"h","cPath":"/a/b",)"
       R"("cQuery":"x=1","cFragment":"f","nPort":8080})"},
      {"JSON.stringify(util.crackURL({cURL: 'https://h/'}))",
       R"({"cScheme":"https","cHost":"h","cPath":"/","nPort":443})"},
      {"JSON.stringify(util.crackURL('file:///tmp/a%20b.pdf'))",
       R"({"cScheme":"file","cPath":"/tmp/a%20b.pdf"})"},
      {"util.crackURL('mailto:a@b.test')", Throws("InvalidArgsError")},
      {"util.crackURL('a/b')", Throws("InvalidArgsError")},
  });
}

}  // namespace
