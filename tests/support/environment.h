// Environment variables set (or unset) for a stretch of a test; each comes
// back as it was, set or not, when the object goes.
#pragma once

#include <stdlib.h>

#include <map>
#include <optional>
#include <string>

namespace harvel::test {

class Environment {
public:
    Environment() = default;
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    // nullptr unsets it.
    void set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace harvel::test
