// Every error code the program sets or tests, by name; ErrorCode() reports one of these (0 is
// success) and ErrorTextFor() gives its text. The numbers are the data-file driver's own and
// appear in messages and exit statuses, so they never change.
#pragma once

#include <cstdint>

namespace lymvex::platform {

inline constexpr int32_t LYMVEX_OK = 0;
inline constexpr int32_t LYMVEX_NOFILE = 2;        // File Not Found
inline constexpr int32_t LYMVEX_NOPATH = 3;        // Path Not Found
inline constexpr int32_t LYMVEX_MANYFILES = 4;     // Too Many Open Files
inline constexpr int32_t LYMVEX_DENIED = 5;        // Access Denied
inline constexpr int32_t LYMVEX_CORRUPTMEM = 7;    // Memory Corrupted
inline constexpr int32_t LYMVEX_NOMEM = 8;         // Insufficient Memory
inline constexpr int32_t LYMVEX_NOENTRY = 30;      // Entry Not Found
inline constexpr int32_t LYMVEX_LOCKED = 32;       // File Is Already Locked
inline constexpr int32_t LYMVEX_NORECORD = 33;     // Record Not Available: also a read past the end
inline constexpr int32_t LYMVEX_NOTFOUND = 35;     // Record Not Found
inline constexpr int32_t LYMVEX_BADDATA = 36;      // Invalid Data File
inline constexpr int32_t LYMVEX_NOTOPEN = 37;      // File Not Open
inline constexpr int32_t LYMVEX_BADKEYFILE = 38;   // Invalid Key File
inline constexpr int32_t LYMVEX_DUPKEY = 40;       // Creates Duplicate Key
inline constexpr int32_t LYMVEX_HELD = 43;         // Record Is Already Held
inline constexpr int32_t LYMVEX_BADNAME = 45;      // Invalid Filename
inline constexpr int32_t LYMVEX_REBUILD = 46;      // Key File Must Be Rebuilt
inline constexpr int32_t LYMVEX_BADLAYOUT = 47;    // Invalid Record Declaration
inline constexpr int32_t LYMVEX_ALREADYOPEN = 52;  // File Already Open
inline constexpr int32_t LYMVEX_NOCREATE = 54;     // No Create Attribute
inline constexpr int32_t LYMVEX_MUSTSHARE = 55;    // File Must Be Shared
inline constexpr int32_t LYMVEX_EXCLUSIVE = 63;    // Exclusive Access Required
inline constexpr int32_t LYMVEX_SHARING = 64;      // Sharing Violation
inline constexpr int32_t LYMVEX_BADFIELDTYPE = 75;  // Invalid Field Type Descriptor
inline constexpr int32_t LYMVEX_BADINDEX = 76;      // Invalid Index String
inline constexpr int32_t LYMVEX_NOINDEX = 77;       // Unable To Access Index
inline constexpr int32_t LYMVEX_UNSUPPORTED = 80;   // Unsupported File Driver Function
inline constexpr int32_t LYMVEX_UNKNOWN = 81;       // Unknown Error Posted
inline constexpr int32_t LYMVEX_KEYLENGTH = 88;     // Invalid Key Length
inline constexpr int32_t LYMVEX_CHANGED = 89;       // Record Changed By Another Station

}  // namespace lymvex::platform
