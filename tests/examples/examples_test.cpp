#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

namespace {

// One message of a PO template: context (or "-" for none), id, plural id.
using po_entry = std::tuple<std::string, std::string, std::string>;

std::string unquote(const std::string& s)
{
    std::string out;
    const std::size_t open = s.find('"');
    for (std::size_t i = open + 1; open != std::string::npos && i + 1 < s.size(); ++i) {
        if (s[i] == '\\' && i + 2 < s.size()) {
            const char c = s[++i];
            out += c == 'n' ? '\n' : (c == 't' ? '\t' : c);
        } else {
            out += s[i];
        }
    }
    return out;
}

std::set<po_entry> read_template(const std::string& path)
{
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::set<po_entry> entries;
    std::string context = "-", id, plural, line;
    std::string* field = nullptr;
    bool in_entry = false;
    auto finish = [&] {
        if (in_entry && !id.empty())
            entries.emplace(context, id, plural);
        context = "-";
        id.clear();
        plural.clear();
        in_entry = false;
        field = nullptr;
    };
    while (std::getline(in, line)) {
        if (line.rfind("msgctxt ", 0) == 0) {
            finish();
            context = unquote(line);
            field = &context;
        } else if (line.rfind("msgid_plural ", 0) == 0) {
            plural = unquote(line);
            field = &plural;
        } else if (line.rfind("msgid ", 0) == 0) {
            if (in_entry)
                finish();
            id = unquote(line);
            field = &id;
            in_entry = true;
        } else if (line.rfind("msgstr", 0) == 0) {
            field = nullptr;
        } else if (!line.empty() && line[0] == '"' && field) {
            *field += unquote(line);
        }
    }
    finish();
    return entries;
}

TEST(gettext_workflow, template_holds_every_form_of_the_example_messages)
{
    const std::set<po_entry> entries = read_template(HALYX_EXAMPLE_POT);
    const po_entry expected[] = {
        {"-", "Hello, world!", ""},
        {"-", "{1} file was deleted.", "{1} files were deleted."},
        {"menu", "Open", ""},
        {"state", "Open", ""},
        {"mail", "{1} new message", "{1} new messages"},
        {"menu", "Quit", ""},
        {"-", "{1} day", "{1} days"},
        {"-", "Not in the catalog: shown as written.", ""},
    };
    for (const auto& e : expected)
        EXPECT_EQ(entries.count(e), 1u) << std::get<0>(e) << " | " << std::get<1>(e) << " | " << std::get<2>(e);
    EXPECT_EQ(entries.size(), std::size(expected));
}

} // namespace
