#pragma once

#include <QtGlobal>

// A TCP port, picked at random, that was free on every address a moment ago; 0 when none
// could be found. Test processes run in parallel: a station under test that listens on the
// default line port would find it taken by another and report its line link down.
quint16 freeTcpPort();
