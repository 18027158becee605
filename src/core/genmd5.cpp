/*
 * Turns bytes into a 32-character hex digest, either with a hand-written MD5 walk that packs bytes
 * in its own way or with Qt's standard MD5. Both genMD5 overloads pass their bytes to digest,
 * which sends each 64-byte block through transform into a running four-word state, pads the tail
 * and prints the state. GenMD5 takes no part in that path, so its text can't stand in for that of
 * genMD5 when the data holds bytes of 0x80 or more.
 */
#include "genmd5.h"

#include <QCryptographicHash>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

using Block = std::array<uint32_t, 16>;

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
// Rotation of each step: four amounts per group of 16 steps, repeated four times.
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// c must be 1 to 31, since a shift by 32 is undefined; kShift holds 4 to 23.
inline uint32_t rotl(uint32_t x, int c)
{
    return (x << c) | (x >> (32 - c));
}

// The signed widening: byte b at position k of its word sets bits 8k.. of
// the whole sign-extended value.
inline uint32_t packByte(unsigned char byte, size_t position)
{
    // Bytes 0x41 and 0x80 at positions 0 and 1 combine to 0x00000041 | 0xffff8000 = 0xffff8041,
    // where plain packing gives 0x00008041. The cast to unsigned comes before the shift, so no
    // negative value is shifted.
    return uint32_t(int32_t(int8_t(byte))) << (8 * position);
}

void transform(uint32_t (&state)[4], const Block& x)
{
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            // The factors 5, 3 and 7 are odd, so each group of 16 steps reads every word of the
            // block once: here steps 16, 17, 18 read words 1, 6, 11.
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // Must be computed before the registers move on, because it needs the old a.
        const uint32_t rotated = rotl(a + f + kSine[i] + x[size_t(g)], kShift[i]);
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
    // Adding to the incoming state chains the blocks, so they must be fed in message order.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

std::string digest(const unsigned char* data, size_t length)
{
    uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    Block block;
    size_t offset = 0;
    for (; offset + 64 <= length; offset += 64) {
        block.fill(0);
        for (size_t i = 0; i < 64; ++i)
            block[i >> 2] |= packByte(data[offset + i], i & 3);
        transform(state, block);
    }

    // Tail: the rest of the message, the 0x80 byte (packed as a plain
    // value), and the length in bits in the second-last word of the last block.
    const size_t rest = length - offset;
    block.fill(0);
    for (size_t i = 0; i < rest; ++i)
        block[i >> 2] |= packByte(data[offset + i], i & 3);
    block[rest >> 2] |= uint32_t(0x80) << (8 * (rest & 3));
    // The length needs words 14 and 15 free. With rest 55 the 0x80 byte still fits in word 13;
    // with rest 56 it falls into word 14, so this block is closed and the length goes into one
    // more.
    if (rest >= 56) {
        transform(state, block);
        block.fill(0);
    }
    block[14] = uint32_t(length * 8);
    block[15] = 0;
    transform(state, block);

    static const char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (const uint32_t word : state) {
        for (int byte = 0; byte < 4; ++byte) {
            // Lowest byte first: a word 0x67452301 prints as "01234567".
            const unsigned value = (word >> (8 * byte)) & 0xff;
            text.push_back(kHex[value >> 4]);
            text.push_back(kHex[value & 0xf]);
        }
    }
    return text;
}

} // namespace

std::string genMD5(const std::string& source)
{
    return digest(reinterpret_cast<const unsigned char*>(source.data()), source.size());
}

std::string genMD5(const QByteArray& source)
{
    return digest(reinterpret_cast<const unsigned char*>(source.constData()), size_t(source.size()));
}

std::string GenMD5(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toStdString();
}
