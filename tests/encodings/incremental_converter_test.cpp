#include <halyx/locale/encoding.hpp>

#include <gtest/gtest.h>

#include <string>

namespace conv = halyx::locale::conv;
using stop = conv::incremental_converter::stop;

namespace {

// Feeds `input` in pieces of `piece` bytes, carrying what a call leaves
// unread into the next piece, as a reader of a stream does.
std::string in_pieces(conv::incremental_converter& cvt, const std::string& input, std::size_t piece)
{
    std::string out, pending;
    char buffer[16];
    for (std::size_t at = 0; at < input.size(); at += piece) {
        pending += input.substr(at, piece);
        for (;;) {
            const auto r = cvt.convert(pending.data(), pending.size(), buffer, sizeof buffer);
            out.append(buffer, r.written);
            pending.erase(0, r.read);
            if (r.reason == stop::output_full)
                continue;
            EXPECT_TRUE(r.reason == stop::done || r.reason == stop::incomplete) << int(r.reason);
            break;
        }
    }
    EXPECT_EQ(pending, "");
    out.append(buffer, cvt.finish(buffer, sizeof buffer).written);
    return out;
}

} // namespace

TEST(incremental_converter, pieces_join_to_the_whole_string_conversion)
{
    // Characters cut at every position, and a stateful target whose shift
    // sequences must span the pieces and close at the end.
    const std::string text = "a\xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e b \xf0\x9f\x98\x80 c";
    for (const char* to : {"UTF-16LE", "ISO-2022-JP//TRANSLIT", "GB18030"}) {
        const std::string whole = conv::between(text, to, "UTF-8");
        for (std::size_t piece = 1; piece <= 5; ++piece) {
            conv::incremental_converter cvt(to, "UTF-8");
            EXPECT_EQ(in_pieces(cvt, text, piece), whole) << to << " in pieces of " << piece;
        }
    }
}

TEST(incremental_converter, stops_where_the_input_cannot_be_converted)
{
    struct row {
        const char* to;
        std::string input;
        stop reason;
        std::size_t read;
    } const rows[] = {
        {"ISO-8859-1", "ab\xff" "cd", stop::invalid, 2},           // not UTF-8
        {"ISO-8859-1", "a\xe2\x82\xac" "b", stop::invalid, 1},     // no equivalent
        {"ISO-8859-1", "ab\xe2\x82", stop::incomplete, 2},         // cut off
        {"ISO-8859-1", "abc", stop::done, 3},
    };
    for (const row& r : rows) {
        conv::incremental_converter cvt(r.to, "UTF-8");
        char out[16];
        const auto got = cvt.convert(r.input.data(), r.input.size(), out, sizeof out);
        EXPECT_EQ(got.reason, r.reason) << r.input;
        EXPECT_EQ(got.read, r.read) << r.input;
        EXPECT_EQ(std::string(out, got.written), r.input.substr(0, r.read)) << r.input;
    }
}

TEST(incremental_converter, reports_a_full_output_and_inexact_characters)
{
    conv::incremental_converter cvt("UTF-16LE", "UTF-8");
    char out[3];
    const auto full = cvt.convert("abc", 3, out, sizeof out);
    EXPECT_EQ(full.reason, stop::output_full);
    EXPECT_EQ(full.read, 1u);
    EXPECT_EQ(full.written, 2u);

    conv::incremental_converter translit("ASCII//TRANSLIT", "UTF-8");
    char ascii[16];
    const std::string euro = "1\xe2\x82\xac";
    const auto r = translit.convert(euro.data(), euro.size(), ascii, sizeof ascii);
    EXPECT_EQ(r.reason, stop::done);
    EXPECT_EQ(r.inexact, 1u);
    EXPECT_EQ(std::string(ascii, r.written), "1EUR");
}

TEST(incremental_converter, unknown_charsets_throw_as_between_does)
{
    EXPECT_FALSE(conv::incremental_converter::supports("NO-SUCH-SET", "UTF-8"));
    EXPECT_TRUE(conv::incremental_converter::supports("UTF-16LE", "UTF-8"));
    try {
        conv::incremental_converter cvt("NO-SUCH-SET", "UTF-8");
        ADD_FAILURE() << "nothing thrown";
    } catch (const conv::invalid_charset_error& e) {
        EXPECT_STREQ(e.what(), "Invalid or unsupported charset:NO-SUCH-SET or UTF-8");
    }
}

TEST(incremental_converter, reset_drops_a_pending_shift_state)
{
    conv::incremental_converter cvt("ISO-2022-JP", "UTF-8");
    char out[32];
    const std::string kanji = "\xe6\x97\xa5";
    const auto r = cvt.convert(kanji.data(), kanji.size(), out, sizeof out);
    ASSERT_EQ(r.reason, stop::done);
    // No room: the closing sequence waits for a call that has some.
    EXPECT_EQ(cvt.finish(nullptr, 0).reason, stop::output_full);
    // An empty piece, even at a null pointer, is no request to finish.
    EXPECT_EQ(cvt.convert(nullptr, 0, out, sizeof out).written, 0u);
    cvt.reset();
    // After the reset the state is ASCII again: finishing writes nothing
    // and plain text needs no escape.
    EXPECT_EQ(cvt.finish(out, sizeof out).written, 0u);
    const auto plain = cvt.convert("a", 1, out, sizeof out);
    EXPECT_EQ(std::string(out, plain.written), "a");
}
