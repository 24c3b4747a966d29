/*
 * Supplies the platform's text for the system-dependent pieces of a message, which are named by
 * their <inttypes.h> macro, plus the glibc printf flag "I".
 */
#include "messages/system_segment.hpp"

#include <cinttypes>
#include <cstring>

namespace halyx {
namespace locale {
namespace gnu_gettext {

namespace {

// Pairs a macro's name with its expansion. Both point to string literals, so they live as long as
// the program and are not to be freed.
struct segment {
    const char* name;
    const char* value;
};

// Every format macro of <inttypes.h> that catalogs may name, as this
// platform defines it.
const segment format_macros[] = {
    {"PRId8", PRId8}, {"PRId16", PRId16}, {"PRId32", PRId32},
    {"PRId64", PRId64}, {"PRIdLEAST8", PRIdLEAST8}, {"PRIdLEAST16", PRIdLEAST16},
    {"PRIdLEAST32", PRIdLEAST32}, {"PRIdLEAST64", PRIdLEAST64}, {"PRIdFAST8", PRIdFAST8},
    {"PRIdFAST16", PRIdFAST16}, {"PRIdFAST32", PRIdFAST32}, {"PRIdFAST64", PRIdFAST64},
    {"PRIdMAX", PRIdMAX}, {"PRIdPTR", PRIdPTR},
    {"PRIi8", PRIi8}, {"PRIi16", PRIi16}, {"PRIi32", PRIi32},
    {"PRIi64", PRIi64}, {"PRIiLEAST8", PRIiLEAST8}, {"PRIiLEAST16", PRIiLEAST16},
    {"PRIiLEAST32", PRIiLEAST32}, {"PRIiLEAST64", PRIiLEAST64}, {"PRIiFAST8", PRIiFAST8},
    {"PRIiFAST16", PRIiFAST16}, {"PRIiFAST32", PRIiFAST32}, {"PRIiFAST64", PRIiFAST64},
    {"PRIiMAX", PRIiMAX}, {"PRIiPTR", PRIiPTR},
    {"PRIo8", PRIo8}, {"PRIo16", PRIo16}, {"PRIo32", PRIo32},
    {"PRIo64", PRIo64}, {"PRIoLEAST8", PRIoLEAST8}, {"PRIoLEAST16", PRIoLEAST16},
    {"PRIoLEAST32", PRIoLEAST32}, {"PRIoLEAST64", PRIoLEAST64}, {"PRIoFAST8", PRIoFAST8},
    {"PRIoFAST16", PRIoFAST16}, {"PRIoFAST32", PRIoFAST32}, {"PRIoFAST64", PRIoFAST64},
    {"PRIoMAX", PRIoMAX}, {"PRIoPTR", PRIoPTR},
    {"PRIu8", PRIu8}, {"PRIu16", PRIu16}, {"PRIu32", PRIu32},
    {"PRIu64", PRIu64}, {"PRIuLEAST8", PRIuLEAST8}, {"PRIuLEAST16", PRIuLEAST16},
    {"PRIuLEAST32", PRIuLEAST32}, {"PRIuLEAST64", PRIuLEAST64}, {"PRIuFAST8", PRIuFAST8},
    {"PRIuFAST16", PRIuFAST16}, {"PRIuFAST32", PRIuFAST32}, {"PRIuFAST64", PRIuFAST64},
    {"PRIuMAX", PRIuMAX}, {"PRIuPTR", PRIuPTR},
    {"PRIx8", PRIx8}, {"PRIx16", PRIx16}, {"PRIx32", PRIx32},
    {"PRIx64", PRIx64}, {"PRIxLEAST8", PRIxLEAST8}, {"PRIxLEAST16", PRIxLEAST16},
    {"PRIxLEAST32", PRIxLEAST32}, {"PRIxLEAST64", PRIxLEAST64}, {"PRIxFAST8", PRIxFAST8},
    {"PRIxFAST16", PRIxFAST16}, {"PRIxFAST32", PRIxFAST32}, {"PRIxFAST64", PRIxFAST64},
    {"PRIxMAX", PRIxMAX}, {"PRIxPTR", PRIxPTR},
    {"PRIX8", PRIX8}, {"PRIX16", PRIX16}, {"PRIX32", PRIX32},
    {"PRIX64", PRIX64}, {"PRIXLEAST8", PRIXLEAST8}, {"PRIXLEAST16", PRIXLEAST16},
    {"PRIXLEAST32", PRIXLEAST32}, {"PRIXLEAST64", PRIXLEAST64}, {"PRIXFAST8", PRIXFAST8},
    {"PRIXFAST16", PRIXFAST16}, {"PRIXFAST32", PRIXFAST32}, {"PRIXFAST64", PRIXFAST64},
    {"PRIXMAX", PRIXMAX}, {"PRIXPTR", PRIXPTR},
};

} // namespace

// Returns the text for name, or null when the name is not known. name must not be null, as it goes
// straight to strcmp.
const char* system_segment_value(const char* name)
{
    // The match is exact and case-sensitive, since PRIx32 and PRIX32 are separate entries. PRId64,
    // for example, yields "ld" where the platform's 64-bit type is long and "lld" where it is long
    // long.
    for (const segment& s : format_macros)
        if (std::strcmp(s.name, name) == 0)
            return s.value;
    // The C library's printf flag for the locale's own digits; none elsewhere.
    if (std::strcmp(name, "I") == 0)
#if defined(__GLIBC__)
        return "I";
#else
        // An empty string means the segment is known and adds nothing to the text, which callers
        // can tell apart from the null below.
        return "";
#endif
    // Null rather than an empty string, so that an unknown name is not mistaken for a segment
    // without text.
    return nullptr;
}

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx
