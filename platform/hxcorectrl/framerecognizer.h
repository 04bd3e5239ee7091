#pragma once

#include "recognitioncandidates.h"

#include <QImage>
#include <QVariantMap>
#include <QVector>

class QElapsedTimer;

// Recognises one camera frame and builds the recognition map the station reads:
// "modeName" (empty when no model accepted the frame), "minDis", "score"
// (1 - distance / threshold, within 0..1), "diameter" and "thickness" (the model's
// stored values), "runTime" (seconds since `started`) and "pixResult" (the frame with
// the winner's ring and found angle drawn; a null picture when nothing was accepted).
namespace FrameRecognizer {

// Compares the frame with the candidates as the station's loop does (recognizeFrame:
// three levels, size check on, no penalty, references 0); the smallest distance at or
// below its candidate's threshold wins (the earlier candidate on a tie); the result
// picture shows the angle the winner's comparison found.
QVariantMap recognize(const QImage &frame, const QVector<RecognitionCandidate> &candidates,
                      const QElapsedTimer &started);

// The map of a frame that no model accepted (or that was not compared).
QVariantMap noMatch(const QElapsedTimer &started);

} // namespace FrameRecognizer
