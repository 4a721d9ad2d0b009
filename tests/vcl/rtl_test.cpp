// Run-time library: random sequence, string routines, Format.
#include <gtest/gtest.h>

#include "vcl/sysutils.h"

using namespace vcl;

// Setting RandSeed restarts the generator, and each list pins the exact values that follow that
// seed, so any change to the generator or to how Random scales into 0..n-1 breaks the test.
TEST(Random, FixedSeedGivesThePlatformSequence) {
  RandSeed = 0;
  const int expected[] = {0, 3, 86, 20, 27, 67, 31, 16, 37, 42};
  for (int e : expected) EXPECT_EQ(Random(100), e);
  RandSeed = 12345;
  const int expected2[] = {385, 289, 79, 553, 633};
  for (int e : expected2) EXPECT_EQ(Random(1000), e);
}

// Random() with no argument returns a double in [0,1). The same seed must give exactly the same
// values, which is why they are compared with EXPECT_EQ and not a tolerance.
TEST(Random, EqualSeedsGiveEqualSequencesAndFloatsStayBelowOne) {
  RandSeed = 777;
  double a[50];
  for (double& v : a) v = Random();
  RandSeed = 777;
  for (double v : a) {
    EXPECT_EQ(Random(), v);
    EXPECT_GE(v, 0.0);
    EXPECT_LT(v, 1.0);
  }
}

// Surrounding spaces, a sign, and hex with $ or 0x are accepted. $FFFFFFFF wraps to -1, while
// decimal 2147483648 is out of range. A failure throws EConvertError with the text quoted, and
// StrToIntDef returns the default instead.
TEST(Strings, IntegerConversions) {
  struct Case {
    const wchar_t* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {L"0", true, 0},          {L"  42 ", true, 42},         {L"-17", true, -17},
      {L"+8", true, 8},         {L"$FF", true, 255},          {L"0x10", true, 16},
      {L"$FFFFFFFF", true, -1}, {L"2147483647", true, INT32_MAX}, {L"-2147483648", true, INT32_MIN},
      {L"2147483648", false, 0}, {L"", false, 0},             {L"12a", false, 0},
      {L"-", false, 0},         {L"$", false, 0},             {L"99999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.ok) {
      EXPECT_EQ(StrToInt(c.text), c.value);
    } else {
      try {
        StrToInt(c.text);
        ADD_FAILURE() << "no exception";
      } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), L"'" + String(c.text) + L"' is not a valid integer value");
      }
      EXPECT_EQ(StrToIntDef(c.text, -5), -5);
    }
  }
  EXPECT_EQ(IntToStr(-2147483648LL), L"-2147483648");
  // The hex digits are upper case and padded with zeros to the given width.
  EXPECT_EQ(IntToHex(255, 4), L"00FF");
}

// The text from FloatToStr must parse back to exactly the same double, even for 1/3 and 1e-300.
// NaN, infinity, hex floats and overflow such as 1e999 are rejected.
TEST(Strings, FloatRoundTripAndErrors) {
  for (double v : {0.0, 1.5, -0.1, 1e-300, 123456789.125, 1.0 / 3})
    EXPECT_EQ(StrToFloat(FloatToStr(v)), v) << v;
  for (const wchar_t* bad : {L"", L"1.2.3", L"nan", L"inf", L"0x1p3", L"1e999", L"abc"})
    EXPECT_THROW(StrToFloat(bad), EConvertError) << bad;
}

TEST(Strings, CaseTrimSearchAndCopy) {
  EXPECT_EQ(Trim(L" \t a b \r\n"), L"a b");
  EXPECT_EQ(TrimLeft(L"  x "), L"x ");
  EXPECT_EQ(TrimRight(L"  x "), L"  x");
  EXPECT_EQ(LowerCase(L"AbC"), L"abc");
  EXPECT_EQ(UpperCase(L"AbC"), L"ABC");
  EXPECT_EQ(CompareText(L"abc", L"ABC"), 0);
  EXPECT_LT(CompareText(L"abc", L"abd"), 0);
  EXPECT_GT(CompareStr(L"abc", L"ABC"), 0);
  // Pos counts from 1 and returns 0 when nothing is found or the pattern is empty.
  EXPECT_EQ(Pos(L"lo", L"hello"), 4);
  EXPECT_EQ(Pos(L"x", L"hello"), 0);
  EXPECT_EQ(Pos(L"", L"hello"), 0);
  EXPECT_EQ(Copy(L"hello", 2, 3), L"ell");
  // Copy treats a start of 0 like 1, cuts the count at the end of the string, and gives an empty
  // string for a start past the end.
  EXPECT_EQ(Copy(L"hello", 0, 2), L"he");
  EXPECT_EQ(Copy(L"hello", 4, 100), L"lo");
  EXPECT_EQ(Copy(L"hello", 9, 1), L"");
  EXPECT_EQ(QuotedStr(L"it's"), L"'it''s'");
  EXPECT_TRUE(IsValidIdent(L"_Button1"));
  EXPECT_FALSE(IsValidIdent(L"1Button"));
  EXPECT_FALSE(IsValidIdent(L"a-b"));
  EXPECT_FALSE(IsValidIdent(L""));
}

TEST(Strings, Format) {
  EXPECT_EQ(Format(L"Effect procedute %s already exists in list", String(L"Fade")),
            L"Effect procedute Fade already exists in list");
  EXPECT_EQ(Format(L"%d|%5d|%-5d|%.3d|%x|%%", 42, 7, 7, 7, 255), L"42|    7|7    |007|FF|%");
  EXPECT_EQ(Format(L"%.2f|%f|%8.3f|%n", 3.14159, 2.0, -1.5, 1234567.891), L"3.14|2.00|  -1.500|1,234,567.89");
  EXPECT_EQ(Format(L"%1:s %0:s", String(L"a"), String(L"b")), L"b a");
  EXPECT_EQ(Format(L"%.3e", 1234.5), L"1.23E+003");
  // * takes the width from the next argument, here 4.
  EXPECT_EQ(Format(L"%*d", 4, 1), L"   1");
  // These fail because of a type mismatch, a missing second argument, an unknown specifier and a
  // lone %.
  for (const wchar_t* bad : {L"%d", L"%s %s", L"%q", L"%"})
    EXPECT_THROW(Format(bad, String(L"x")), EConvertError) << bad;
  EXPECT_THROW(Format(L"%d", 1.5), EConvertError);
}
