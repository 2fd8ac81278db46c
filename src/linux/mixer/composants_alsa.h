#pragma once

#include <cstdint>
#include <string_view>

namespace okavire::systeme {

// The names of the simple-mixer elements that stand for the speakers destination, its tone
// controls and the recording destination.
inline constexpr std::string_view nom_principal = "Master";
inline constexpr std::string_view nom_basses = "Bass";
inline constexpr std::string_view nom_aigus = "Treble";
inline constexpr std::string_view nom_capture = "Capture";

// The component type of a source, from its element's name: "PCM" and "Wave" the wave-out
// source, "Line" the line input, "Mic" the microphone, "CD" the compact disc, any other
// name an auxiliary source.
std::uint32_t Type_source(std::string_view nom);

} // namespace okavire::systeme
