#pragma once

// Constants of the user-login module, with their units.
namespace UserConstants {

// User levels as the module reports them; levels above kOperatorLevel may use the
// administrator functions.
constexpr int kOperatorLevel = 4;
constexpr int kAdministratorLevel = 5;
constexpr int kRootLevel = 9;

// The user file, relative to the application directory.
constexpr char kUsersFile[] = "user/users.json";

// Password hashing: PBKDF2 with HMAC-SHA-256. The count is stored with each hash, so
// raising it here applies to passwords set from then on.
constexpr int kPbkdf2Iterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

// Limits of what an administrator may enter, in characters.
constexpr int kMinPasswordLength = 6;
constexpr int kMaxNameLength = 32;

} // namespace UserConstants
