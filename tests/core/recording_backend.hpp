#ifndef HALYX_TESTS_CORE_RECORDING_BACKEND_HPP
#define HALYX_TESTS_CORE_RECORDING_BACKEND_HPP

#include <halyx/locale/info.hpp>
#include <halyx/locale/localization_backend.hpp>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace halyx_test {

/// Shared log of everything the backends of one test were asked to do.
struct call_log {
    std::mutex lock;
    std::vector<std::string> calls;
    void add(const std::string& s)
    {
        std::lock_guard<std::mutex> g(lock);
        calls.push_back(s);
    }
};

/// A backend that records every call under its tag and installs an info
/// facet naming itself for the information category.
class recording_backend : public halyx::locale::localization_backend {
public:
    recording_backend(std::string tag, std::shared_ptr<call_log> log) : tag_(std::move(tag)), log_(std::move(log)) {}

    localization_backend* clone() const override { return new recording_backend(*this); }
    void set_option(const std::string& name, const std::string& value) override
    {
        options.push_back(name + "=" + value);
        log_->add(tag_ + " option " + name + "=" + value);
    }
    void clear_options() override
    {
        options.clear();
        log_->add(tag_ + " clear");
    }
    std::locale install(const std::locale& base, halyx::locale::category_mask cat,
                        halyx::locale::char_type_mask type) override
    {
        log_->add(tag_ + " install " + std::to_string(cat) + " " + std::to_string(type));
        if (throw_on_category == cat)
            throw std::runtime_error("install failed");
        if (cat == halyx::locale::cat_information)
            return halyx::locale::util::create_info(base, tag_);
        return base;
    }

    std::vector<std::string> options;
    halyx::locale::category_mask throw_on_category = 0;

private:
    std::string tag_;
    std::shared_ptr<call_log> log_;
};

} // namespace halyx_test

#endif
