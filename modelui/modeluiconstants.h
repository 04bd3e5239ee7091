#pragma once

#include <QtGlobal>

// Constants of the model library management widgets.
namespace hxModelUi {

// Worker thread: pause between two polls of QMyThread::waitSignal (milliseconds).
constexpr unsigned long kWaitSignalPollMs = 1;

// The settings file "user/systemfile.ini": the minimum number of template pictures a model
// should have, and its default when the file or key is missing.
constexpr char kSystemFile[] = "user/systemfile.ini";
constexpr char kMinPictureCountKey[] = "/MinImgs/MinNum";
constexpr int kDefaultMinPictureCount = 10;

// Model table: the dynamic property of a table view that names its columns, and the column keys.
constexpr char kHeaderProperty[] = "wheel_prop_tableview_header";
constexpr char kColumnModel[] = "modelID";
constexpr char kColumnModelName[] = "modelID_detect";
constexpr char kColumnCount[] = "count";

// Background picture dialog: the height the picture is shown at, pixels (its width follows the
// picture's proportions).
constexpr int kBackgroundShownHeightPx = 370;

// Pop-up notice: the move tick and the distance it rises (pixels, one per tick) to its resting
// point, the rest there, and the fade's tick and opacity step per tick (milliseconds).
constexpr int kNoticeMoveTickMs = 2;
constexpr int kNoticeRisePx = 40;
constexpr int kNoticeRestMs = 100;
constexpr int kNoticeFadeTickMs = 100;
constexpr double kNoticeFadeStep = 0.1;
// Before it is placed: the notice's y below the screen's middle, and its label's font (pixels).
constexpr int kNoticeScreenOffsetPx = 10;
constexpr int kNoticeInitialFontPx = 12;

// Thumbnail strip (pixels and milliseconds): the cell width, the thumbnail frame centred in its
// cell, the view's height limits and the bar's maximum height; the zoom-in step per animation
// tick, the tick and the count timer's interval; the items kept before the first resize.
constexpr int kStripCellWidth = 120;
constexpr int kStripFrameWidth = 120;
constexpr int kStripFrameHeight = 90;
constexpr int kStripViewMinHeight = 100;
constexpr int kStripViewMaxHeight = 140;
constexpr int kStripBarMaxHeight = 120;
constexpr double kStripGrowthStep = 0.1;
constexpr int kStripAnimationTickMs = 10;
constexpr int kStripCountTickMs = 200;
constexpr int kStripInitialCapacity = 4;

// Model manager window: the picture list's dynamic property that names the selected model, the
// log type of operator actions,
// the user level above which every model may be deleted at once, the thumbnail's side and the
// picture list's icon side (pixels), and the placeholder of a model without picture.
constexpr char kSelectedModelProperty[] = "model";
constexpr int kOperatorLogType = 5;
constexpr int kDeleteAllAboveLevel = 4;
constexpr int kModelThumbnailSide = 129;
constexpr int kPictureIconSide = 100;
constexpr char kNoPicture[] = ":/image/no-img";
// Template pictures the operator adds: the file dialog's name filter.
constexpr char kPictureFileFilter[] = "Picture(*.bmp *.jpg *.png)";

// Training: the requests of sgPrograssShow (its last argument), the worker's pause between two
// runs of its body in the repeating mode (milliseconds; the trainings run once per start), and the
// suffix of the model file a training saves into before the file replaces the model's.
enum ProgressOp : int { ProgressOpen = 0, ProgressValue = 1, ProgressLabel = 2, ProgressClose = 3, ProgressMessage = 4 };
constexpr qint64 kTrainingWorkerIntervalMs = 10;
constexpr char kTrainingFileSuffix[] = ".tmp";

} // namespace hxModelUi
