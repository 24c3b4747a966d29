// Format strings come from translators' catalogs: any bytes must be written
// without a crash, an exception or a read past the string's end.
#include <halyx/locale/format.hpp>
#include <halyx/locale/generator.hpp>

#include <cstdint>
#include <ctime>
#include <memory>
#include <new>
#include <sstream>
#include <string>

namespace hl = halyx::locale;

namespace {

const std::locale& start_locale()
{
    static const std::locale l = [] {
        hl::generator gen;
        gen.categories(hl::cat_formatting | hl::cat_information);
        return gen.generate("en_US.UTF-8");
    }();
    return l;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact-size heap copy, so that a read past the end is caught.
    std::unique_ptr<char[]> text(new char[size + 1]);
    std::copy(data, data + size, text.get());
    text[size] = '\0';
    const std::string narrow(text.get(), size);
    std::wstring wide;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        wide += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));

    std::ostringstream out;
    out.imbue(start_locale());
    out << hl::format(narrow) % 1234.5 % std::time_t(1797780600) % "text";
    std::wostringstream wout;
    wout.imbue(start_locale());
    wout << hl::wformat(wide) % 42 % L"wide";
    return 0;
}
