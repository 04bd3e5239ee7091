#pragma once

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

} // namespace hxModelUi
