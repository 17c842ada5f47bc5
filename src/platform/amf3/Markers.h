#pragma once

#include <cstdint>

namespace platform::amf3::marker {

// Type markers of the AMF3 encoding.
constexpr std::uint8_t Undefined = 0x00;
constexpr std::uint8_t Null = 0x01;
constexpr std::uint8_t False = 0x02;
constexpr std::uint8_t True = 0x03;
constexpr std::uint8_t Integer = 0x04;
constexpr std::uint8_t Double = 0x05;
constexpr std::uint8_t String = 0x06;
constexpr std::uint8_t XmlDocument = 0x07;
constexpr std::uint8_t Date = 0x08;
constexpr std::uint8_t Array = 0x09;
constexpr std::uint8_t Object = 0x0A;
constexpr std::uint8_t Xml = 0x0B;
constexpr std::uint8_t ByteArray = 0x0C;
constexpr std::uint8_t VectorInt = 0x0D;
constexpr std::uint8_t VectorUint = 0x0E;
constexpr std::uint8_t VectorDouble = 0x0F;
constexpr std::uint8_t VectorObject = 0x10;
constexpr std::uint8_t Dictionary = 0x11;

// Largest value a variable-length 29-bit unsigned integer holds.
constexpr std::uint32_t MaxU29 = 0x1FFFFFFF;
// Range of the integer marker; other numbers go out as doubles.
constexpr std::int32_t MinInteger = -0x10000000;
constexpr std::int32_t MaxInteger = 0x0FFFFFFF;
// Largest length or count an inline header can carry (28 bits after the flag bit).
constexpr std::uint32_t MaxLength = 0x0FFFFFFF;

} // namespace platform::amf3::marker
