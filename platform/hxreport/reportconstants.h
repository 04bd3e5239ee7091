#pragma once

// Constants of the data-query program, with their units.
namespace ReportConstants {

// A query shows at most this many rows (the newest): the rows and their thumbnails
// are copied into memory.
constexpr int kMaxRows = 5000;
// Side, in pixels, of the box a thumbnail is scaled into.
constexpr int kThumbnailSide = 64;

} // namespace ReportConstants
