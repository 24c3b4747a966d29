// convert: text between two charsets, like iconv(1), in bounded memory. The
// library converts whole strings; a stream needs the conversion state across
// buffer boundaries, so this drives iconv itself. As iconv(1), it stops at
// the first invalid or unconvertible input with exit status 1; with -c or a
// //IGNORE target such input is dropped (glibc's own IGNORE handling, one
// call per buffer).
#include "input.hpp"
#include "output.hpp"
#include "progress.hpp"
#include "tool.hpp"

#include <halyx/locale/encoding.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <iconv.h>
#include <langinfo.h>
#include <memory>
#include <set>
#include <sstream>

namespace tool {
namespace {

using halyx::locale::conv::incremental_converter;
using stop = incremental_converter::stop;

struct convert_options {
    std::string from, to;
    bool drop = false;
    bool strict = false;
    bool list = false;
    std::string output = "-";
    std::vector<std::string> files;
};

bool opens(const std::string& to, const std::string& from)
{
    return incremental_converter::supports(to, from);
}

bool has_suffix(const std::string& name, const char* word)
{
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::size_t slashes = upper.find("//");
    return slashes != std::string::npos && upper.find(word, slashes) != std::string::npos;
}

// The target with glibc's IGNORE error handler added.
std::string ignoring(const std::string& to)
{
    if (has_suffix(to, "IGNORE"))
        return to;
    return to + (to.find("//") == std::string::npos ? "//IGNORE" : ",IGNORE");
}

incremental_converter open_converter(const std::string& to, const std::string& from, bool strict)
{
    const std::string target = strict ? to : ignoring(to);
    if (opens(target, from))
        return incremental_converter(target, from);
    const bool to_ok = opens(to, "UTF-8"), from_ok = opens("UTF-8", from);
    if (!to_ok && !from_ok)
        throw error("unsupported charsets: " + from + " and " + to, findings);
    if (!from_ok || !to_ok)
        throw error("unsupported charset: " + (from_ok ? to : from), findings);
    throw error("no conversion from " + from + " to " + to, findings);
}

// What iconv(1) says and does about input it cannot convert.
struct conversion_stop : error {
    using error::error;
};

class stream_converter {
public:
    stream_converter(const convert_options& o, output& out)
        : strict_(!o.drop && !has_suffix(o.to, "IGNORE")), cd_(open_converter(o.to, o.from, strict_)), out_(out),
          report_drops_(!o.drop)
    {}

    // Converts one input to its end. Throws conversion_stop at what iconv
    // stops on: invalid or unconvertible input (unless dropped), a
    // character cut off by the end, and, for //IGNORE without -c, input
    // that was dropped (reported once the input is done, with its length).
    void convert(input& in, progress& shown)
    {
        std::size_t carried = 0;  // bytes of a character cut by the buffer's end
        std::size_t offset = 0;   // of in_[0] in the input
        bool dropped = false;
        for (;;) {
            const std::size_t n = in.read(in_.data() + carried, in_.size() - carried);
            shown.advance(n);
            const bool at_end = n == 0;
            const char* p = in_.data();
            std::size_t left = carried + n;
            carried = 0;
            while (left > 0) {
                const std::size_t window = std::min(left, window_);
                const incremental_converter::result r = cd_.convert(p, window, converted_.data(), converted_.size());
                p += r.read;
                left -= r.read;
                out_.write(converted_.data(), r.written);
                const bool progressed = r.read != 0 || r.written != 0;
                if (r.reason == stop::done) {
                    window_ = std::min(window_ * 2, in_.size());
                    continue;
                }
                if (r.reason == stop::output_full)
                    continue;
                if (r.reason == stop::invalid && progressed && !strict()) {
                    dropped = true;  // glibc's IGNORE reports EILSEQ after it dropped something
                    continue;
                }
                if (r.reason == stop::incomplete && window - r.read < left) {
                    window_ = std::min(window_ * 2, in_.size());  // the window cut the character
                    continue;
                }
                if (r.reason == stop::incomplete && !at_end) {
                    std::memmove(in_.data(), p, left);
                    offset += static_cast<std::size_t>(p - in_.data());
                    carried = left;
                    break;
                }
                if (r.reason == stop::incomplete)
                    throw conversion_stop(in.name() + ": incomplete character or shift sequence at end of buffer",
                                          findings);
                if (r.reason == stop::failure)
                    throw conversion_stop(in.name() + ": " + std::strerror(r.system_error), findings);
                if (strict())
                    throw conversion_stop(in.name() + ": illegal input sequence at position " +
                                              std::to_string(offset + static_cast<std::size_t>(p - in_.data())),
                                          findings);
                // Drop one byte; the next calls get a small window, widened
                // again as they succeed, so that iconv does not start over
                // on the whole rest of the buffer for every byte dropped.
                dropped = true;
                ++p;
                --left;
                window_ = small_window;
            }
            if (carried == 0)
                offset += static_cast<std::size_t>(p - in_.data());
            if (at_end)
                break;
        }
        if (dropped && report_drops_)
            throw conversion_stop(in.name() + ": illegal input sequence at position " + std::to_string(offset),
                                  findings);
    }

    void finish()
    {
        out_.write(converted_.data(), cd_.finish(converted_.data(), converted_.size()).written);
    }

private:
    static constexpr std::size_t small_window = 64;

    bool strict() const { return strict_; }

    bool strict_;  // stop at the first input that does not convert
    incremental_converter cd_;
    output& out_;
    bool report_drops_;
    std::vector<char> in_ = std::vector<char>(1 << 18);
    std::vector<char> converted_ = std::vector<char>(1 << 18);
    std::size_t window_ = 1 << 18;
};

// The charsets of the C library's conversion modules and its built-in ones.
void list_charsets(output& out)
{
    std::set<std::string> candidates{"ANSI_X3.4-1968", "ASCII", "US-ASCII", "ISO646-US", "UTF-8", "UTF8",
                                     "ISO-10646/UTF8", "UCS-2", "UCS-2BE", "UCS-2LE", "UCS-4", "UCS-4BE",
                                     "UCS-4LE", "UNICODEBIG", "UNICODELITTLE", "WCHAR_T", "UTF-7", "UTF-16",
                                     "UTF-16BE", "UTF-16LE", "UTF-32", "UTF-32BE", "UTF-32LE", "ISO-10646"};
    Dl_info where{};
    std::string dir = "/usr/lib/gconv";
    if (dladdr(reinterpret_cast<void*>(&iconv_open), &where) && where.dli_fname) {
        const std::string libc = where.dli_fname;
        dir = libc.substr(0, libc.rfind('/')) + "/gconv";
    }
    std::vector<std::string> files{dir + "/gconv-modules"};
    if (DIR* d = opendir((dir + "/gconv-modules.d").c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n.size() > 5 && n.compare(n.size() - 5, 5, ".conf") == 0)
                files.push_back(dir + "/gconv-modules.d/" + n);
        }
        closedir(d);
    }
    for (const std::string& file : files) {
        std::ifstream f(file);
        for (std::string line; std::getline(f, line);) {
            std::istringstream words(line);
            std::string kind, a, b;
            words >> kind >> a >> b;
            if (kind != "alias" && kind != "module")
                continue;
            for (std::string name : {a, b}) {
                while (!name.empty() && name.back() == '/')
                    name.pop_back();
                if (!name.empty() && name != "INTERNAL")
                    candidates.insert(name);
            }
        }
    }
    for (const std::string& name : candidates)
        if (opens("UTF-8", name) || opens(name, "UTF-8")) {
            out.write(name);
            out.put('\n');
        }
}

std::string environment_codeset()
{
    const char* codeset = nl_langinfo(CODESET);
    return codeset && *codeset ? codeset : "ANSI_X3.4-1968";
}

int run_convert(convert_options& o)
{
    output_choice target(o.output);
    if (o.list) {
        list_charsets(target.get());
        target.close();
        return ok;
    }
    if (o.from.empty())
        o.from = environment_codeset();
    if (o.to.empty())
        o.to = environment_codeset();
    stream_converter converter(o, target.get());
    progress shown("convert");
    // As iconv(1): an input that cannot be opened or read is reported and
    // the others are converted; input that does not convert ends it all.
    int status = ok;
    for (const std::string& f : operands_or_stdin(o.files)) {
        try {
            input in(f);
            converter.convert(in, shown);
        } catch (const conversion_stop&) {
            shown.finish();
            target.close();
            throw;
        } catch (const input_error& e) {
            report_error(e.what());
            status = findings;
        }
    }
    converter.finish();
    shown.finish();
    target.close();
    return status;
}

} // namespace

command add_convert(CLI::App& parent)
{
    auto o = std::make_shared<convert_options>();
    CLI::App* app = parent.add_subcommand("convert", "Convert text between charsets, like iconv: FILEs or standard "
                                                     "input to standard output, in bounded memory.");
    app->add_option("-f,--from-code,--from", o->from, "charset of the input (default: the environment's)");
    app->add_option("-t,--to-code,--to", o->to,
                    "charset of the output (default: the environment's); //TRANSLIT and //IGNORE as iconv takes them");
    CLI::Option* drop = app->add_flag("-c", o->drop, "drop invalid or unconvertible input and go on (exit status 0)");
    app->add_flag("--strict", o->strict,
                  "stop at invalid or unconvertible input, naming its position, with exit status 1 (the default)")
        ->excludes(drop);
    app->add_flag("-l,--list", o->list, "list the charsets the C library converts");
    app->add_option("-o,--output", o->output, "write to FILE instead of standard output");
    app->add_option("FILE", o->files, "input files (default: standard input; - is standard input)");
    add_examples(app, {"halyx-locale convert -f ISO-8859-1 -t UTF-8 old.txt > new.txt",
                       "halyx-locale convert -c -t ASCII//TRANSLIT -o plain.txt notes.txt",
                       "halyx-locale convert -l | grep -i koi8"});
    return {app, [o] { return run_convert(*o); }, &o->files};
}

} // namespace tool
