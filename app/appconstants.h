#pragma once

// Constants of the application shell.
namespace App {

// Exit status of a start-up that a missing required module ended.
constexpr int kStartupFailureStatus = 1;

// Width of the thumbnail stored for a result without a result picture, pixels.
constexpr int kThumbnailWidth = 250;
// JPEG quality of the picture stored with a result row (0..100).
constexpr int kStoredPictureQuality = 20;

} // namespace App
