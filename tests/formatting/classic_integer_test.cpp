/*
 * Compares a direct integer writer with std::num_put of the classic locale, for narrow and wide
 * characters. One template runs through combinations of flags, widths and values, writes each
 * number both ways and requires equal text and a width reset to 0. A separate test checks that a
 * failed output is reported through the returned iterator.
 */
#include "formatting/classic_integer.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <ios>
#include <iterator>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

using std::ios_base;

/// Every combination of the flags that steer integer output, each width and
/// value, written by the standard facet on a classic stream and by the
/// direct writer: the texts and the widths left behind must agree.
template<typename CharType, typename ValueType>
void compare_with_num_put(const std::vector<ValueType>& values)
{
    // Includes no base flag at all and two at once. Neither selects octal or hexadecimal, so the
    // standard facet writes decimal in both cases.
    const std::vector<ios_base::fmtflags> bases = {ios_base::fmtflags(), ios_base::dec, ios_base::oct, ios_base::hex,
                                                   ios_base::dec | ios_base::hex};
    // Likewise covers no adjustment flag and two together, for which the standard facet pads on
    // the left.
    const std::vector<ios_base::fmtflags> adjusts = {ios_base::fmtflags(), ios_base::left, ios_base::right,
                                                     ios_base::internal, ios_base::left | ios_base::internal};
    // 0 and -3 ask for no padding, 4 is shorter than many of the results, and 30 is longer than
    // the longest one, the 23 characters of a 64-bit octal number with its prefix.
    const std::vector<std::streamsize> widths = {0, -3, 1, 4, 30};
    const auto& facet = std::use_facet<std::num_put<CharType>>(std::locale::classic());
    std::basic_ostringstream<CharType> expected;
    std::basic_ostringstream<CharType> actual;
    // num_put takes its punctuation from the stream's locale, not from the facet's origin, so a
    // different global locale would otherwise change the reference.
    expected.imbue(std::locale::classic());
    // Five bases, five adjustments, eight flag sets and five widths make 1000 combinations for
    // each value.
    for (auto base : bases)
        for (auto adjust : adjusts)
            for (int bits = 0; bits < 8; ++bits)
                for (auto width : widths)
                    for (ValueType v : values) {
                        // The three bits of the counter switch one flag each: 5, for example,
                        // means showbase and uppercase without showpos.
                        const ios_base::fmtflags flags = base | adjust |
                                                         (bits & 1 ? ios_base::showbase : ios_base::fmtflags()) |
                                                         (bits & 2 ? ios_base::showpos : ios_base::fmtflags()) |
                                                         (bits & 4 ? ios_base::uppercase : ios_base::fmtflags());
                        expected.str({});
                        actual.str({});
                        // flags() replaces the whole set, so nothing is left from the previous
                        // round.
                        expected.flags(flags);
                        actual.flags(flags);
                        // Needed in each round, since writing a number resets the width to 0.
                        expected.width(width);
                        actual.width(width);
                        facet.put(std::ostreambuf_iterator<CharType>(expected), expected, CharType('*'), v);
                        // The fill is passed as an argument, as for the facet, and not taken from
                        // the stream.
                        halyx::locale::util::impl::put_classic_integer(std::ostreambuf_iterator<CharType>(actual),
                                                                        actual, CharType('*'), v);
                        // A mismatch ends this call only; the test goes on with the next type.
                        ASSERT_TRUE(expected.str() == actual.str())
                            << "flags " << std::hex << flags << std::dec << " width " << width << " value " << v;
                        ASSERT_EQ(actual.width(), 0);
                    }
}

TEST(classic_integer, writes_what_the_standard_facet_writes)
{
    // LONG_MIN matters because its magnitude does not fit a long. Negative values in octal and
    // hexadecimal are written as their unsigned bit pattern, and 0 gets no prefix under showbase.
    compare_with_num_put<char, long>({0, 1, -1, 7, 8, -42, 255, 1234567, LONG_MIN, LONG_MAX});
    compare_with_num_put<char, long long>({0, -9, LLONG_MIN, LLONG_MAX});
    // Unsigned values get no plus sign even with showpos.
    compare_with_num_put<char, unsigned long>({0, 1, 16, 1234567, ULONG_MAX});
    compare_with_num_put<char, unsigned long long>({0, 10, ULLONG_MAX});
    compare_with_num_put<wchar_t, long>({0, -1, 255, LONG_MIN, LONG_MAX});
    compare_with_num_put<wchar_t, unsigned long long>({0, 8, ULLONG_MAX});
}

TEST(classic_integer, stops_writing_when_the_output_fails)
{
    std::ostringstream full;
    full.setstate(ios_base::badbit);
    std::streambuf* none = nullptr;
    // The iterator has no buffer to write to, so no character can be accepted, and the iterator
    // handed back must say so.
    auto out = halyx::locale::util::impl::put_classic_integer(std::ostreambuf_iterator<char>(none), full, ' ', 42L);
    EXPECT_TRUE(out.failed());
}

} // namespace
