#pragma once

// Orientation of the vector (x, y) in [0, pi] from a process-wide arctangent table; directions
// that differ by pi give the same value. Error at most one table step (1/1024 rad). The table is
// built once on first use and is safe to call from several threads.
double tableAtan2(double y, double x);
