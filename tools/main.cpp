// halyx-locale: the library's capabilities from a shell.
#include "tool.hpp"

#include <halyx/locale/version.hpp>

#include <clocale>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    CLI::App app{"Locales, translations, formatting, collation and charset conversion from the shell."};
    app.name("halyx-locale");
    app.require_subcommand(1);
    app.fallthrough(false);

    const tool::command_factory factories[] = {
        tool::add_tour, tool::add_info, tool::add_format, tool::add_calendar, tool::add_convert, tool::add_sort, tool::add_case, tool::add_translate, tool::add_check_mo,
    };
    std::vector<tool::command> commands;
    for (auto factory : factories)
        commands.push_back(factory(app));
    const std::string version = std::string("halyx-locale ") + halyx_locale_version();
    app.set_version_flag("--version", version);
    for (auto& command : commands)
        command.app->set_version_flag("--version", version);

    // CLI11 would only say that a subcommand is required.
    bool known = argc < 2 || argv[1][0] == '-';
    for (const auto& command : commands)
        known = known || command.app->check_name(argv[1]);
    if (!known) {
        std::cerr << "halyx-locale: unknown command: " << argv[1] << "\nRun with --help for the commands.\n";
        return tool::failure;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "halyx-locale: " << e.what() << "\n";
        std::cerr << "Run with --help for more information.\n";
        return tool::failure;
    }

    try {
        for (auto& command : commands)
            if (command.app->parsed())
                return command.run();
    } catch (const tool::error& e) {
        std::cerr << "halyx-locale: " << e.what() << '\n';
        return tool::failure;
    } catch (const std::bad_alloc&) {
        std::cerr << "halyx-locale: out of memory\n";
        return tool::failure;
    } catch (const std::exception& e) {
        std::cerr << "halyx-locale: " << e.what() << '\n';
        return tool::failure;
    }
    return tool::failure;
}
