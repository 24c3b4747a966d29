/*
 * Tests the charset conversions to_utf, from_utf and between under both ways of treating bad
 * input: dropping it, or throwing conversion_error. The earlier tests compare with results written
 * out by hand. The two parameterised suites at the end send the same text through
 * reference_convert and through the library, and expect_same then asks for equal output, or for a
 * throw where the reference has no result. Much of the input is long or damaged on purpose,
 * because errors, shift sequences and cut characters are hardest to get right at the edges of a
 * conversion loop's blocks.
 */
#include "encodings/normalize_encoding.hpp"
#include "iconv_reference.hpp"

#include <halyx/locale/encoding.hpp>

#include <gtest/gtest.h>

#include <iconv.h>

#include <optional>
#include <ostream>
#include <string>

namespace conv = halyx::locale::conv;
using halyx_test::reference_convert;

namespace {

// Returns the text of the exception that f throws. When f throws nothing, the fixed text below
// makes the comparison fail with a readable difference.
template<typename F>
std::string message_of(F f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

// Takes the target first, as iconv_open does. An unknown name is reported by the value -1 cast to
// iconv_t, not by null, and a descriptor that was opened has to be closed again.
bool iconv_knows(const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    return true;
}

// Joins n copies of s; for n of zero or less the result is empty.
std::string repeat(const std::string& s, int n)
{
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

// Japanese text in UTF-8 and the same in ISO-2022-JP.
const std::string nihongo = "\xe6\x97\xa5\xe6\x9c\xac"; // 日本
// ESC $ B switches to the two-byte character set, "F|" and "K\" are the two characters, and ESC (
// B switches back to ASCII. A complete text has to end with that last shift.
const std::string nihongo_jis = "\x1b$BF|K\\\x1b(B";

// An empty want means that the reference rejected the input, so the library must throw as well.
// The conversion is passed as a callable so that it can run inside EXPECT_THROW.
template<typename T, typename F>
void expect_same(const std::optional<T>& want, F got)
{
    if (want) {
        EXPECT_EQ(got(), *want);
    } else {
        EXPECT_THROW(got(), conv::conversion_error);
    }
}

} // namespace

TEST(conversion_errors, messages)
{
    EXPECT_STREQ(conv::conversion_error().what(), "Conversion failed");
    EXPECT_EQ(message_of([] { conv::to_utf<char>("x", "NO-SUCH-SET"); }),
              "Invalid or unsupported charset:NO-SUCH-SET");
    EXPECT_EQ(message_of([] { conv::from_utf<wchar_t>(L"x", "NO-SUCH-SET"); }),
              "Invalid or unsupported charset:NO-SUCH-SET");
    // The message names the target first and the source second, the order of the arguments,
    // whichever of the two is unknown.
    EXPECT_EQ(message_of([] { conv::between("x", "NO-SUCH-SET", "ISO-8859-1"); }),
              "Invalid or unsupported charset:NO-SUCH-SET or ISO-8859-1");
    EXPECT_EQ(message_of([] { conv::between("x", "ISO-8859-1", "NO-SUCH-SET"); }),
              "Invalid or unsupported charset:ISO-8859-1 or NO-SUCH-SET");
    EXPECT_EQ(message_of([] { conv::to_utf<char>("\xff", "UTF-8", conv::stop_on_invalid); }),
              "Conversion failed");
    // Thrown by value and caught across the library boundary by type.
    EXPECT_THROW(conv::to_utf<wchar_t>("x", "NO-SUCH-SET"), std::runtime_error);
    EXPECT_THROW(conv::to_utf<wchar_t>("x", "NO-SUCH-SET"), conv::invalid_charset_error);
}

TEST(charset_conversion, names_reach_iconv_unchanged)
{
    // Each pair is a name iconv knows as written but not normalised, or the
    // other way round: normalising before iconv would turn the answer.
    const struct {
        const char* name;
        bool known;
    } cases[] = {{"US-ASCII", true}, {"KOI8_R", false}, {"latin-1", false}};
    for (const auto& c : cases) {
        // Tests the table's assumption before using it: another iconv may have other aliases, and
        // then the row would say nothing about the library. The next check makes sure that the
        // normalised name gets the opposite answer.
        ASSERT_EQ(iconv_knows("UTF-8", c.name), c.known) << c.name << ": this iconv names charsets otherwise";
        ASSERT_NE(iconv_knows("UTF-8", halyx::locale::conv::impl::normalize_encoding(c.name).c_str()), c.known)
            << c.name;
        if (c.known) {
            EXPECT_EQ(conv::to_utf<char>("abc", c.name), "abc") << c.name;
            EXPECT_EQ(conv::from_utf<wchar_t>(L"abc", c.name), "abc") << c.name;
        } else {
            EXPECT_THROW(conv::to_utf<char>("abc", c.name), conv::invalid_charset_error) << c.name;
            EXPECT_THROW(conv::from_utf<wchar_t>(L"abc", c.name), conv::invalid_charset_error) << c.name;
        }
    }
}

TEST(charset_conversion, every_spelling_of_utf8_is_utf8)
{
    // utf_8 is unknown to iconv; the library's codec between UTF-8 and wide
    // text takes it as it takes UTF-8, with the same results.
    const std::string bad = "a\xc3\xa9\xff\xe2\x82";
    // The input mixes a valid two-byte character with 0xff, which never occurs in UTF-8, and a
    // three-byte character cut off after two bytes. Each spelling must treat these as "UTF-8"
    // does, when skipping and when stopping.
    for (const char* name : {"utf-8", "utf8", "Utf-8", "UTF8", "utf_8"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(conv::to_utf<wchar_t>(bad, name), conv::to_utf<wchar_t>(bad, "UTF-8"));
        EXPECT_THROW(conv::to_utf<wchar_t>(bad, name, conv::stop_on_invalid), conv::conversion_error);
        EXPECT_EQ(conv::from_utf<wchar_t>(std::wstring(L"\u00e9\U0001F600"), name), "\xc3\xa9\xf0\x9f\x98\x80");
    }
    // A suffix keeps the name with iconv, which knows what it means.
    EXPECT_EQ(conv::to_utf<wchar_t>("a\xc3\xa9", "UTF-8//IGNORE"), L"a\u00e9");
}

TEST(charset_conversion, everyday_conversions)
{
    EXPECT_EQ(conv::to_utf<char>("gr\xfc\xdf", "ISO-8859-1"), "gr\xc3\xbc\xc3\x9f");
    EXPECT_EQ(conv::to_utf<wchar_t>("gr\xfc\xdf", "ISO-8859-1"), L"gr\u00fc\u00df");
    // The explicit lengths keep the NUL byte in the middle; without them both strings would end at
    // the "a".
    EXPECT_EQ(conv::to_utf<wchar_t>(std::string("a\0b", 3), "UTF-8"), std::wstring(L"a\0b", 3));
    EXPECT_EQ(conv::from_utf<char>("gr\xc3\xbc\xc3\x9f", "ISO-8859-1"), "gr\xfc\xdf");
    // The expected literal is in two pieces because a hex escape takes all hex digits that follow
    // it, so the 1 would become part of the escape.
    EXPECT_EQ(conv::from_utf<wchar_t>(std::wstring(L"\u20ac1"), "ISO-8859-15"), "\xa4"
                                                                                   "1");
    // Target before source: the single byte 0xa4 is the euro sign in ISO-8859-15 and becomes three
    // bytes in UTF-8.
    EXPECT_EQ(conv::between("\xa4", "UTF-8", "ISO-8859-15"), "\xe2\x82\xac");
    EXPECT_EQ(conv::to_utf<wchar_t>(nihongo, "UTF-8"), L"\u65e5\u672c");
    // Valid UTF-8 comes back unchanged.
    const std::string mixed = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";
    EXPECT_EQ(conv::to_utf<char>(mixed, "UTF-8"), mixed);
    EXPECT_EQ(conv::to_utf<wchar_t>(mixed, "UTF-8"), L"a\u00e9\u20ac\U0001F600");
}

TEST(charset_conversion, empty_input)
{
    EXPECT_EQ(conv::to_utf<wchar_t>("", "ISO-2022-JP", conv::stop_on_invalid), L"");
    EXPECT_EQ(conv::from_utf<char>("", "ISO-2022-JP", conv::stop_on_invalid), "");
    // A UTF-16 target may start its output with a byte-order mark; an empty text must not get even
    // that.
    EXPECT_EQ(conv::between("", "UTF-16", "UTF-8", conv::stop_on_invalid), "");
    // Two null pointers form an empty range, which converts to an empty string.
    const char* nothing = nullptr;
    EXPECT_EQ(conv::to_utf<char>(nothing, nothing, "ISO-8859-1"), "");
}

TEST(charset_conversion, skip_drops_what_stop_rejects)
{
    struct bad_case {
        const char* charset;
        std::string input, skipped;
    };
    // In the third row e2 82 wait for a third byte that "A" cannot be, so these two are dropped
    // while "A" and the whole euro sign after it stay. The ISO-2022-JP row ends in the middle of
    // its second character and never shifts back, yet the first character survives.
    const bad_case cases[] = {
        {"UTF-8", "ab\xff" "cd", "abcd"},
        {"UTF-8", "ab\xe2\x82", "ab"},                 // cut off at the end
        {"UTF-8", "\xe2\x82" "A\xe2\x82\xac", "A\xe2\x82\xac"},
        {"ISO-2022-JP", "\x1b$BF|F", "\xe6\x97\xa5"},
        {"SHIFT_JIS", "a\x82", "a"},                   // lead byte at the end
        {"ASCII", "a\xe9z", "az"},
    };
    for (const bad_case& c : cases) {
        EXPECT_EQ(conv::to_utf<char>(c.input, c.charset, conv::skip_invalid), c.skipped) << c.charset;
        EXPECT_THROW(conv::to_utf<char>(c.input, c.charset, conv::stop_on_invalid), conv::conversion_error)
            << c.charset;
        EXPECT_THROW(conv::to_utf<wchar_t>(c.input, c.charset, conv::stop_on_invalid), conv::conversion_error)
            << c.charset;
    }
    // U+0416 is valid in itself but has no place in ISO-8859-1; a character the target lacks is
    // treated like malformed input.
    EXPECT_EQ(conv::from_utf<wchar_t>(std::wstring(L"a\u0416b"), "ISO-8859-1"), "ab");
    EXPECT_THROW(conv::from_utf<wchar_t>(std::wstring(L"a\u0416b"), "ISO-8859-1", conv::stop_on_invalid),
                 conv::conversion_error);
    EXPECT_THROW(conv::between("a\xff", "UTF-16LE", "UTF-8", conv::stop_on_invalid), conv::conversion_error);
}

TEST(charset_conversion, irreversible_conversion_accepted_only_when_skipping)
{
    // iconv substitutes for what the target lacks when asked to transliterate.
    const std::string text = "caf\xc3\xa9 \xe2\x88\x9e";
    const std::string skipped = conv::from_utf<char>(text, "ASCII//TRANSLIT");
    // Only the plain letters are compared, since what iconv puts in place of the others depends on
    // its own tables and on the locale.
    EXPECT_EQ(skipped.substr(0, 3), "caf");
    EXPECT_THROW(conv::from_utf<char>(text, "ASCII//TRANSLIT", conv::stop_on_invalid), conv::conversion_error);
    // Also when it happens long before the end, where iconv's count of
    // irreversible conversions is lost in a call that fills the output.
    const std::string early = "\xe2\x88\x9e" + repeat("plain ascii ", 2000);
    // The one character that needs a substitute stands at the front, with 24000 plain bytes behind
    // it, so the loss has to be remembered from an early step until the end.
    EXPECT_THROW(conv::from_utf<char>(early, "ASCII//TRANSLIT", conv::stop_on_invalid), conv::conversion_error);
    EXPECT_THROW(conv::from_utf<wchar_t>(conv::to_utf<wchar_t>(early, "UTF-8"), "ASCII//TRANSLIT",
                                         conv::stop_on_invalid),
                 conv::conversion_error);
}

TEST(charset_conversion, stateful_target_gets_its_closing_shift)
{
    // The input holds nothing that stands for the closing shift. iconv writes it only when called
    // with a null input after the last character, so a loop that ends with its input would leave
    // it out.
    EXPECT_EQ(conv::from_utf<char>(nihongo, "ISO-2022-JP", conv::stop_on_invalid), nihongo_jis);
    EXPECT_EQ(conv::from_utf<wchar_t>(std::wstring(L"\u65e5\u672c"), "ISO-2022-JP"), nihongo_jis);
    // Skipping invalid input at the very end still ends in the initial state.
    EXPECT_EQ(conv::from_utf<char>(nihongo + "\xff", "ISO-2022-JP"), nihongo_jis);
    // The two extra bytes begin a three-byte character that never ends; dropping them must not
    // drop the closing shift too.
    EXPECT_EQ(conv::from_utf<char>(nihongo + "\xe6\x97", "ISO-2022-JP"), nihongo_jis);
    // 0xd800 is a lone surrogate and no character, so it is the wide counterpart of the bad bytes
    // above.
    EXPECT_EQ(conv::from_utf<wchar_t>(std::wstring(L"\u65e5\u672c\xd800"), "ISO-2022-JP"), nihongo_jis);
    EXPECT_EQ(conv::between(nihongo + "\xff", "ISO-2022-JP", "UTF-8"), nihongo_jis);
}

TEST(charset_conversion, long_output_is_complete)
{
    // Each of the three letters takes two bytes in UTF-8, one in KOI8-R and two in UTF-16LE. 3000
    // repeats make 9000 characters, hence the 9000 and 18000 expected below.
    const std::string cyr = repeat("\xd0\x96\xd0\xb8\xd0\xb2", 3000); // Жив
    const std::string koi = conv::from_utf<char>(cyr, "KOI8-R", conv::stop_on_invalid);
    EXPECT_EQ(koi.size(), 9000u);
    EXPECT_EQ(conv::to_utf<char>(koi, "KOI8-R", conv::stop_on_invalid), cyr);
    EXPECT_EQ(conv::to_utf<wchar_t>(koi, "KOI8-R").size(), 9000u);
    // The size of this output depends on its shift sequences, so it is checked by converting it
    // back.
    const std::string jis = conv::from_utf<char>(repeat(nihongo, 5000), "ISO-2022-JP");
    EXPECT_EQ(conv::to_utf<char>(jis, "ISO-2022-JP", conv::stop_on_invalid), repeat(nihongo, 5000));
    const std::string utf16 = conv::between(cyr, "UTF-16LE", "UTF-8", conv::stop_on_invalid);
    // The name UTF-16LE fixes the byte order, so no mark is added and the size is exactly two
    // bytes for each of the 9000 characters.
    EXPECT_EQ(utf16.size(), 18000u);
}

// iconv drops by itself what a target with //IGNORE cannot take, then reports
// EILSEQ: at the very end of the input, or at any of its own internal block
// boundaries with valid input still ahead.
TEST(charset_conversion, ignoring_target_loses_nothing_valid)
{
    // The whole input is one character that ASCII lacks. An empty result is right here, although
    // iconv ends with an error.
    EXPECT_EQ(conv::between("\xc3\xbc", "ASCII//IGNORE", "UTF-8"), "");
    EXPECT_EQ(conv::between("a\xc3\xbc" "b", "ASCII//IGNORE", "UTF-8"), "ab");
    EXPECT_EQ(conv::from_utf<char>("\xc3\xbc", "ASCII//IGNORE"), "");
    EXPECT_EQ(conv::from_utf<wchar_t>(std::wstring(L"a\u0416"), "ISO-8859-1//IGNORE"), "a");
    // The dropped character comes last, and the closing shift must still follow the Japanese text.
    EXPECT_EQ(conv::from_utf<char>(nihongo + "\xc3\xbc", "ISO-2022-JP//IGNORE"), nihongo_jis);
    // stop_on_invalid outranks the suffix: a character that iconv would silently drop still raises
    // an error. The next line shows that the suffix alone does no harm to text the target can
    // take.
    EXPECT_THROW(conv::between("\xc3\xbc", "ASCII//IGNORE", "UTF-8", conv::stop_on_invalid), conv::conversion_error);
    EXPECT_EQ(conv::between("plain", "ASCII//IGNORE", "UTF-8", conv::stop_on_invalid), "plain");

    // 300000 bytes with something to drop after every "a", so iconv's own block boundaries fall
    // among the drops many times over.
    const std::string long_text = repeat("a\xc3\xbc", 100000);
    const std::string as = std::string(100000, 'a');
    // Compared inside EXPECT_TRUE so that a failure does not print two strings of 100000
    // characters.
    EXPECT_TRUE(conv::between(long_text, "ASCII//IGNORE", "UTF-8") == as);
    EXPECT_TRUE(conv::from_utf<char>(long_text, "ISO-8859-7//IGNORE") == as);
    EXPECT_TRUE(conv::from_utf<wchar_t>(conv::to_utf<wchar_t>(long_text, "UTF-8"), "ASCII//IGNORE") == as);
}

// A suffixed target name gives what the plain loop gives for the plain name
// (//IGNORE drops what skip_invalid drops), and //TRANSLIT reaches iconv.
namespace {

struct suffix_case {
    const char* target;
    const char* plain; // what the reference loop is given
};

// Failure messages then show the suffixed name that was under test.
void PrintTo(const suffix_case& c, std::ostream* os) { *os << c.target; }

class suffixed_target : public ::testing::TestWithParam<suffix_case> {};

} // namespace

TEST_P(suffixed_target, converts_as_the_plain_loop)
{
    const suffix_case& c = GetParam();
    // The first text mixes several scripts, so each target lacks some of it. The second has
    // malformed bytes in every repeat. The third is 25000 plain bytes with its only non-ASCII
    // character at the very end, where a late error is easily missed.
    const std::string texts[] = {
        "caf\xc3\xa9 \xe2\x88\x9e \xce\xb1\xce\xb2 \xd0\x96 " + nihongo,
        repeat("\xce\xb1\xc3\xb6\xd0\x96" + nihongo + "x\xff\xe2\x82", 2000),
        repeat("word ", 5000) + "\xc3\xb6",
    };
    for (const std::string& u8 : texts) {
        // Made with the default method, which skips invalid bytes, so the wide text is well
        // formed. The wide runs therefore test what the target lacks, not malformed input.
        const std::wstring w = conv::to_utf<wchar_t>(u8, "UTF-8");
        for (conv::method_type how : {conv::skip_invalid, conv::stop_on_invalid}) {
            SCOPED_TRACE(how == conv::skip_invalid ? "skip_invalid" : "stop_on_invalid");
            expect_same(reference_convert<char>(c.plain, "UTF-8", u8, how),
                        [&] { return conv::from_utf<char>(u8, c.target, how); });
            expect_same(reference_convert<char>(c.plain, "UTF-8", u8, how),
                        [&] { return conv::between(u8, c.target, "UTF-8", how); });
            // The reference reads the wide string as UTF-32LE, which holds only where wchar_t is
            // four bytes wide and little-endian.
            expect_same(reference_convert<char>(c.plain, "UTF-32LE", w, how),
                        [&] { return conv::from_utf<wchar_t>(w, c.target, how); });
        }
    }
}

// The plain name loses //IGNORE, since the method already decides about dropping, but keeps
// //TRANSLIT, which changes the output. The last row has its suffixes in lower case and joined by
// a comma.
INSTANTIATE_TEST_SUITE_P(names, suffixed_target, ::testing::Values(
    suffix_case{"ASCII//IGNORE", "ASCII"},
    suffix_case{"ISO-8859-7//IGNORE", "ISO-8859-7"},
    suffix_case{"ISO-2022-JP//IGNORE", "ISO-2022-JP"},
    suffix_case{"SHIFT_JIS//IGNORE", "SHIFT_JIS"},
    suffix_case{"ASCII//TRANSLIT", "ASCII//TRANSLIT"},
    suffix_case{"KOI8-R//TRANSLIT", "KOI8-R//TRANSLIT"},
    suffix_case{"ISO-8859-7//TRANSLIT//IGNORE", "ISO-8859-7//TRANSLIT"},
    suffix_case{"latin1//translit,ignore", "latin1//translit"}));

// The library's loop (and its own UTF-8 codec) against plain iconv in small
// blocks, for every shape of conversion, on valid and damaged text.
namespace {

struct diff_case {
    const char* charset;
    std::string text; // in `charset`
};

void PrintTo(const diff_case& c, std::ostream* os)
{
    *os << c.charset << " (" << c.text.size() << " bytes)";
}

class against_iconv : public ::testing::TestWithParam<diff_case> {};

} // namespace

TEST_P(against_iconv, every_shape_and_method)
{
    const diff_case& c = GetParam();
    // Back again, from what iconv makes of the text, damaged further.
    const std::string u8 = *reference_convert<char>("UTF-8", c.charset, c.text, conv::skip_invalid) + "\xc3";
    // 0x110000 lies one past the last code point, U+10FFFF, so the wide text ends in a value that
    // must be skipped or rejected, just as u8 ends in a lead byte with nothing after it. The
    // results are dereferenced unchecked, which relies on the reference giving one whenever it
    // skips.
    const std::wstring w = *reference_convert<wchar_t>("UTF-32LE", "UTF-8", u8, conv::skip_invalid) + static_cast<wchar_t>(0x110000);
    // Five conversions are compared for each method: from the charset to UTF-8, to wide text and
    // to UTF-16, then back from UTF-8 and from wide text. With stop_on_invalid the two ways back
    // must throw, because their input was damaged above.
    for (conv::method_type how : {conv::skip_invalid, conv::stop_on_invalid}) {
        SCOPED_TRACE(how == conv::skip_invalid ? "skip_invalid" : "stop_on_invalid");
        expect_same(reference_convert<char>("UTF-8", c.charset, c.text, how),
                    [&] { return conv::to_utf<char>(c.text, c.charset, how); });
        expect_same(reference_convert<wchar_t>("UTF-32LE", c.charset, c.text, how),
                    [&] { return conv::to_utf<wchar_t>(c.text, c.charset, how); });
        // The name UTF-16 leaves the byte order open, so iconv may begin with a byte-order mark. A
        // loop that started afresh in the middle of the text could write a second one.
        expect_same(reference_convert<char>("UTF-16", c.charset, c.text, how),
                    [&] { return conv::between(c.text, "UTF-16", c.charset, how); });
        expect_same(reference_convert<char>(c.charset, "UTF-8", u8, how),
                    [&] { return conv::from_utf<char>(u8, c.charset, how); });
        expect_same(reference_convert<char>(c.charset, "UTF-32LE", w, how),
                    [&] { return conv::from_utf<wchar_t>(w, c.charset, how); });
    }
}

// The third UTF-8 row holds an overlong form, an encoded surrogate, a value above U+10FFFF and a
// cut character, four kinds of malformed input. The last row is empty, which leaves the ways back
// with nothing but their damage: u8 is the single byte c3 and the wide text the single value
// 0x110000.
INSTANTIATE_TEST_SUITE_P(texts, against_iconv, ::testing::Values(
    diff_case{"UTF-8", repeat("plain ", 40)},
    diff_case{"UTF-8", repeat("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", 50)},
    diff_case{"UTF-8", repeat("ok \xc0\x80 \xed\xa0\x80 \xf4\x90\x80\x80 \xe2\x82", 30)},
    diff_case{"ISO-8859-1", repeat("gr\xfc\xdf ", 40)},
    diff_case{"KOI8-R", repeat("\xea\xc9\xd7 ", 40)},
    diff_case{"ISO-2022-JP", repeat(nihongo_jis + "x", 30)},
    diff_case{"ISO-2022-JP", repeat("\x1b$BF|\x1b(Bx\x1b$B", 20)},
    diff_case{"SHIFT_JIS", repeat("\x93\xfa\x96\x7b a\x82", 30)},
    diff_case{"GBK", repeat("\xc4\xe3\xba\xc3\xff", 30)},
    // Long enough that skips meet the windows the loop hands iconv after
    // each one: characters of two to four bytes and shift sequences that a
    // window's end may cut.
    diff_case{"GBK", repeat("\xff\xc4\xe3\xba\xc3\xc4\xe3" "abc\xba\xc3\xc4\xe3\xba\xc3\xc4", 700)},
    diff_case{"GB18030", repeat("\x81\x30\x81\x30\xff\x81\x30\x81\x30\x95\x32\x82\x36xyz\x81", 700)},
    diff_case{"EUC-JP", repeat("\x8f\xb0\xa1\xa4\xa2\xa1\x8f\xb0\xa1\xb0\xa1 \x8f", 700)},
    diff_case{"SHIFT_JIS", repeat("\x82\x93\xfa\x96\x7b\x93\xfa\x96\x7b\x93\xfa\x96\x7b\x93\xfa\x96\x7b", 700)},
    diff_case{"ISO-2022-JP", repeat("\x1b$BF|K\\F|K\\\x1b(Bab\x80\x1b$BF|", 700)},
    diff_case{"UTF-8", repeat("\xce\xb1\xce\xb2\xce\xb3\xce\xb4\xce\xb5\xce\xb6\xce\xb7\xce\xb8\xce\xb9\xce\xba\xc3\xb6\xe2\x82", 700)},
    diff_case{"UTF-8", ""}));
