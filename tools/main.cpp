// halyx-locale: the library's capabilities from a shell.
#include "documents.hpp"
#include "output.hpp"
#include "tool.hpp"

#include <halyx/locale/localization_backend.hpp>
#include <halyx/locale/version.hpp>

#include <algorithm>
#include <clocale>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

namespace {

int report(const std::string& message, int status = tool::failure)
{
    std::cerr << "halyx-locale: " << message << '\n';
    return status;
}

// Runs the parsed command; every failure becomes one line on stderr.
template <typename F>
int guarded(F f)
{
    try {
        return f();
    } catch (const tool::error& e) {
        return report(e.what(), e.status());
    } catch (const std::bad_alloc&) {
        return report("out of memory");
    } catch (const std::exception& e) {
        return report(e.what());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // iconv's //TRANSLIT and the C library's messages follow the
    // environment, as every POSIX tool's do; numbers typed on the command
    // line are read the same way everywhere.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    tool::route_cout_through_standard_output();

    CLI::App app{"Locales, translations, formatting, collation and charset conversion from the shell."};
    app.name("halyx-locale");
    app.require_subcommand(1);
    app.fallthrough(false);

    const tool::command_factory factories[] = {
        tool::add_tour, tool::add_info, tool::add_format, tool::add_calendar, tool::add_convert, tool::add_sort, tool::add_case, tool::add_translate, tool::add_check_mo, tool::add_segment, tool::add_normalize,
    };
    std::vector<tool::command> commands;
    for (auto factory : factories)
        commands.push_back(factory(app));
    std::string version = std::string("halyx-locale ") + halyx_locale_version() + "\nbackends:";
    for (const std::string& backend : halyx::locale::localization_backend_manager::global().get_all_backends())
        version += " " + backend;
    app.set_version_flag("--version", version);
    for (auto& command : commands)
        command.app->set_version_flag("--version", version);

    // The manual page and the completion, from the same options (build time).
    if (argc == 2 && (std::string(argv[1]) == "--man-page" || std::string(argv[1]) == "--bash-completion")) {
        if (std::string(argv[1]) == "--man-page")
            tool::write_man_page(app, version.substr(0, version.find('\n')), std::cout);
        else
            tool::write_bash_completion(app, std::cout);
        return guarded([] {
            tool::finish_standard_output();
            return tool::ok;
        });
    }

    // CLI11 would only say that a subcommand is required.
    bool known = argc < 2 || argv[1][0] == '-';
    for (const auto& command : commands)
        known = known || command.app->check_name(argv[1]);
    if (!known) {
        std::cerr << "halyx-locale: unknown command: " << argv[1] << "\nRun with --help for the commands.\n";
        return tool::failure;
    }
    // Operands after "--" go to the command as they are (CLI11 would read
    // "-0.5" after it as an option).
    std::vector<char*> args(argv, argv + argc);
    std::vector<std::string> after_dash;
    tool::command* chosen = nullptr;
    for (auto& command : commands)
        if (argc > 1 && command.app->check_name(argv[1]))
            chosen = &command;
    const auto dash = std::find_if(args.begin() + (argc > 1 ? 2 : 1), args.end(),
                                   [](const char* a) { return std::string(a) == "--"; });
    if (chosen && chosen->operands && dash != args.end()) {
        after_dash.assign(dash + 1, args.end());
        args.erase(dash, args.end());
    }
    int status = tool::failure;
    try {
        app.parse(static_cast<int>(args.size()), args.data());
        if (chosen && chosen->operands) {
            chosen->operands->insert(chosen->operands->end(), after_dash.begin(), after_dash.end());
            tool::set_operands_after_double_dash(after_dash.size());
        }
        status = guarded([&] {
            for (auto& command : commands)
                if (command.app->parsed())
                    return command.run();
            return tool::failure;
        });
    } catch (const CLI::Success& e) {
        status = app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "halyx-locale: " << e.what() << "\n";
        std::cerr << "Run with --help for more information.\n";
        status = tool::failure;
    }
    // What was written so far goes out even after a failure; a failure to
    // write it turns success into exit status 2.
    if (status != tool::ok) {
        try {
            tool::finish_standard_output();
        } catch (const std::exception&) {
            // the first failure is the one reported
        }
        return status;
    }
    return guarded([] {
        tool::finish_standard_output();
        return tool::ok;
    });
}
