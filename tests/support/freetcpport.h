#pragma once

#include <QtGlobal>

// A TCP port on 127.0.0.1 that was free a moment ago; 0 when none could be found. Test
// processes run in parallel: a station under test that listens on the default line port
// would find it taken by another and report its line link down.
quint16 freeTcpPort();
