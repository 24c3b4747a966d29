#include "encodings/iconv_handle.hpp"
#include "encodings/simple_converter.hpp"

#include <halyx/locale/encoding_errors.hpp>

#include <cstring>
#include <map>
#include <mutex>

namespace halyx {
namespace locale {
namespace util {

namespace {

// What a whole-string stop_on_invalid conversion of the single byte b to
// UTF-32 gives, as one character or invalid_code_point. One descriptor,
// reset before each byte, serves all bytes: the same results as a fresh
// descriptor per byte without 128 opens.
std::uint32_t decode_one(impl::iconv_handle& cd, unsigned char b)
{
    cd.reset();
    const char in[1] = {static_cast<char>(b)};
    const char* ip = in;
    std::size_t in_left = 1;
    char out[16];
    char* op = out;
    std::size_t out_left = sizeof out;
    std::size_t r = cd.convert(&ip, &in_left, &op, &out_left);
    if (r != 0) // invalid, cut off, too long or irreversible
        return utf::illegal;
    r = cd.flush(&op, &out_left);
    if (r != 0)
        return utf::illegal;
    if (sizeof out - out_left != 4)
        return utf::illegal;
    std::uint32_t c;
    std::memcpy(&c, out, 4);
    return c;
}

// Tables already built in this process, by the name they were asked for.
// iconv gives the same answer for a name every time, and generating a locale
// builds the table of its encoding for each character type, so the second
// and later builds are copies. Bounded, since names come from callers.
class table_cache {
public:
    bool find(const std::string& encoding, simple_converter_impl& out)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = tables_.find(encoding);
        if (found == tables_.end())
            return false;
        out = found->second;
        return true;
    }
    void store(const std::string& encoding, const simple_converter_impl& table)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (tables_.size() < max_tables)
            tables_.emplace(encoding, table);
    }

private:
    static constexpr std::size_t max_tables = 64;
    std::mutex mutex_;
    std::map<std::string, simple_converter_impl> tables_;
};

table_cache& tables()
{
    static table_cache cache;
    return cache;
}

} // namespace

simple_converter_impl::simple_converter_impl(const std::string& encoding)
{
    if (tables().find(encoding, *this))
        return;
    for (unsigned b = 0; b < 0x80; ++b)
        to_unicode_table[b] = b;
    impl::iconv_handle cd("UTF-32LE", encoding.c_str());
    if (!cd.is_open())
        throw conv::invalid_charset_error(encoding);
    for (unsigned b = 0x80; b < 0x100; ++b)
        to_unicode_table[b] = decode_one(cd, static_cast<unsigned char>(b));
    build_index();
    tables().store(encoding, *this);
}

void simple_converter_impl::build_index()
{
    // Bytes below 0x80 are ASCII in every table, so code points below 0x80
    // are answered without the index.
    std::memset(from_unicode_hash, 0, sizeof from_unicode_hash);
    for (unsigned b = 0x80; b < 0x100; ++b) {
        const std::uint32_t c = to_unicode_table[b];
        if (c == utf::illegal || c < 0x80)
            continue;
        unsigned slot = simple_converter_impl::first_slot(c);
        while (from_unicode_hash[slot] != 0)
            slot = (slot + 1) & 0x3FFu;
        from_unicode_hash[slot] = static_cast<std::uint8_t>(b);
    }
}

simple_converter::simple_converter(const std::string& encoding) : cvt_(encoding) {}

int simple_converter::max_len() const { return 1; }

bool simple_converter::is_thread_safe() const { return true; }

base_converter* simple_converter::clone() const { return new simple_converter(*this); }

std::uint32_t simple_converter::to_unicode(const char*& begin, const char* end)
{
    if (begin == end)
        return incomplete_sequence;
    return cvt_.decode(static_cast<unsigned char>(*begin++));
}

std::uint32_t simple_converter::from_unicode(std::uint32_t u, char* begin, const char* end)
{
    if (begin == end)
        return incomplete_sequence;
    const std::uint32_t b = cvt_.encode(u);
    if (b == invalid_code_point)
        return invalid_code_point;
    *begin = static_cast<char>(b);
    return 1;
}

} // namespace util
} // namespace locale
} // namespace halyx
