/*
 * Checks the example programs from the outside, by the text they print, and the message template
 * extracted from them. The template test parses the PO file into a set of context, id and plural
 * id and compares it with a fixed list. The other tests build a shell command, run it in the
 * examples' directory and look for expected lines in the captured output. They share no state, but
 * they depend on the built programs, their catalogs and the installed locales.
 */
#include "test_locales.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

namespace {

// One message of a PO template: context (or "-" for none), id, plural id.
using po_entry = std::tuple<std::string, std::string, std::string>;

// Takes the text after the first quote and drops the last character of the line as the closing
// quote, so the line must end with that quote. A line without a quote gives an empty string. The
// two characters \n become a newline and \t a tab; any other escaped character stands for itself,
// so \" gives a plain quote.
std::string unquote(const std::string& s)
{
    std::string out;
    const std::size_t open = s.find('"');
    for (std::size_t i = open + 1; open != std::string::npos && i + 1 < s.size(); ++i) {
        // Needs a character between the backslash and the closing quote; a lone backslash right
        // before the end is copied as it is.
        if (s[i] == '\\' && i + 2 < s.size()) {
            const char c = s[++i];
            out += c == 'n' ? '\n' : (c == 't' ? '\t' : c);
        } else {
            out += s[i];
        }
    }
    return out;
}

// Reads line by line and keeps one entry open until the next one starts. Keywords count only at
// the very start of a line, so comment lines fall through all branches. Being a set, the result
// holds an entry that occurs twice only once.
std::set<po_entry> read_template(const std::string& path)
{
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::set<po_entry> entries;
    std::string context = "-", id, plural, line;
    // The string that a following line of only quoted text continues; null while such lines are to
    // be ignored.
    std::string* field = nullptr;
    bool in_entry = false;
    // Stores the open entry and resets the state for the next one. The PO header has an empty
    // msgid and is dropped here.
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
            // A context comes before its msgid, so it ends the entry before it. Storing first
            // keeps the new context from being attached to the old id.
            finish();
            context = unquote(line);
            field = &context;
        } else if (line.rfind("msgid_plural ", 0) == 0) {
            plural = unquote(line);
            field = &plural;
        } else if (line.rfind("msgid ", 0) == 0) {
            // Without the test, an entry with a context would lose it: msgctxt has already called
            // finish, and a second call would reset the context to "-".
            if (in_entry)
                finish();
            id = unquote(line);
            field = &id;
            in_entry = true;
        } else if (line.rfind("msgstr", 0) == 0) {
            // Continuation lines of a translation must not be appended to the id or the plural.
            field = nullptr;
        } else if (!line.empty() && line[0] == '"' && field) {
            *field += unquote(line);
        }
    }
    // No later keyword closes the last entry of the file.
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
    // The listed entries differ from each other, so finding each one and then comparing the sizes
    // proves both sets equal. The two "Open" messages differ only in their context.
    for (const auto& e : expected)
        EXPECT_EQ(entries.count(e), 1u) << std::get<0>(e) << " | " << std::get<1>(e) << " | " << std::get<2>(e);
    EXPECT_EQ(entries.size(), std::size(expected));
}

// Returns what the command writes to standard output; standard error is not captured. The name may
// carry arguments, since the shell splits it. A name starting with "env " is run as it stands and
// has to give the program's own "./" itself.
std::string run_example(const std::string& name)
{
    // Run in the examples' directory, where the build put the catalogs.
    const std::string command = std::string("cd ") + HALYX_EXAMPLE_BIN_DIR + " && " +
                                (name.rfind("env ", 0) == 0 ? "" : "./") + name;
    std::string out;
    // If no process can be started the result stays empty, and the callers' searches for lines
    // then fail.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;)
            out.append(buffer, n);
        // pclose waits for the command and returns its status, so an example that prints the right
        // text but exits with an error still fails.
        EXPECT_EQ(pclose(p), 0) << name;
    }
    return out;
}

TEST(examples, run_and_show_what_they_promise)
{
    for (const char* l : {"en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8"})
        HALYX_REQUIRE_LOCALE(l);
    // Each string is searched for anywhere in the output, in no order. A closing newline also pins
    // the end of the line. In the calendar case, 31 January plus one month would be 31 February;
    // with 29 days in that month it runs over to 2 March. The env cases unset LC_ALL and LC_CTYPE
    // because both take precedence over LANG.
    const struct {
        const char* example;
        std::vector<const char*> lines;
    } cases[] = {
        {"translation locale",
         {"Hallo, Welt!\n", "1 Datei wurde gelöscht.\n", "21 Dateien wurden gelöscht.\n", "Öffnen | Offen\n",
          "3 neue Nachrichten\n", "Beenden\n", "7 Tage\n", "Not in the catalog: shown as written.\n"}},
        {"formatting",
         {"de_DE.UTF-8: 1.234.567,891 | 1.234,50 € | 1.234,50 EUR | 20.12.2026 | 15:30:00\n",
          "  1,234,567 items, $99.50, on 12/20/2026 at 03:30:00 PM\n"}},
        {"sorting", {"in German: Äpfel apple eagle été Ofen Öl Zoo Zürich\n", "compare(Öl, Ofen) = 1\n"}},
        {"conversion", {"KOI8-R bytes: f0 d2 c9 d7 c5 d4\n", "GRÜßE AUS KÖLN / grüße aus köln\n"}},
        {"calendar", {"31 January 2024 + 1 month: 2.3.2024\n", "days in February 2024: 29\n",
                      "December rolled by one month: month 1 of 2024\n", "first day of the week: de 2, us 1"}},
        {"tour", {"de_DE.ISO-8859-1"}},
        {"env -u LC_ALL -u LC_CTYPE LANG=de_DE.UTF-8 ./environment",
         {"the environment names de_DE.UTF-8: language de, country DE, encoding utf-8\n",
          "1.234.567 | 1.234,50 € | 20.12.2026\n"}},
        {"env -u LC_ALL -u LC_CTYPE LANG=xx_YY.UTF-8 ./environment", {"xx_YY.UTF-8", "(not installed: C conventions)"}},
    };
    for (const auto& c : cases) {
        const std::string out = run_example(c.example);
        for (const char* line : c.lines)
            EXPECT_NE(out.find(line), std::string::npos) << c.example << ": " << line << "\n" << out;
    }
}

// Russian chooses the form by the last digits: 1 and 21 share one, 2 takes the second and 5 the
// third.
TEST(examples, translation_in_russian_picks_three_plural_forms)
{
    HALYX_REQUIRE_LOCALE("ru_RU.UTF-8");
    const std::string out = run_example("translation locale ru_RU.UTF-8");
    for (const char* line : {"Привет, мир!\n", "1 файл удалён.\n", "2 файла удалено.\n", "5 файлов удалено.\n",
                             "21 файл удалён.\n", "Открыть | Открыто\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

TEST(examples, icu_examples_use_the_backend_or_say_it_is_missing)
{
    HALYX_REQUIRE_LOCALE("en_US.UTF-8");
    const struct {
        const char* example;
        std::vector<const char*> with_icu;
        const char* without_icu;
    } cases[] = {
        {"boundaries",
         {"words: [Don't] [stop] [Mr] [Smith] [paid] [3.14] [Then] [he] [left]\n",
          "sentences: [Don't stop: Mr. Smith paid 3.14 \u20ac. ] [Then he left.]\n"},
         "built without the icu backend"},
        {"icu_backend",
         {"en_US.UTF-8: 1,234,567.891 | 25% | forty-two | December 20, 2026 at 10:30\u202fAM\n",
          "th_TH.UTF-8: 20 \u0e18\u0e31\u0e19\u0e27\u0e32\u0e04\u0e21 2569\n"},
         "built without the icu backend"},
    };
    for (const auto& c : cases) {
        const std::string out = run_example(c.example);
        // An ordinary if, so both branches are compiled and the macro needs a value in either
        // build.
        if (HALYX_TEST_WITH_ICU) {
            for (const char* line : c.with_icu)
                EXPECT_NE(out.find(line), std::string::npos) << c.example << ": " << line << "\n" << out;
        } else {
            EXPECT_NE(out.find(c.without_icu), std::string::npos) << c.example << "\n" << out;
        }
    }
}

} // namespace
