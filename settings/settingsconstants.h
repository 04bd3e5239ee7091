#pragma once

#include <QColor>
#include <QtGlobal>

// Constants of the settings, work-order, camera and debug pages and of the disk cleaning.
namespace hxSettings {

// The work orders, relative to the application directory.
constexpr char kWorkOrderFile[] = "user/WorkManager.json";

// Keys of the work-order file.
constexpr char kKeyInUse[] = "DefectUse";
constexpr char kKeyOrder[] = "lists";
constexpr char kKeyItems[] = "items";
constexpr char kKeyName[] = "key";
constexpr char kKeyUse[] = "use";
constexpr char kKeyModels[] = "DefectList";
constexpr char kKeyRemark[] = "about";

// Log class of system events in the result database.
constexpr unsigned kSystemLogType = 4;

// Height of one row of the order tables, pixels.
constexpr int kOrderRowHeightPx = 30;
// Where the text of a dragged row starts in its drag picture, pixels from the left.
constexpr int kDragTextIndentPx = 40;
// Height of the line that marks the drop position, pixels.
constexpr int kDropIndicatorHeightPx = 2;
// The MIME type of a row dragged inside an order table.
constexpr char kRowMimeType[] = "application/x-hx-order-table-row";

// Thumbnails of the work-order window: pictures scaled to this size, pixels, ignoring the
// aspect ratio, and shown as icons of the smaller size.
constexpr int kThumbnailSidePx = 100;
constexpr int kThumbnailIconSidePx = 80;
// Spacing of the thumbnail list, pixels.
constexpr int kThumbnailSpacingPx = 20;
// Duplicates listed by name when models already in a work order are added again; one more
// is listed, then an ellipsis line.
constexpr int kListedDuplicates = 10;

// The picture of a model without a display picture.
constexpr char kNoPictureResource[] = ":/image/no-img";

// Backgrounds of the order table's rows: the work order in use and the others.
const QColor kInUseRowColor(100, 255, 0, 90);
const QColor kOtherRowColor(0, 0, 0, 90);

// How long the note of a page stays visible after an Apply, milliseconds.
constexpr int kApplyNoteMs = 1000;

// The interface language: an INI file in the application directory, its key (no group), the
// language used when none is stored, and the keys of the two languages offered.
constexpr char kLanguageFile[] = "plendrist.ini";
constexpr char kLanguageKey[] = "language";
constexpr char kChineseLanguage[] = "Chinese";
constexpr char kEnglishLanguage[] = "English";

// The ports the message server can listen on.
constexpr int kMinTcpPort = 1;
constexpr int kMaxTcpPort = 65535;

// The detection background picture, relative to the application directory.
constexpr char kBackgroundPicture[] = "user/background.png";

// Camera page: the accepted image sides, pixels; the combo-box indexes of the camera type
// and of the pixel format.
constexpr int kMinImageSidePx = 1;
constexpr int kMaxImageSidePx = 65535;
constexpr int kVirtualCameraIndex = 0;
constexpr int kHikCameraIndex = 1;
constexpr int kBaumerCameraIndex = 2;
constexpr int kGray8Index = 0;
constexpr int kRgb32Index = 1;

// Debug page: the interval of the simulated triggering, milliseconds, and the side of the
// square the result picture is fitted into, pixels.
constexpr int kSimulatedTriggerMs = 2000;
constexpr int kResultPictureSidePx = 300;
// The 'g' precision of the numbers the debug page shows.
constexpr int kResultDigits = 6;

// Disk cleaning: the picture archive's folder below the archive root, the name form of its
// date folders, the free space below which cleaning starts (megabytes of 2^20 bytes), the
// retention before and once cleaning has started (days), and the pause between two checks
// (milliseconds).
constexpr char kArchiveFolder[] = "Data";
constexpr char kArchiveDateFormat[] = "yyyy-MM-dd";
constexpr qint64 kFreeSpaceLimitMB = 5120;
constexpr int kWatchingRetentionDays = 7;
constexpr int kCleaningRetentionDays = 3;
constexpr unsigned long kDiskCheckIntervalMs = 300000;

} // namespace hxSettings
