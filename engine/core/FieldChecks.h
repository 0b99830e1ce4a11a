#pragma once
// Checks a content type can attach to an authored field, as a third argument:
//     f("count", &Mission::count, engine::AtLeast(1));
// A value outside them is refused at load, naming the file and the field.
#include "engine/core/ReadContext.h"

#include <concepts>
#include <limits>
#include <sstream>
#include <string>

namespace engine {

template <class T> struct Range {
    T least;
    T most;
    template <class V>
    requires std::same_as<V, T>
    void operator()(const V& value, ReadContext& ctx) const {
        if (value >= least && value <= most) {
            return;
        }
        std::ostringstream why;
        why << value << " is out of range: ";
        if (most == std::numeric_limits<T>::max()) {
            why << "at least " << least;
        } else {
            why << least << ".." << most;
        }
        ctx.Fail(why.str());
    }
};

template <class T> Range<T> AtLeast(T least) {
    return {least, std::numeric_limits<T>::max()};
}

// A field the content must write out: its default is no answer.
struct Given {};

struct NonEmpty {
    template <class V> void operator()(const V& value, ReadContext& ctx) const {
        if (value.empty()) {
            ctx.Fail("must not be empty");
        }
    }
};

} // namespace engine
