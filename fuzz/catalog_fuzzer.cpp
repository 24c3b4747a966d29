// Catalog bytes straight from the input, through the facet's file loader, into
// char and wchar_t facets for UTF-8 and Latin-1 locales; then lookups of keys
// cut from the same bytes.
#include "fuzz_input.hpp"

#include <halyx/locale/gnu_gettext.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace gg = halyx::locale::gnu_gettext;

namespace {

template<typename CharType>
std::basic_string<CharType> widen(const std::string& s)
{
    std::basic_string<CharType> out;
    for (unsigned char c : s)
        out += static_cast<CharType>(c);
    return out;
}

template<typename CharType>
std::size_t length(const CharType* p)
{
    std::size_t n = 0;
    while (p[n] != 0)
        ++n;
    return n;
}

// Every answer must be a readable C string; the sanitizer checks the reads.
template<typename CharType>
void touch(const CharType* p)
{
    if (p != nullptr)
        (void)length(p);
}

template<typename CharType>
void exercise(const gg::messages_info& info, const std::vector<std::string>& keys)
{
    // No catalog, however damaged, fails the facet or a lookup.
    std::unique_ptr<halyx::locale::message_format<CharType>> facet(gg::create_messages_facet<CharType>(info));
    HALYX_FUZZ_CHECK(facet->domain("app") == 0);
    HALYX_FUZZ_CHECK(facet->domain("none") == -1);
    const int counts[] = {0, 1, 2, 5, 11, 22, 101, -1, -7, 2147483647, -2147483647 - 1};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto id = widen<CharType>(keys[i]);
        const auto ctx = widen<CharType>(keys[(i + 1) % keys.size()]);
        for (int domain : {0, 1, -1}) {
            touch(facet->get(domain, nullptr, id.c_str()));
            touch(facet->get(domain, ctx.c_str(), id.c_str()));
            for (int n : counts) {
                touch(facet->get(domain, nullptr, id.c_str(), n));
                touch(facet->get(domain, ctx.c_str(), id.c_str(), n));
            }
            if (domain != 0)
                HALYX_FUZZ_CHECK(facet->get(domain, nullptr, id.c_str()) == nullptr);
        }
        std::basic_string<CharType> buffer;
        touch(facet->convert(id.c_str(), buffer));
    }
}

// A scratch catalog tree of this process under the working directory,
// removed at exit.
std::string catalog_dir()
{
    static const std::string dir = "catalog-scratch-" + std::to_string(::getpid());
    for (const std::string& d : {dir, dir + "/de_DE", dir + "/de_DE/LC_MESSAGES"})
        HALYX_FUZZ_CHECK(::mkdir(d.c_str(), 0700) == 0 || errno == EEXIST);
    std::atexit([] {
        std::remove((dir + "/de_DE/LC_MESSAGES/app.mo").c_str());
        for (const std::string& d : {dir + "/de_DE/LC_MESSAGES", dir + "/de_DE", dir})
            ::rmdir(d.c_str());
    });
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halyx_fuzz::fuzz_input in(data, size);
    const std::uint8_t mode = in.byte();
    const std::string bytes = in.rest();

    // Keys: the NUL-separated pieces of the catalog itself, where its strings are.
    std::vector<std::string> keys{""};
    for (std::size_t start = 0; start < bytes.size() && keys.size() < 64;) {
        std::size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            end = bytes.size();
        if (end > start)
            keys.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }

    gg::messages_info info;
    info.locale_language = "de";
    info.locale_country = "DE";
    info.locale_encoding = (mode & 1) ? "ISO-8859-1" : "UTF-8";
    info.domain_list.emplace_back((mode & 2) ? "app/ISO-8859-1" : "app");
    if (mode & 8) {
        // The facet reads the file itself.
        static const std::string dir = catalog_dir();
        std::FILE* f = std::fopen((dir + "/de_DE/LC_MESSAGES/app.mo").c_str(), "wb");
        HALYX_FUZZ_CHECK(f != nullptr);
        HALYX_FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
        std::fclose(f);
        info.search_paths.push_back(dir);
    } else {
        info.search_paths.push_back("/catalogs");
        info.file_loader = [&](const std::string& file_name, const std::string&) {
            if (file_name != "/catalogs/de_DE/LC_MESSAGES/app.mo")
                return std::vector<char>();
            return std::vector<char>(bytes.begin(), bytes.end());
        };
    }

    if (mode & 4)
        exercise<wchar_t>(info, keys);
    else
        exercise<char>(info, keys);
    return 0;
}
