#pragma once

// Byte layout of the device's software space: offsets, widths and limits.
// Offsets are relative to the start of the space; absolute addresses (the
// section table's Addr) are offset + spaceBase. Multi-byte numbers are little-endian.
namespace StashLayout {

constexpr unsigned int spaceBase = 0x5000000;
constexpr unsigned int fileDataBase = 0x5002000; // the first section's data, offset 8192

constexpr int headAddress = 0;
constexpr int headLength = 512;
constexpr int headFieldLength = 22;
constexpr int uncompressAddress = 512;
constexpr int uncompressRoom = 512; // offsets 512 to 1023
constexpr int fileInfoAddress = 1024;
constexpr int fileInfoRoom = 7168; // offsets 1024 to 8191
constexpr int blockAllowance = 1000;

// Header fields: offset and width.
constexpr int magicOffset = 0;
constexpr int magicWidth = 4;
constexpr int headCheckOffset = 4;
constexpr int headCheckWidth = 2;
constexpr int spaceVersionOffset = 6;
constexpr int spaceVersionWidth = 2;
constexpr int uncompressLengthOffset = 8;
constexpr int uncompressLengthWidth = 2;
constexpr int uncompressCheckOffset = 10;
constexpr int uncompressCheckWidth = 2;
constexpr int fileInfoLengthOffset = 12;
constexpr int fileInfoLengthWidth = 4;
constexpr int fileInfoTextLengthOffset = 16;
constexpr int fileInfoTextLengthWidth = 4;
constexpr int fileInfoCheckOffset = 20;
constexpr int fileInfoCheckWidth = 2;
constexpr int reservedLength = headLength - headFieldLength; // 490 zero bytes

// Uncompressed section: the count of LZMA property bytes, then the bytes.
constexpr int propsSizeWidth = 2;
constexpr int lzmaPropsSize = 5;

// sum16 starts from this value; it is also the checksum of no bytes.
constexpr unsigned int checksumSeed = 0x55AA;

// Default bounds of what a reader accepts (StashReadLimits) and of what a build stores, so
// that what is written can be read back with the defaults: one section decompresses to at
// most 256 MiB, as the first release read, and an image to at most 1 GiB in all.
constexpr unsigned int maxImageDataLength = 1024u * 1024 * 1024;
constexpr unsigned int maxDataLength = 256u * 1024 * 1024;
// Largest JSON text accepted for the section table (its 7168 compressed bytes could
// otherwise expand to hundreds of megabytes).
constexpr unsigned int maxTableTextLength = 4u * 1024 * 1024;

} // namespace StashLayout
