#pragma once

class QThread;

// Asks a thread to quit and waits for it at most 3 s. A thread that ended is deleted and
// true is returned. On a time-out a critical line tagged with tag is logged, the thread is
// left to delete itself when it finishes (a running QThread is never destroyed) and false
// is returned. A null thread counts as stopped.
bool stopThreadBounded(QThread *thread, const char *tag);
