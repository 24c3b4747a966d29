// Catalog files from the input under a generator's message path, read back
// through the public calls: the gettext-style functions and translate()
// must give the same text for the same message, in both character types,
// and nothing throws, however damaged the catalog.
#include "fuzz_input.hpp"

#include <halyx/locale/generator.hpp>
#include <halyx/locale/message.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace hl = halyx::locale;

namespace {

// DIR/de/LC_MESSAGES/app.mo of this process under the working directory,
// removed at exit.
std::string catalog_path()
{
    static const std::string dir = "translate-scratch-" + std::to_string(::getpid());
    for (const std::string& d : {dir, dir + "/de", dir + "/de/LC_MESSAGES"})
        HALYX_FUZZ_CHECK(::mkdir(d.c_str(), 0700) == 0 || errno == EEXIST);
    std::atexit([] {
        std::remove((dir + "/de/LC_MESSAGES/app.mo").c_str());
        for (const std::string& d : {dir + "/de/LC_MESSAGES", dir + "/de", dir})
            ::rmdir(d.c_str());
    });
    return dir;
}

template<typename CharType>
std::basic_string<CharType> widen(const std::string& s)
{
    return std::basic_string<CharType>(s.begin(), s.end());
}

template<typename CharType>
void agree(const std::locale& loc, const std::string& narrow_id, const std::string& narrow_ctx, long long n)
{
    const auto id = widen<CharType>(narrow_id);
    const auto ctx = widen<CharType>(narrow_ctx);
    const auto plural = id + widen<CharType>("s");
    {
        HALYX_FUZZ_CHECK(hl::gettext(id.c_str(), loc) == hl::translate(id.c_str()).str(loc));
        HALYX_FUZZ_CHECK(hl::dgettext("app", id.c_str(), loc) == hl::gettext(id.c_str(), loc));
        HALYX_FUZZ_CHECK(hl::pgettext(ctx.c_str(), id.c_str(), loc) == hl::translate(ctx.c_str(), id.c_str()).str(loc));
        HALYX_FUZZ_CHECK(hl::ngettext(id.c_str(), plural.c_str(), n, loc) ==
                         hl::translate(id.c_str(), plural.c_str(), n).str(loc));
        HALYX_FUZZ_CHECK(hl::npgettext(ctx.c_str(), id.c_str(), plural.c_str(), n, loc) ==
                         hl::translate(ctx.c_str(), id.c_str(), plural.c_str(), n).str(loc));
        // A domain the locale lacks shows the original text.
        (void)hl::dngettext("none", id.c_str(), plural.c_str(), n, loc);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halyx_fuzz::fuzz_input in(data, size);
    const std::uint8_t mode = in.byte();
    const std::string bytes = in.rest();

    static const std::string dir = catalog_path();
    std::FILE* f = std::fopen((dir + "/de/LC_MESSAGES/app.mo").c_str(), "wb");
    HALYX_FUZZ_CHECK(f != nullptr);
    HALYX_FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    std::fclose(f);

    hl::generator gen;
    gen.categories(hl::cat_message | hl::cat_information);
    gen.add_messages_path(dir);
    gen.add_messages_domain("app");
    const char* const names[] = {"de_DE.UTF-8", "de_DE.ISO-8859-1", "de_DE@euro", "de_DE"};
    const std::locale loc = gen(names[mode % 4]); // an unusable catalog is skipped

    // Ids: the NUL-separated pieces of the catalog itself, where its strings are.
    std::vector<std::string> keys{""};
    for (std::size_t start = 0; start < bytes.size() && keys.size() < 24;) {
        std::size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            end = bytes.size();
        if (end > start)
            keys.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    const long long counts[] = {0, 1, 2, 5, 21, -3, 5000000001LL};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string& ctx = keys[(i + 1) % keys.size()];
        const long long n = counts[i % 7];
        agree<char>(loc, keys[i], ctx, n);
        if (mode & 4)
            agree<wchar_t>(loc, keys[i], ctx, n);
    }
    return 0;
}
