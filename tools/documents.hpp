// The manual page and the bash completion, written from the very options
// and texts --help shows, so that they cannot drift apart.
#ifndef HALYX_TOOLS_DOCUMENTS_HPP
#define HALYX_TOOLS_DOCUMENTS_HPP

#include <CLI/CLI.hpp>

#include <ostream>
#include <string>

namespace tool {

/// halyx-locale.1 in man(7) markup.
void write_man_page(CLI::App& app, const std::string& version, std::ostream& out);

/// A bash completion script for the commands and their options.
void write_bash_completion(CLI::App& app, std::ostream& out);

} // namespace tool

#endif
