#include <halyx/locale/category_names.hpp>

#include <cstddef>
#include <cstdlib>

namespace halyx {
namespace locale {

namespace {

constexpr std::size_t count = 6;

// The variables, in the order of posix_category.
constexpr const char* variables[count] = {"LC_CTYPE", "LC_COLLATE", "LC_MONETARY", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES"};

// The categories a mixed name must list for the C library besides those above.
constexpr const char* other_variables[] = {"LC_PAPER",   "LC_NAME",        "LC_ADDRESS",
                                           "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

const char* environment(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

} // namespace

category_names::category_names()
{
    names_.fill("C");
}

category_names::category_names(const std::string& name)
{
    names_.fill(name);
    // Only a text that starts as one is a mixed name: "he_IL@calendar=hebrew" is not.
    if (name.compare(0, 3, "LC_") != 0 || name.find('=') == std::string::npos)
        return;
    // A mixed name: "LC_X=name" pieces split by ';'. Categories it does not
    // list, and pieces of categories this type does not hold, change nothing.
    names_.fill("C");
    std::size_t at = 0;
    while (at <= name.size()) {
        std::size_t end = name.find(';', at);
        if (end == std::string::npos)
            end = name.size();
        const std::string piece = name.substr(at, end - at);
        const std::size_t eq = piece.find('=');
        if (eq != std::string::npos) {
            for (std::size_t i = 0; i < count; ++i) {
                if (piece.compare(0, eq, variables[i]) == 0 && eq == std::char_traits<char>::length(variables[i]))
                    names_[i] = piece.substr(eq + 1);
            }
        }
        at = end + 1;
    }
}

category_names category_names::from_environment()
{
    category_names names;
    const char* all = environment("LC_ALL");
    const char* lang = environment("LANG");
    for (std::size_t i = 0; i < count; ++i) {
        const char* value = all ? all : environment(variables[i]);
        if (value == nullptr)
            value = lang;
        names.names_[i] = value ? value : "C";
    }
    return names;
}

category_names& category_names::set(posix_category c, const std::string& name)
{
    names_[static_cast<std::size_t>(c)] = name;
    return *this;
}

posix_category category_names::source_of(category_mask cat)
{
    switch (cat) {
    case cat_collation: return posix_category::collate;
    case cat_formatting:
    case cat_parsing: return posix_category::numeric;
    case cat_message: return posix_category::messages;
    case cat_calendar: return posix_category::time;
    default: return posix_category::ctype;
    }
}

bool category_names::uniform() const
{
    for (const std::string& n : names_) {
        if (n != names_[0])
            return false;
    }
    return true;
}

std::string category_names::str() const
{
    if (uniform())
        return names_[0];
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out.append(variables[i]).append("=").append(names_[i]).append(";");
    for (const char* v : other_variables)
        out.append(v).append("=").append(get(posix_category::ctype)).append(";");
    out.pop_back();
    return out;
}

} // namespace locale
} // namespace halyx
