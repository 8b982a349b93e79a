#pragma once

#include <QtGlobal>

#include <array>

// The fixed values of the program's own file formats, shared by the module
// reader, the Base64 coder and the module writer tool. Changing any of them
// makes every existing module file and every scrambled setting unreadable.
namespace MyFileFormatConstants {

// A module table starts with "S", "U" and the format version.
inline constexpr quint8 MARK_0 = 0x53;
inline constexpr quint8 MARK_1 = 0x55;
inline constexpr quint8 MARK_VERSION = 0x01;

// Type bytes of the values inside a record body.
inline constexpr char TC_NULL = 'N';
inline constexpr char TC_INMEMORY = 'M';
inline constexpr char TC_BOOLEAN = 'B';
inline constexpr char TC_BYTE = 'Y';
inline constexpr char TC_SHORT = 'R';
inline constexpr char TC_INTEGER = 'I';
inline constexpr char TC_LONG = 'L';
inline constexpr char TC_FLOAT = 'F';
inline constexpr char TC_DOUBLE = 'D';
inline constexpr char TC_UTILDATE = 'E';
inline constexpr char TC_SQLDATE = 'Q';
inline constexpr char TC_TIME = ':';
inline constexpr char TC_STRING = 'S';
inline constexpr char TC_STRINGLONG = '>';
inline constexpr char TC_USTRING = 'U';
inline constexpr char TC_USTRINGLONG = ')';
inline constexpr char TC_BYTEARRAY = 'y';
inline constexpr char TC_SHORTARRAY = 'r';
inline constexpr char TC_INTARRAY = 'j';
inline constexpr char TC_STRINGARRAY = 'g';
inline constexpr char TC_SERIALIZABLE = 's';
inline constexpr char TC_TIMESTAMP = 'T';
inline constexpr char TC_BIGINTEGER = 'i';
inline constexpr char TC_BIGDECIMAL = 'd';

/// Header records before the property records: twelve column metadata lists,
/// the table's figures and the property count.
inline constexpr int HEADER_COLUMN_LISTS = 12;
inline constexpr int HEADER_FIGURES_RECORD = 12;
inline constexpr int HEADER_PROPERTY_COUNT_RECORD = 13;
inline constexpr int HEADER_FIGURES_COUNT = 10;

/// A pointer record: 8 bytes of row position and one flag byte, at least.
inline constexpr int MIN_POINTER_RECORD_LENGTH = 9;

/// Scrambles every record body (header records, rows, nested string lists).
inline constexpr std::array<quint8, 15> ROW_KEY = {146, 188, 94, 140, 43, 103, 71, 59,
                                                   171, 64, 215, 136, 123, 172, 164};
/// Scrambles every pointer record.
inline constexpr std::array<quint8, 8> POINTER_KEY = {161, 57, 238, 194, 183, 57, 10, 1};

/// Alphabet of the program's own Base64 coder: 64 different characters below
/// 256, without "." (the coder's separator).
inline constexpr char SECRET_BASE64_CHARS[] = "i4lgauHq7eoMtp6PScCXQkBvRI9O50Jyw238WK-LzFY1br_xfTVZsNnAhmDjGUdE";
static_assert(sizeof(SECRET_BASE64_CHARS) == 65);

} // namespace MyFileFormatConstants
