/*
 * Checks the rules for 8.3 names: which names already are one, which alias a host name gets, which
 * typed names are refused and which names a mask takes. The functions are called with plain
 * strings and no folder, so numbers for clashing names are passed in by the tests. Host names are
 * given as UTF-8 bytes.
 */
#include "hostfs/short_names.h"

#include <gtest/gtest.h>

namespace kf {
namespace {

// Small letters alone make a name invalid here: "readme.txt" fails where "README.TXT" passes. So
// does a dot with nothing before or after it.
TEST(ShortNames, TellsValid83NamesFromOthers) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"README.TXT", true}, {"A", true},          {"12345678.123", true}, {"$%'-_@~`.!()", true}, {"{}^#&", true},
      {"README.TX", true},  {"readme.txt", false}, {"123456789", false},   {"A.1234", false},      {"A.B.C", false},
      {".BASHRC", false},   {"A.", false},         {"", false},            {"MY FILE", false},     {"A+B", false},
      {"A[1]", false},      {"\xC3\xA9T\xC3\x89", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isShortName(c.name), c.valid) << c.name;
}

TEST(ShortNames, GeneratesAliasesTheVfatWay) {
  struct Case {
    const char* host;
    // The number takes its room from the base name, which stays within eight characters: "~10"
    // leaves five, "LONGF", and "~123456" leaves only "L".
    unsigned n;
    const char* alias;
  } cases[] = {
      {"longfilename.txt", 1, "LONGFI~1.TXT"},
      {"longfilename.txt", 2, "LONGFI~2.TXT"},
      {"longfilename.txt", 10, "LONGF~10.TXT"},
      {"longfilename.txt", 123456, "L~123456.TXT"},
      {"readme.txt", 1, "README~1.TXT"},            // a lower-case 8.3 name that clashes
      {"Mixed Case Name.Html", 1, "MIXEDC~1.HTM"},  // spaces dropped, extension cut to 3
      {"my file.txt", 3, "MYFILE~3.TXT"},
      {"archive.tar.gz", 1, "ARCHIV~1.GZ"},  // the last dot starts the extension
      {"a.b.c.d", 1, "ABC~1.D"},
      {".bashrc", 1, "BASHRC~1"},  // leading dots dropped
      {"..hidden.cfg", 1, "HIDDEN~1.CFG"},
      {"r\xC3\xA9sum\xC3\xA9.doc", 1, "R_SUM_~1.DOC"},  // one '_' per UTF-8 character
      {"\xE6\x97\xA5\xE6\x9C\xAC.txt", 1, "__~1.TXT"},
      {"a+b=c;d[1].txt", 1, "A_B_C_~1.TXT"},
      {"noext", 1, "NOEXT~1"},
      {"trailing.", 1, "TRAILI~1"},
      {"...", 1, "_~1"},
  };
  for (const Case& c : cases) EXPECT_EQ(makeShortAlias(c.host, c.n), c.alias) << c.host << " ~" << c.n;
}

TEST(ShortNames, RefusesTypedNamesDosCannotHold) {
  // A typed name need not be 8.3, so long names, spaces and small letters pass. Wildcards, the
  // colon, redirection signs, the quote and the control character are refused.
  for (const char* ok : {"NEW.TXT", "Long Name.text", "a~1"}) EXPECT_TRUE(isTypedNameAllowed(ok)) << ok;
  for (const char* bad : {"", "A*", "A?", "C:", "a|b", "a<b", "a>b", "a\"b", "a\rb"}) EXPECT_FALSE(isTypedNameAllowed(bad)) << bad;
}

// Mask and name are both laid out as eight characters and three, filled up with blanks, and
// compared place by place. A '?' also takes a blank, so "A?.TXT" matches "A.TXT", but a letter
// does not: for "*.T?T" and "A.TT" the last T meets a blank. A mask without a dot asks for a blank
// extension, which is why "?" refuses "A.TXT".
TEST(ShortNames, MatchesMasksWithDosWildcardRules) {
  struct Case {
    const char* mask;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.*", "README.TXT", true}, {"*.*", "MAKEFILE", true},  // "*.*" takes names without extension too
      {"*.*", ".", true},          {"*.*", "..", true},
      {"*.TXT", "A.TXT", true},    {"*.TXT", "A.TX", false},   {"*.txt", "LONGFI~1.TXT", true},
      {"*", "MAKEFILE", true},     {"*", "A.TXT", false},      // no dot: a blank extension
      {"?", "A", true},            {"?", "AB", false},         {"?", "A.TXT", false},
      {"A?.TXT", "A.TXT", true},   {"A?.TXT", "AB.TXT", true}, {"A?.TXT", "ABC.TXT", false},
      {"R*E.TXT", "RX.TXT", true},  // everything after '*' in a part is ignored
      {"README.TXT", "README.TXT", true}, {"readme.txt", "README.TXT", true}, {"README", "README.TXT", false},
      {"LONGFILENAME.TXT", "LONGFILE.TXT", true},  // cut to 8.3 as DOS does
      {"*.T?T", "A.TXT", true},    {"*.T?T", "A.TT", false},    {"*.?", "A", true},
      {"..", "..", true},          {"..", ".", false},         {".", ".", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fcbMatches(fcbFromMask(c.mask), fcbFromName(c.name)), c.matches) << c.mask << " vs " << c.name;
}

}  // namespace
}  // namespace kf
