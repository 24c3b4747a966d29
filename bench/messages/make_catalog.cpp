// Writes the benchmark catalog as a .po file: make_bench_catalog OUT.po
#include "bench_catalog.hpp"

#include <fstream>
#include <iostream>

// Prints the shared entry list as PO text behind a header with charset and plural rule, and
// returns 2 on wrong usage.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_bench_catalog OUT.po\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << "msgid \"\"\nmsgstr \"\"\n"
           "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
           "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n";
    for (const halyx_bench::catalog_entry& e : halyx_bench::catalog_entries()) {
        // Strings are written as they stand, so quotes, backslashes and line breaks in an entry
        // must already be escaped for PO.
        out << "msgid \"" << e.id << "\"\n";
        if (e.plural_id.empty()) {
            out << "msgstr \"" << e.translation << "\"\n\n";
        } else {
            out << "msgid_plural \"" << e.plural_id << "\"\n"
                << "msgstr[0] \"" << e.translation << "\"\n"
                << "msgstr[1] \"" << e.translation_plural << "\"\n\n";
        }
    }
    return out ? 0 : 1;
}
