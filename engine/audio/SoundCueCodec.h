/*
 * Converts sound layers, cues and the cue list between JSON and their structs. A record is read in
 * two stages: its Fields list fills the members, then a check compares members with each other.
 * The list is read cue by cue and checked as a whole at the end. Writing walks the same Fields
 * lists, so both directions share one set of keys.
 */
#pragma once
// Reading cues from content with their ranges checked, so a bad cue file is
// refused at load with the file, the JSON pointer and the reason. Included by
// the registration of the audio types only.
#include "engine/audio/SoundCue.h"
#include "engine/core/FieldCodec.h"

namespace engine {

template <> struct EnumNames<SoundSource> {
    static constexpr std::pair<SoundSource, const char*> values[] = {
        {SoundSource::Noise, "Noise"}, {SoundSource::Tone, "Tone"}, {SoundSource::Pluck, "Pluck"}};
};
template <> struct EnumNames<SoundFilter> {
    static constexpr std::pair<SoundFilter, const char*> values[] = {{SoundFilter::None, "None"},
                                                                     {SoundFilter::LowPass, "LowPass"},
                                                                     {SoundFilter::BandPass, "BandPass"},
                                                                     {SoundFilter::HighPass, "HighPass"}};
};

namespace audio_detail {
// These run after the fields of their record have been read, so they can compare finished values.
void CheckLayer(const SoundLayer& layer, ReadContext& ctx);
void CheckCue(const SoundCue& cue, ReadContext& ctx);
void CheckCueList(const std::vector<SoundCue>& cues, ReadContext& ctx);

template <class S> void ReadRecord(S& s, const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail("expected an object");
    }
    // The reader starts with no names and is handed to Fields, and its names then serve as the
    // known keys. The key check must therefore come after the Fields pass.
    detail::StructReader<S> r{s, j, ctx, {}};
    S::Fields(r);
    detail::CheckKnownKeys(j, r.names, ctx);
}
} // namespace audio_detail

template <> struct FieldCodec<SoundLayer> {
    static void Read(SoundLayer& v, const nlohmann::json& j, ReadContext& ctx) {
        audio_detail::ReadRecord(v, j, ctx);
        audio_detail::CheckLayer(v, ctx);
    }
    // Plain assignment is enough because a layer holds only values, with no references for the
    // clone map to redirect.
    static void Copy(SoundLayer& d, const SoundLayer& s, const CloneMap&) { d = s; }
    static nlohmann::json Write(const SoundLayer& v) {
        nlohmann::json out = nlohmann::json::object();
        detail::StructWriter<SoundLayer> w{v, out};
        SoundLayer::Fields(w);
        return out;
    }
};

template <> struct FieldCodec<SoundCue> {
    static void Read(SoundCue& v, const nlohmann::json& j, ReadContext& ctx) {
        audio_detail::ReadRecord(v, j, ctx);
        audio_detail::CheckCue(v, ctx);
    }
    // The assignment copies the vector of layers as well, so the two cues share nothing
    // afterwards.
    static void Copy(SoundCue& d, const SoundCue& s, const CloneMap&) { d = s; }
    static nlohmann::json Write(const SoundCue& v) {
        nlohmann::json out = nlohmann::json::object();
        detail::StructWriter<SoundCue> w{v, out};
        SoundCue::Fields(w);
        return out;
    }
};

template <> struct FieldCodec<std::vector<SoundCue>> {
    static void Read(std::vector<SoundCue>& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_array()) {
            ctx.Fail("expected an array");
        }
        // Replaces whatever the vector held with default cues, so nothing of an earlier read
        // survives and v[i] exists before it is filled.
        v.assign(j.size(), SoundCue{});
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Step step(ctx, i);
            FieldCodec<SoundCue>::Read(v[i], j[i], ctx);
        }
        // Runs once all the cues are in place, since a rule such as unique names needs the whole
        // list.
        audio_detail::CheckCueList(v, ctx);
    }
    static void Copy(std::vector<SoundCue>& d, const std::vector<SoundCue>& s, const CloneMap&) { d = s; }
    // Keeps the order of the cues; an empty list is written as an empty array.
    static nlohmann::json Write(const std::vector<SoundCue>& v) {
        auto a = nlohmann::json::array();
        for (const auto& cue : v) {
            a.push_back(FieldCodec<SoundCue>::Write(cue));
        }
        return a;
    }
};

} // namespace engine
