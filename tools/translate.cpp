// translate: one message looked up as an application would.
#include "tool.hpp"

#include <halyx/locale/generator.hpp>
#include <halyx/locale/message.hpp>

#include <iostream>

namespace tool {
namespace {

struct translate_options {
    std::string locale, path, domain, context, id, plural;
    long long n = 1;
    bool has_context = false;
};

int run_translate(translate_options& o, CLI::App& app)
{
    if (app.count("PLURAL") != app.count("N"))
        throw error("translate: a plural message needs both PLURAL and N");
    make_locale(o.locale);
    halyx::locale::generator gen;
    gen.add_messages_path(o.path);
    gen.add_messages_domain(o.domain);
    const std::locale loc = gen(o.locale);
    const bool plural = app.count("PLURAL") > 0;
    const bool context = app.count("--context") > 0;
    halyx::locale::message m = plural
        ? (context ? halyx::locale::message(o.context, o.id, o.plural, o.n) : halyx::locale::message(o.id, o.plural, o.n))
        : (context ? halyx::locale::message(o.context, o.id) : halyx::locale::message(o.id));
    std::cout << m.str(loc) << '\n';
    return ok;
}

} // namespace

command add_translate(CLI::App& parent)
{
    auto o = std::make_shared<translate_options>();
    CLI::App* app = parent.add_subcommand("translate", "Translate one message from catalogs in DIR/LANG/LC_MESSAGES/"
                                                       "DOMAIN.mo, as an application would; untranslated text is "
                                                       "printed as given.");
    app->add_option("NAME", o->locale, "locale, e.g. de_DE.UTF-8")->required();
    app->add_option("--path", o->path, "catalog directory")->required();
    app->add_option("--domain", o->domain, "catalog domain (the .mo file's name)")->required();
    app->add_option("--context", o->context, "message context");
    app->add_option("ID", o->id, "message id")->required();
    app->add_option("PLURAL", o->plural, "plural message id");
    app->add_option("N", o->n, "count choosing the plural form");
    return {app, [o, app] { return run_translate(*o, *app); }};
}

} // namespace tool
