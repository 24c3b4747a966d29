// convert: standard input to standard output between two charsets, in
// bounded memory. The library converts whole strings; a stream needs the
// conversion state across buffer boundaries, so this drives iconv itself,
// with the library's two ways of handling bad input.
#include "tool.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>
#include <vector>

namespace tool {
namespace {

class iconv_handle {
public:
    iconv_handle(const std::string& to, const std::string& from)
        : cd_(iconv_open(to.c_str(), from.c_str()))
    {
        if (cd_ != invalid())
            return;
        const bool to_ok = usable(to, "UTF-8"), from_ok = usable("UTF-8", from);
        if (!to_ok && !from_ok)
            throw error("unsupported charsets: " + from + " and " + to);
        if (!from_ok || !to_ok)
            throw error("unsupported charset: " + (from_ok ? to : from));
        throw error("no conversion from " + from + " to " + to);
    }
    ~iconv_handle() { iconv_close(cd_); }
    iconv_handle(const iconv_handle&) = delete;
    iconv_handle& operator=(const iconv_handle&) = delete;

    std::size_t operator()(char** in, std::size_t* in_left, char** out, std::size_t* out_left)
    {
        return iconv(cd_, in, in_left, out, out_left);
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    static bool usable(const std::string& to, const std::string& from)
    {
        iconv_t cd = iconv_open(to.c_str(), from.c_str());
        if (cd == invalid())
            return false;
        iconv_close(cd);
        return true;
    }

    iconv_t cd_;
};

class file_descriptor {
public:
    explicit file_descriptor(const std::string& path) : fd_(path == "-" ? STDIN_FILENO : open(path.c_str(), O_RDONLY))
    {
        if (fd_ < 0)
            throw error("cannot open " + path + ": " + std::strerror(errno));
    }
    ~file_descriptor()
    {
        if (fd_ != STDIN_FILENO)
            close(fd_);
    }
    file_descriptor(const file_descriptor&) = delete;
    file_descriptor& operator=(const file_descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

void write_all(const char* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = write(STDOUT_FILENO, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            throw error(std::string("cannot write standard output: ") + std::strerror(errno));
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

struct convert_options {
    std::string from, to;
    bool strict = false;
    std::vector<std::string> files;
};

class stream_converter {
public:
    stream_converter(const convert_options& o) : cd_(o.to, o.from), strict_(o.strict) {}

    void convert(int fd, const std::string& name)
    {
        std::size_t carried = 0;  // bytes of a character cut by the buffer's end
        std::size_t offset = 0;   // of in_[0] in the input
        for (;;) {
            ssize_t n = read(fd, in_.data() + carried, in_.size() - carried);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw error("cannot read " + name + ": " + std::strerror(errno));
            }
            const bool at_end = n == 0;
            char* p = in_.data();
            std::size_t left = carried + static_cast<std::size_t>(n);
            carried = 0;
            while (left > 0) {
                char* out = out_.data();
                std::size_t room = out_.size();
                const std::size_t r = cd_(&p, &left, &out, &room);
                write_all(out_.data(), static_cast<std::size_t>(out - out_.data()));
                if (r != static_cast<std::size_t>(-1)) {
                    if (r > 0 && strict_)
                        throw error(where(name, offset + static_cast<std::size_t>(p - in_.data())) +
                                    ": characters without an exact equivalent in the target charset");
                    continue;
                }
                if (errno == E2BIG)
                    continue;
                const std::size_t at = offset + static_cast<std::size_t>(p - in_.data());
                if (errno == EINVAL && !at_end) {
                    std::memmove(in_.data(), p, left);
                    offset = at;
                    carried = left;
                    break;
                }
                if (strict_)
                    throw error(where(name, at) + (errno == EINVAL ? ": input ends inside a character"
                                                                  : ": invalid or unconvertible input"));
                if (errno != EILSEQ && errno != EINVAL)
                    throw error(where(name, at) + ": " + std::strerror(errno));
                ++p;  // drop one byte and go on, as the library's skip_invalid does
                --left;
            }
            if (carried == 0)
                offset += static_cast<std::size_t>(p - in_.data());
            if (at_end)
                return;
        }
    }

    void finish()
    {
        char* out = out_.data();
        std::size_t room = out_.size();
        cd_(nullptr, nullptr, &out, &room);
        write_all(out_.data(), static_cast<std::size_t>(out - out_.data()));
    }

private:
    static std::string where(const std::string& name, std::size_t at)
    {
        return name + ": byte " + std::to_string(at);
    }

    iconv_handle cd_;
    bool strict_;
    std::vector<char> in_ = std::vector<char>(1 << 18);
    std::vector<char> out_ = std::vector<char>(1 << 18);
};

} // namespace

command add_convert(CLI::App& parent)
{
    auto o = std::make_shared<convert_options>();
    CLI::App* app = parent.add_subcommand("convert", "Convert text between charsets, like iconv: standard input "
                                                     "(or FILEs) to standard output, in bounded memory.");
    app->add_option("--from,-f", o->from, "charset of the input")->required();
    app->add_option("--to,-t", o->to, "charset of the output")->required();
    app->add_flag("--strict", o->strict,
                  "stop with an error at invalid or unconvertible input (default: drop it and go on)");
    app->add_option("FILE", o->files, "input files (default: standard input; - is standard input)");
    return {app, [o] {
                stream_converter converter(*o);
                if (o->files.empty())
                    o->files.push_back("-");
                for (const std::string& f : o->files) {
                    file_descriptor fd(f);
                    converter.convert(fd.get(), f == "-" ? "standard input" : f);
                }
                converter.finish();
                return ok;
            }};
}

} // namespace tool
