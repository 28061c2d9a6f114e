// The C library's locale set, for a stretch of a test, to a desktop
// language that writes a decimal comma, as the Qt application object sets it
// from LANG and LC_ALL when it is made; the locale before is set back
// afterwards. scripts/deps.sh makes both locales; a test that cannot have
// one fails and says so.
#pragma once

#include <clocale>
#include <string>

namespace harvel::test {

// Swedish and German: "0,25".
inline constexpr const char* kDecimalCommaLocales[] = {"sv_SE.UTF-8", "de_DE.UTF-8"};

class DesktopLocale {
public:
    explicit DesktopLocale(const char* name) : name_(name), before_(std::setlocale(LC_ALL, nullptr)) {
        set_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~DesktopLocale() { std::setlocale(LC_ALL, before_.c_str()); }
    DesktopLocale(const DesktopLocale&) = delete;
    DesktopLocale& operator=(const DesktopLocale&) = delete;

    // The locale is in force, and the C library's own number texts follow
    // it ("C" writes a point, the others a comma).
    bool inForce() const {
        if (!set_) return false;
        const std::string point = std::localeconv()->decimal_point;
        return point == (name_ == "C" ? "." : ",");
    }
    std::string whyNot() const {
        return "the locale " + name_ + " is not available (scripts/deps.sh makes it)";
    }

private:
    std::string name_;
    std::string before_;
    bool set_ = false;
};

}  // namespace harvel::test
