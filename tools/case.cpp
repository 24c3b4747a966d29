// case: standard input upper- or lower-cased in a locale.
#include "tool.hpp"

#include <halyx/locale/conversion.hpp>

#include <cstdio>

namespace tool {
namespace {

struct case_options {
    std::string locale;
    std::string how;
};

} // namespace

command add_case(CLI::App& parent)
{
    auto o = std::make_shared<case_options>();
    CLI::App* app = parent.add_subcommand("case", "Upper- or lower-case standard input in a locale (text in the "
                                                  "locale's encoding).");
    app->add_option("NAME", o->locale, "locale, e.g. tr_TR.UTF-8")->required();
    app->add_option("MODE", o->how, "upper or lower")->required()->check(CLI::IsMember({"upper", "lower"}));
    return {app, [o] {
                const std::locale loc = make_locale(o->locale);
                const std::string in = read_stdin();
                const std::string out = o->how == "upper" ? halyx::locale::to_upper(in, loc)
                                                          : halyx::locale::to_lower(in, loc);
                std::fwrite(out.data(), 1, out.size(), stdout);
                if (std::fflush(stdout) != 0)
                    throw error("cannot write standard output");
                return ok;
            }};
}

} // namespace tool
