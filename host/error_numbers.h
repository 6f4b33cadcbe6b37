#pragma once

// The numbers of the run-time errors, declared once for both sides: the host reports its
// failures with them (it knows nothing of the console layer), and the console layer raises
// them and holds their messages.

namespace graf::host::error_number {

constexpr int kNone = 0;
constexpr int kIllegalFunctionCall = 5;
constexpr int kOverflow = 6;
constexpr int kOutOfMemory = 7;
constexpr int kSubscriptOutOfRange = 9;
constexpr int kDuplicateDefinition = 10;
constexpr int kDivisionByZero = 11;
constexpr int kTypeMismatch = 13;
constexpr int kOutOfStringSpace = 14;
constexpr int kDeviceTimeout = 24;
constexpr int kDeviceFault = 25;
constexpr int kOutOfPaper = 27;
constexpr int kInternalError = 51;
constexpr int kBadFileNameOrNumber = 52;
constexpr int kFileNotFound = 53;
constexpr int kBadFileMode = 54;
constexpr int kFileAlreadyOpen = 55;
constexpr int kDeviceIoError = 57;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kBadFileName = 64;
constexpr int kTooManyFiles = 67;
constexpr int kDeviceUnavailable = 68;
constexpr int kPermissionDenied = 70;
constexpr int kDiskNotReady = 71;
constexpr int kDiskMediaError = 72;
constexpr int kPathFileAccessError = 75;
constexpr int kPathNotFound = 76;

}  // namespace graf::host::error_number
