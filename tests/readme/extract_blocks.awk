# Turns the ```cpp blocks of a Markdown file into C++ that compiles them:
# a block with main() as a program in a namespace of its own, any other as
# the body of a function whose parameters are the names the README's
# fragments take as given (gen, loc, m, s, a, b, text, v, n). A block whose
# first line is "// C++20" goes to the C++20 file, the others to the C++17
# one. #line directives point compiler messages at the Markdown file.
#   awk -v md=README.md -v out17=A.cpp -v out20=B.cpp -f extract_blocks.awk README.md
function prelude(file)
{
    print "// Generated from " md " by extract_blocks.awk." > file
    print "#include <halyx/locale.hpp>" > file
    split("algorithm chrono cstddef cstdio ctime iomanip iostream map sstream string vector", headers, " ")
    for (h = 1; h in headers; ++h)
        print "#include <" headers[h] ">" > file
    print "namespace hl = halyx::locale;\nnamespace as = halyx::locale::as;" > file
}
function emit(    file)
{
    file = body ~ /^\/\/ C\+\+20/ ? out20 : out17
    if (body ~ /(^|\n)int main\(/) {
        printf "namespace readme_line_%d {\n#line %d \"%s\"\n%s}\n", start, start + 1, md, body > file
    } else {
        printf "[[maybe_unused]] static void readme_line_%d(hl::generator& gen, std::locale& loc, " \
               "hl::localization_backend_manager& m, std::string& s, std::string& a, std::string& b, " \
               "std::string& text, std::vector<std::string>& v, int n)\n{\n    {\n#line %d \"%s\"\n%s    }\n}\n",
               start, start + 1, md, body > file
    }
}
BEGIN { prelude(out17); prelude(out20) }
/^```cpp[ \t]*$/ { inside = 1; body = ""; start = NR; next }
inside && /^```[ \t]*$/ { inside = 0; emit(); next }
inside { body = body $0 "\n" }
END { print "int main() {}" > out17; print "int main() {}" > out20 }
