#pragma once

#include <QColor>

// Constants of the settings and work-order pages.
namespace hxSettings {

// The work orders, relative to the application directory.
constexpr char kWorkOrderFile[] = "user/WorkManager.json";
// Suffix of a work-order file that did not parse, kept aside: "<file>.bad-<time>".
constexpr char kDamagedFileSuffix[] = ".bad-";
constexpr char kDamagedFileTimeFormat[] = "yyyyMMddhhmmss";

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

} // namespace hxSettings
