// The wide codecvt facet of generated locales whose characters run beyond
// two bytes, against the C library itself: every character the locale's
// wcrtomb writes and mbrtowc reads back, through the facet and through
// wide file streams.
#include "test_locales.hpp"

#include <halyx/locale/generator.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <locale.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace hl = halyx::locale;
using cvt_type = std::codecvt<wchar_t, char, std::mbstate_t>;

namespace {

/// Every character of a locale's code set as the C library encodes it,
/// in code point order, with the C library's own reading of those bytes.
struct character_set {
    std::wstring text;
    std::string bytes;
    std::size_t longest = 0;
    std::size_t max_char_length = 0; // MB_CUR_MAX
};

/// Makes `name` the calling thread's C locale while it lives.
class thread_locale {
public:
    explicit thread_locale(const char* name) : own_(newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0)))
    {
        if (own_ != static_cast<locale_t>(0))
            previous_ = uselocale(own_);
    }
    ~thread_locale()
    {
        if (own_ != static_cast<locale_t>(0)) {
            uselocale(previous_);
            freelocale(own_);
        }
    }
    thread_locale(const thread_locale&) = delete;
    thread_locale& operator=(const thread_locale&) = delete;

private:
    locale_t own_;
    locale_t previous_ = static_cast<locale_t>(0);
};

character_set characters_of(const char* name)
{
    const thread_locale in(name);
    character_set set;
    set.max_char_length = MB_CUR_MAX;
    char buf[MB_LEN_MAX * 2];
    for (std::uint32_t cp = 1; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp < 0xE000)
            continue;
        std::mbstate_t st{};
        std::size_t n = std::wcrtomb(buf, static_cast<wchar_t>(cp), &st);
        if (n == static_cast<std::size_t>(-1))
            continue;
        // A stateful encoder may keep a character back for a combining
        // mark: the closing call writes it, followed by its NUL.
        const std::size_t tail = std::wcrtomb(buf + n, L'\0', &st);
        if (tail == static_cast<std::size_t>(-1))
            continue;
        n += tail - 1;
        // Only characters the C library reads back as themselves.
        std::mbstate_t back{};
        wchar_t w = 0;
        if (n == 0 || std::mbrtowc(&w, buf, n, &back) != n || static_cast<std::uint32_t>(w) != cp)
            continue;
        set.text += static_cast<wchar_t>(cp);
        set.bytes.append(buf, n);
        set.longest = std::max(set.longest, n);
    }
    return set;
}

struct multibyte_case {
    const char* locale;
    std::size_t longest;    // bytes of its longest character
    std::string cut;        // a character cut off at the end of the input
    std::string invalid;    // a sequence that is not a character
};

void PrintTo(const multibyte_case& c, std::ostream* os) { *os << c.locale; }

class multibyte_codecvt : public ::testing::TestWithParam<multibyte_case> {
protected:
    void SetUp() override
    {
        HALYX_REQUIRE_LOCALE(GetParam().locale);
        loc = hl::generator()(GetParam().locale);
    }
    std::locale loc;
};

TEST_P(multibyte_codecvt, every_character_converts_as_the_c_library_converts_it)
{
    const character_set set = characters_of(GetParam().locale);
    ASSERT_EQ(set.longest, GetParam().longest);
    ASSERT_GT(set.text.size(), 10000u);
    const cvt_type& cvt = std::use_facet<cvt_type>(loc);
    EXPECT_EQ(static_cast<std::size_t>(cvt.max_length()), set.max_char_length);

    std::mbstate_t st{};
    std::wstring wide(set.bytes.size(), L'\0');
    const char* from_next = nullptr;
    wchar_t* to_next = nullptr;
    ASSERT_EQ(cvt.in(st, set.bytes.data(), set.bytes.data() + set.bytes.size(), from_next, &wide[0],
                     &wide[0] + wide.size(), to_next),
              cvt_type::ok);
    wide.resize(static_cast<std::size_t>(to_next - wide.data()));
    EXPECT_TRUE(wide == set.text) << "decoded " << wide.size() << " of " << set.text.size() << " characters";

    std::string narrow(set.text.size() * set.longest, '\0');
    const wchar_t* wfrom_next = nullptr;
    char* nto_next = nullptr;
    ASSERT_EQ(cvt.out(st, set.text.data(), set.text.data() + set.text.size(), wfrom_next, &narrow[0],
                      &narrow[0] + narrow.size(), nto_next),
              cvt_type::ok);
    narrow.resize(static_cast<std::size_t>(nto_next - narrow.data()));
    EXPECT_TRUE(narrow == set.bytes) << "encoded " << narrow.size() << " of " << set.bytes.size() << " bytes";
}

TEST_P(multibyte_codecvt, wide_file_streams_write_and_read_every_character)
{
    const character_set set = characters_of(GetParam().locale);
    char path[] = "/tmp/halyx_multibyte_XXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    {
        std::wofstream out;
        out.imbue(loc);
        out.open(path, std::ios::binary);
        out << set.text;
        out.close();
        EXPECT_FALSE(out.fail());
    }
    std::ifstream raw(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(bytes == set.bytes) << "wrote " << bytes.size() << " of " << set.bytes.size() << " bytes";
    std::wifstream in;
    in.imbue(loc);
    in.open(path, std::ios::binary);
    const std::wstring back((std::istreambuf_iterator<wchar_t>(in)), std::istreambuf_iterator<wchar_t>());
    EXPECT_FALSE(in.bad());
    EXPECT_TRUE(back == set.text) << "read " << back.size() << " of " << set.text.size() << " characters";
    std::remove(path);
}

TEST_P(multibyte_codecvt, a_cut_character_is_partial_and_a_bad_one_an_error)
{
    const cvt_type& cvt = std::use_facet<cvt_type>(loc);
    for (const bool cut : {true, false}) {
        const std::string bytes = "ab" + (cut ? GetParam().cut : GetParam().invalid);
        SCOPED_TRACE(cut ? "cut" : "invalid");
        std::mbstate_t st{};
        wchar_t wide[16];
        const char* from_next = nullptr;
        wchar_t* to_next = nullptr;
        EXPECT_EQ(cvt.in(st, bytes.data(), bytes.data() + bytes.size(), from_next, wide, wide + 16, to_next),
                  cut ? cvt_type::partial : cvt_type::error);
        EXPECT_EQ(from_next - bytes.data(), 2);
        EXPECT_EQ(to_next - wide, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(locales, multibyte_codecvt, ::testing::Values(
    multibyte_case{"zh_CN.GB18030", 4, "\x81\x30\x81", "\x81\x30\x81\x20"},
    multibyte_case{"ja_JP.EUC-JP", 3, "\x8f\xb0", "\x8f\xb0\x20"},
    multibyte_case{"zh_TW.EUC-TW", 4, "\x8e\xa2\xa1", "\x8e\xa2\x20\xa1"},
    multibyte_case{"zh_HK.BIG5-HKSCS", 2, "\x88", "\x88\x20"},
    // The double-byte path.
    multibyte_case{"zh_CN.GBK", 2, "\x81", "\x81\x20"}));

} // namespace
