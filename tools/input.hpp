// Input operands: files by name, "-" for standard input.
#ifndef HALYX_TOOLS_INPUT_HPP
#define HALYX_TOOLS_INPUT_HPP

#include "tool.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace tool {

/// An input that cannot be opened or read: "NAME: reason", exit status 2
/// unless the command goes on with its other inputs.
class input_error : public error {
public:
    using error::error;
};

/// One input operand, opened for reading; errors name it.
class input {
public:
    /// "-" is standard input; anything else a file, opened at once.
    explicit input(const std::string& path);
    ~input();
    input(const input&) = delete;
    input& operator=(const input&) = delete;

    /// Up to `size` bytes; 0 at the end. Throws tool::error on failure.
    std::size_t read(char* data, std::size_t size);
    /// Appends everything that is left to `to`.
    void read_all(std::string& to);
    /// "standard input" or the path, for messages.
    const std::string& name() const { return name_; }
    int fd() const { return fd_; }
    /// The size of a regular file, or 0 (a pipe, a terminal).
    std::size_t size_hint() const;

private:
    std::string name_;
    int fd_;
};

/// The operands, or "-" when there are none.
std::vector<std::string> operands_or_stdin(const std::vector<std::string>& files);

} // namespace tool

#endif
