/*
 * Holds one analytics parameter as a key and a value that is already text, whatever type the
 * caller passed. Strings are copied as they are, while numbers and booleans go through TextOf at
 * construction.
 */
#pragma once
// One optional key-value parameter of an analytics report.
#include "model/ConfigMath.h"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

struct AnalyticsParam {
    std::string key;
    std::string value;

    AnalyticsParam(std::string key, std::string_view value) : key(std::move(key)), value(value) {}
    // Needed beside the other two text overloads: a string literal converts equally well to
    // string_view and std::string, so without an exact match the call would be ambiguous.
    AnalyticsParam(std::string key, const char* value) : key(std::move(key)), value(value) {}
    AnalyticsParam(std::string key, const std::string& value) : key(std::move(key)), value(value) {}
    template <class T>
    requires std::integral<T> || std::floating_point<T> AnalyticsParam(std::string key, T number)
        : key(std::move(key)), value(TextOf(number)) {}

private:
    template <class T> static std::string TextOf(T number) {
        // Tested first because bool is an integral type too; std::to_string would turn true into
        // "1".
        if constexpr (std::is_same_v<T, bool>) {
            return number ? "True" : "False";
        } else if constexpr (std::is_floating_point_v<T>) {
            return config_math::FloatText(static_cast<float>(number));
        } else {
            return std::to_string(number);
        }
    }
};

using EventData = std::optional<AnalyticsParam>;
