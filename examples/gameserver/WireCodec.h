#pragma once
// The game-server wire format as the sample server speaks it, written independently of the client's
// buffer and packer so the end-to-end tests compare two implementations. Values are JSON: numbers,
// booleans, texts; a "U" block is a text of lower-case hex digits.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace GameServer {

// The rolling XOR of the stream: each direction keeps one key byte that advances by the plain byte.
void Scramble(uint8_t* bytes, size_t n, uint8_t& key);
void Unscramble(uint8_t* bytes, size_t n, uint8_t& key);

enum class UnpackResult { Ok, Incomplete, Malformed };

// Reads the values of `format` from `n` bytes; on Ok `used` is the body length and `values` an array.
UnpackResult UnpackBody(const uint8_t* bytes, size_t n, std::string_view format, nlohmann::json& values, size_t& used,
                        std::string& error);
// Appends the body of `format` built from `values` (one entry per format position, separators
// included, or one per value character when `compact`); false with `error` for a value that does not fit.
bool PackBody(std::string_view format, const nlohmann::json& values, bool compact, std::vector<uint8_t>& out,
              std::string& error);

void PutU16(std::vector<uint8_t>& out, uint16_t v);
void PutU32(std::vector<uint8_t>& out, uint32_t v);
void PutU64(std::vector<uint8_t>& out, uint64_t v);
uint16_t GetU16(const uint8_t* p);
uint32_t GetU32(const uint8_t* p);
uint64_t GetU64(const uint8_t* p);

std::string Hex(const uint8_t* bytes, size_t n);

}  // namespace GameServer
