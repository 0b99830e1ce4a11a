#pragma once
// Class versions of binary records. A reader reads the fields of the version
// it is given, oldest first, and refuses a version newer than its own: that
// record was written by a later build and would be misread field by field.
//
//     template <class Archive> void serialize(Archive& archive, std::uint32_t version) {
//         engine::CheckRecordVersion<Save>(version, "Save");
//         archive(coins);
//         if (version >= 2) archive(name);    // added in version 2
//     }
#include <cereal/cereal.hpp>
#include <cstdint>
#include <string>

namespace engine {

template <class T> void CheckRecordVersion(std::uint32_t version, const char* name) {
    const std::uint32_t known = cereal::detail::Version<T>::version;
    if (version > known) {
        throw cereal::Exception(std::string("record is from a newer build: ") + name + " version " +
                                std::to_string(version) + ", this build reads up to version " +
                                std::to_string(known));
    }
}

} // namespace engine
