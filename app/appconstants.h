#pragma once

// Constants of the application shell.
namespace App {

// Exit status of a start-up that a missing required module ended.
constexpr int kStartupFailureStatus = 1;

// Width of the thumbnail stored for a result without a result picture, pixels.
constexpr int kThumbnailWidth = 250;
// JPEG quality of the picture stored with a result row (0..100).
constexpr int kStoredPictureQuality = 20;

// The main window.
// Delay from the end of start-up until detection switches itself on, milliseconds.
constexpr int kAutoStartDelayMs = 3000;
// Period of the status tick (clock, run time, detection state, user, heartbeat), milliseconds.
constexpr int kStatusTickMs = 1000;
// How long the start button flashes when an action is refused, milliseconds.
constexpr int kFlashMs = 500;
// Length of the detection log (UTF-16 code units) beyond which the next line clears it first.
constexpr int kDetectLogLimit = 100000;
// The exposure file, relative to the application directory.
constexpr char kExposureFile[] = "config/exposure.json";

// How many levels of folders below a language's folder are read for its translations.
constexpr int kLanguageFolderDepth = 4;

// The message server's port when the setting tcpServerPort is no port (outside 1..65535).
constexpr int kDefaultServerPort = 10100;

// The data-query program, a file of the application directory.
constexpr char kDataQueryProgram[] = "hxReport";

// The highest user level without the administrator functions (the operator's).
constexpr int kOperatorLevel = 4;

// The About window: fixed size in pixels, and its fixed values.
constexpr int kAboutWidth = 500;
constexpr int kAboutHeight = 300;
constexpr char kSoftwareVersion[] = "3.0.1.6";
constexpr char kAlgorithmVersion[] = "3.0.1.4";
constexpr char kLastUpdate[] = "2021-10-11";

// The splash screen: its picture, and the place of its log area (pixels): left edge, and
// the gap left under it.
constexpr char kSplashPicture[] = ":/image/Resource/style.png";
constexpr int kSplashLogLeft = 30;
constexpr int kSplashLogBottomGap = 20;

// The picture archive: how many levels of folders below a day folder the start-up's sweep of
// half-written pictures reads (Good/Source/<model>/ lies three levels down).
constexpr int kArchiveSweepDepth = 4;

// The road of one detection.
// Log classes of the result database's log rows: system events, and operator actions (whose
// message begins with the user name and a colon).
constexpr int kSystemLog = 4;
constexpr int kOperatorLog = 5;
// The angle of a positioning result whose valve was not found or not looked for, and from
// which on every angle means so (degrees).
constexpr double kNotFoundAngle = 361.0;
// A recognition run whose result has not come by then no longer holds the model library,
// milliseconds.
constexpr int kRunAnswerTimeoutMs = 10000;
// Period of the parameter map's rebuild and of the check for such runs, milliseconds.
constexpr int kDetectionCheckMs = 1000;

} // namespace App
