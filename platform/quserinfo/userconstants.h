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

// Limits of what an administrator may enter, in characters. Passwords set before the
// minimum was raised keep working; only new ones must meet it.
constexpr int kMinPasswordLength = 8;
constexpr int kMaxNameLength = 32;

// Guessing is slowed down: after this many refused log-ins in a row for one name, every
// further attempt for that name waits before its password is checked, first this long,
// doubling with every further refusal up to the most (milliseconds).
constexpr int kFreeLogInRefusals = 3;
constexpr int kFirstLogInWaitMs = 1000;
constexpr int kMaxLogInWaitMs = 30000;

// A refused log-in's row in the result database's log table: the class of user actions,
// whose message begins with the user name and a colon.
constexpr char kRefusedLogInLogClass[] = "5";

} // namespace UserConstants
