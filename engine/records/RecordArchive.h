#pragma once
// A cereal input archive that reads the byte layout of cereal's
// BinaryOutputArchive from memory and treats its input as untrusted:
// - every read is bounds-checked (a truncated record throws, never reads past the end);
// - a container size larger than the bytes left is refused before anything is
//   allocated (garbage sizes cannot ask for gigabytes); this assumes every
//   element takes at least one byte, which holds for all records with data;
// - a bool must be stored as 0 or 1 (any other byte would be undefined behaviour).
// Errors are cereal::Exception; DecodeRecord turns them into RecordError.
#include <cereal/archives/binary.hpp>
#include <cereal/cereal.hpp>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class RecordInputArchive : public cereal::InputArchive<RecordInputArchive, cereal::AllowEmptyClassElision> {
public:
    explicit RecordInputArchive(std::string_view bytes)
        : cereal::InputArchive<RecordInputArchive, cereal::AllowEmptyClassElision>(this), input(bytes) {}

    void loadBinary(void* data, std::size_t size) {
        if (size > Remaining()) {
            throw cereal::Exception("record is truncated: needed " + std::to_string(size) +
                                    " bytes at offset " + std::to_string(position) + " of " +
                                    std::to_string(input.size()));
        }
        if (size > 0) {
            std::memcpy(data, input.data() + position, size);
        }
        position += size;
    }

    void CheckSize(std::uint64_t count) const {
        if (count > Remaining()) {
            throw cereal::Exception("record is damaged: a size of " + std::to_string(count) + " at offset " +
                                    std::to_string(position) + " exceeds the " + std::to_string(Remaining()) +
                                    " bytes left");
        }
    }

    static void CheckBools(const unsigned char* bytes, std::size_t count, std::size_t offset) {
        for (std::size_t i = 0; i < count; ++i) {
            if (bytes[i] > 1) {
                throw cereal::Exception("record is damaged: a bool holds " + std::to_string(bytes[i]) +
                                        " at offset " + std::to_string(offset + i));
            }
        }
    }

    std::size_t Position() const { return position; }
    std::size_t Remaining() const { return input.size() - position; }

private:
    std::string_view input;
    std::size_t position = 0;
};

template <class T>
inline std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>
CEREAL_LOAD_FUNCTION_NAME(RecordInputArchive& ar, T& t) {
    ar.loadBinary(std::addressof(t), sizeof(t));
}

inline void CEREAL_LOAD_FUNCTION_NAME(RecordInputArchive& ar, bool& b) {
    static_assert(sizeof(bool) == 1, "bools are stored as one byte");
    unsigned char byte = 0;
    const std::size_t offset = ar.Position();
    ar.loadBinary(&byte, 1);
    RecordInputArchive::CheckBools(&byte, 1, offset);
    b = byte == 1;
}

template <class T>
inline void CEREAL_SERIALIZE_FUNCTION_NAME(RecordInputArchive& ar, cereal::NameValuePair<T>& t) {
    ar(t.value);
}

template <class T> inline void CEREAL_SERIALIZE_FUNCTION_NAME(RecordInputArchive& ar, cereal::SizeTag<T>& t) {
    ar(t.size);
    ar.CheckSize(static_cast<std::uint64_t>(t.size));
}

template <class T> inline void CEREAL_LOAD_FUNCTION_NAME(RecordInputArchive& ar, cereal::BinaryData<T>& bd) {
    const std::size_t offset = ar.Position();
    ar.loadBinary(bd.data, static_cast<std::size_t>(bd.size));
    using Element = std::remove_cv_t<std::remove_pointer_t<std::decay_t<T>>>;
    if constexpr (std::is_same_v<Element, bool>) {
        RecordInputArchive::CheckBools(reinterpret_cast<const unsigned char*>(bd.data),
                                       static_cast<std::size_t>(bd.size), offset);
    }
}

} // namespace engine

CEREAL_REGISTER_ARCHIVE(engine::RecordInputArchive)

namespace cereal::traits::detail {
// Only the input-to-output direction: BinaryOutputArchive already maps to
// cereal's own BinaryInputArchive.
template <> struct get_output_from_input<engine::RecordInputArchive> {
    using type = cereal::BinaryOutputArchive;
};
} // namespace cereal::traits::detail
