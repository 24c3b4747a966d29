/*
 * Reports on a catalog in detail: the state of its file, its header, its plural rule and single
 * entries. It opens catalogs the same way lookups do and keeps the shared result; without a usable
 * catalog the accessors fall back to zero, false or empty values. `entry_at` reads the records
 * directly instead of through `text`, so that it can describe invalid entries too, and then runs
 * an ordinary lookup to see whether the key leads back to the entry.
 */
#include "messages/catalog.hpp"
#include "messages/catalog_file.hpp"

#include "encodings/utf8_codec.hpp"

#include <halyx/locale/encoding.hpp>
#include <halyx/locale/encoding_errors.hpp>
#include <halyx/locale/gnu_gettext.hpp>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace halyx {
namespace locale {
namespace gnu_gettext {

namespace {

catalog_inspection::file_state state_of(const catalog::opened& o)
{
    if (o.usable)
        return catalog_inspection::file_state::usable;
    switch (o.status) {
    case catalog_file_status::absent: return catalog_inspection::file_state::absent;
    case catalog_file_status::not_regular: return catalog_inspection::file_state::not_regular;
    case catalog_file_status::failed: return catalog_inspection::file_state::unreadable;
    case catalog_file_status::read:
    case catalog_file_status::rejected: break;
    }
    return catalog_inspection::file_state::rejected;
}

// Only whether the conversion throws matters; its result is dropped. Without a charset there is
// nothing to check against and the bytes pass, while an unsupported charset counts as invalid.
bool valid_in(const std::string& charset, const char* begin, const char* end)
{
    if (charset.empty())
        return true;
    try {
        conv::to_utf<char>(begin, end, charset, conv::stop_on_invalid);
        return true;
    } catch (const conv::conversion_error&) {
        return false;
    } catch (const conv::invalid_charset_error&) {
        return false;
    }
}

} // namespace

catalog_inspection catalog_inspection::open(const std::string& path)
{
    // Goes through the process-wide table, so the inspected catalog may be the very one that
    // locales are using.
    const catalog::opened o = catalog::open(path);
    catalog_inspection r;
    r.state_ = state_of(o);
    r.error_ = o.error;
    r.problem_ = o.problem;
    r.catalog_ = o.usable;
    return r;
}

catalog_inspection catalog_inspection::from_bytes(std::vector<char> bytes)
{
    const catalog::opened o = catalog::from_bytes(std::move(bytes));
    catalog_inspection r;
    r.state_ = o.usable ? file_state::usable : file_state::rejected;
    r.problem_ = o.problem;
    r.catalog_ = o.usable;
    return r;
}

std::size_t catalog_inspection::entry_count() const { return catalog_ ? catalog_->entry_count() : 0; }
bool catalog_inspection::big_endian() const { return catalog_ && catalog_->big_endian(); }
std::uint32_t catalog_inspection::hash_slots() const { return catalog_ ? catalog_->file().hash_slots() : 0; }
std::string catalog_inspection::charset() const { return catalog_ ? catalog_->charset() : std::string(); }

std::string catalog_inspection::header() const
{
    if (!catalog_ || catalog_->entry_count() == 0)
        return std::string();
    // `text` withholds a damaged entry, so in a UTF-8 catalog a header with invalid bytes comes
    // back empty here, though `entry_at(0)` can still show it.
    const std::pair<const char*, const char*> t = catalog_->text(0);
    return t.first ? std::string(t.first, std::find(t.first, t.second, '\0')) : std::string();
}

bool catalog_inspection::plural_rule_compiles() const { return catalog_ && catalog_->plural_rule() != nullptr; }

unsigned long catalog_inspection::plural_value(unsigned long n) const
{
    const lambda::plural* rule = catalog_ ? catalog_->plural_rule() : nullptr;
    // Without a compiled rule, 1 selects form 0 and any other number form 1, so 0 and 5 both give
    // 1.
    return rule ? (*rule)(n) : (n == 1 ? 0 : 1);
}

unsigned long catalog_inspection::plural_count() const { return catalog_ ? catalog_->plural_count() : 0; }

catalog_inspection::entry catalog_inspection::entry_at(std::size_t index) const
{
    entry e;
    if (!catalog_ || index >= catalog_->entry_count()) {
        e.fault = "no such entry";
        return e;
    }
    const mo_file& file = catalog_->file();
    const int i = static_cast<int>(index);
    mo_file::pair_type value;
    try {
        // The key is stored first, so an entry whose translation cannot be read still reports its
        // key beside the fault.
        e.key = file.key_at(i);
        value = file.value(i);
    } catch (const std::exception& x) {
        e.fault = x.what();
        return e;
    }
    e.readable = true;
    e.translation.assign(value.first, value.second);
    // Plural forms are separated by NULs: "file\0files" contains one and counts as two forms. An
    // empty translation counts as one.
    e.forms = 1 + static_cast<std::size_t>(std::count(value.first, value.second, '\0'));
    // The key record's length reaches over the plural id, past the key's NUL.
    e.plural = index < file.stored_entry_count() ? file.key_record_length(i) > e.key.size()
                                                 : false;
    // The key ends at its first NUL, so a plural id behind it is not covered by this check; the
    // translation is checked with all its forms.
    e.valid = valid_in(catalog_->charset(), e.key.data(), e.key.data() + e.key.size()) &&
              valid_in(catalog_->charset(), value.first, value.second);
    // "menu\4Open" splits into context "menu" and id "Open". A key that begins with the separator
    // has an empty context, which is passed on as an empty string and not as null.
    const std::size_t eot = e.key.find('\4');
    const std::string context = eot == std::string::npos ? std::string() : e.key.substr(0, eot);
    const std::string id = eot == std::string::npos ? e.key : e.key.substr(eot + 1);
    // False when the lookup finds nothing or ends at another entry, as for the second of two equal
    // keys in a catalog searched through the built index.
    e.found = catalog_->find(eot == std::string::npos ? nullptr : context.c_str(), id.c_str()) ==
              static_cast<std::int64_t>(index);
    return e;
}

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx
