#pragma once

#include <cstdint>

namespace okavire {

// The speech code of a typed byte: the twelve French accented letters of code page 1252
// become their code page 437 numbers, which is how the voice's clips are numbered; every
// other byte is its own code.
std::uint8_t Code_accent(std::uint8_t caractere);

} // namespace okavire
